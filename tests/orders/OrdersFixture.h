#pragma once
// Accounts over the standard pairs for the order-entry tests; every container they touch is
// emptied before and after each test.
#include "market/AccountsFixture.h"
#include "orders/ui/InputAmountModel.h"

namespace korvane::test {

class OrderEntryTest : public AccountsTest {
protected:
    void TearDown() override {
        AccountAmountHolders().clear();
        AccountsTest::TearDown();
    }
    // Accounts "1", "2", … with the given balances (equity without trades) in dollars.
    static void LoadBalances(const std::vector<std::string>& balances, const std::string& currency = "USD") {
        std::string xml = "<accounts>";
        for (size_t i = 0; i < balances.size(); ++i)
            xml += AccountXml(std::to_string(i + 1), balances[i], currency);
        LoadAccounts(xml + "</accounts>");
    }
};

} // namespace korvane::test
