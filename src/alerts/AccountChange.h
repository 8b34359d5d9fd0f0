#pragma once
#include <optional>
#include <string>

namespace korvane {

// Asks the trader for another account when a trading system restored with a layout names one
// that is gone. The account-change dialog implements it and the composition step binds it
// (Seam<IAccountChange>()); unbound, such a system is not restored. Main thread.
class IAccountChange {
public:
    // The acct_id of the account chosen (empty when none was selected); none when the trader
    // refused, and the system is then not restored.
    virtual std::optional<std::string> ChooseAccount(const std::string& savedAccountNumber,
                                                     const std::string& systemName) = 0;

protected:
    ~IAccountChange() = default;
};

} // namespace korvane
