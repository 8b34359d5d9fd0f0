#pragma once
// Accounts and open trades over the standard pairs, with every container they touch emptied
// before and after each test.
#include "MarketFixture.h"
#include "core/ActivityLogSink.h"
#include "core/GlobalVar.h"
#include "market/AccountContainer.h"
#include "market/AccountTRGroupContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/UsersContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korvane::test {

// Collects the Activity Log lines while registered.
struct ActivityLines : IActivityLogSink {
    std::vector<std::string> lines;
    void AddMessage(MessageKind, uint8_t, const std::vector<std::string>& texts, TDateTime) override {
        lines.push_back(texts.empty() ? std::string() : texts.front());
    }
};

inline std::string AccountXml(const std::string& id, const std::string& balance,
                              const std::string& currency = "USD", const std::string& extra = "") {
    return "<account acct_id=\"" + id + "\" acct_n=\"N" + id + "\" balance=\"" + balance +
           "\" owner_name=\"Owner\" used_mrgn=\"0\" base_currency=\"" + currency +
           "\" trader_name=\"Trader\" " + extra + "/>";
}

struct TradeData {
    std::string id, account = "1", side = "B", amount = "100000", openRate = "1.2000";
    std::string ccy1 = "EUR", ccy2 = "USD", comm = "5", interest = "0";
};

inline std::string TradeXml(const TradeData& t) {
    return "<trade trade_id=\"" + t.id + "\" trade_n=\"" + t.id + "\" acct_id=\"" + t.account + "\" ccy1=\"" +
           t.ccy1 + "\" ccy2=\"" + t.ccy2 + "\" amount=\"" + t.amount + "\" sb=\"" + t.side +
           "\" open_rate=\"" + t.openRate + "\" open_time=\"1772618400250\" comm=\"" + t.comm +
           "\" interest=\"" + t.interest + "\"/>";
}

inline void LoadAccounts(const std::string& accountsXml) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(accountsXml.c_str()));
    AccountContainer().OpenFromXML(doc.document_element());
}

inline void LoadTrades(const std::string& tradesXml) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(tradesXml.c_str()));
    OpenPositionContainer().OpenFromXML(doc.document_element());
}

class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        SetActivityLogSink(activity);
        // EUR/USD bid 1.2050 ask 1.2052; USD/JPY; GBP/USD.
        LoadPairs("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", "1.2052", "1.2050"}) +
                  PairXml({2, 2, "USD", "JPY", "0.01", "110.27", "110.25"}) +
                  PairXml({3, 3, "GBP", "USD", "0.0001", "1.5002", "1.5000"}) + "</pairs>");
    }
    void TearDown() override {
        SetActivityLogSink(nullptr);
        ResetAll();
    }
    static void ResetAll() {
        FreeAccountTRGroupContainer();
        OpenPositionContainer().Clear();
        AccountContainer().Clear();
        UsersContainer().Clear();
        SettingsContainer().Clear();
        AccountsCurrency().clear();
        DealerMode = false;
    }

    std::shared_ptr<ActivityLines> activity = std::make_shared<ActivityLines>();
};

} // namespace korvane::test
