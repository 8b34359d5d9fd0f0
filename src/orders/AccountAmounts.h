#pragma once
// The accounts and lots a new position is placed for, free of widgets: the amount grids show
// and edit them.
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TAccountModel;

// One row of the amount grid: whether the account takes part in the order, with the hedge flag
// and how many lots. The account is borrowed from the account container.
struct TAccountAmountHolder {
    bool checked = false;
    bool hedge = false;
    double amount = 0;
    TAccountModel* account = nullptr;
};

// The one holder list of the program: every amount grid shows it and each Reload replaces its
// holders, so a holder is valid only until the next Reload of any grid. Main thread.
std::vector<std::unique_ptr<TAccountAmountHolder>>& AccountAmountHolders();

// A money value in US dollars at the reference mid rate of the currency's pair with "USD";
// unchanged when the currency is "USD" or no such pair is known.
double ConvertToUSD(const std::string& currency, double value);

// A number as the amount and rate fields read it (blanks allowed, "," or "."); false when the
// text is none.
bool ReadAmount(const std::string& text, double& value);

// The account's default trader amount in lots; a "TR" text that is not a number becomes 1.0
// and the account's text is corrected to match.
double DefaultTraderAmount(TAccountModel& account);

} // namespace korvane
