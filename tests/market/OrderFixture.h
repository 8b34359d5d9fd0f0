#pragma once
// Pending orders on top of the standard pairs: a small book of trades and accounts behind the
// order container's links, the Activity Log lines and the trade requests the orders send.
#include "MarketFixture.h"
#include "core/ActivityLogSink.h"
#include "market/OrderListContainer.h"
#include "market/OrderRequests.h"

#include <map>
#include <memory>

namespace korvane::test {

struct BookTrade : IDataModel {
    std::string side;
    IOrderListModelPtr stop, limit;
};

struct Book : IOrderLinks {
    std::map<std::string, std::shared_ptr<BookTrade>> trades;
    std::map<std::string, TOrderAccountFacts> accounts;

    IDataModelPtr FindTrade(const std::string& id) const override {
        const auto it = trades.find(id);
        return it == trades.end() ? nullptr : it->second;
    }
    std::string TradeSide(const IDataModel& trade) const override {
        return static_cast<const BookTrade&>(trade).side;
    }
    void AttachToTrade(IDataModel& trade, bool stop, const IOrderListModelPtr& order) override {
        (stop ? static_cast<BookTrade&>(trade).stop : static_cast<BookTrade&>(trade).limit) = order;
    }
    bool FindAccount(const std::string& id, TOrderAccountFacts& facts) const override {
        const auto it = accounts.find(id);
        if (it == accounts.end())
            return false;
        facts = it->second;
        return true;
    }
};

struct ActivityLines : IActivityLogSink {
    std::vector<std::string> lines;
    void AddMessage(MessageKind kind, uint8_t action, const std::vector<std::string>& texts,
                    TDateTime) override {
        lines.push_back(std::to_string(kind) + "/" + std::to_string(action) + " " + texts.at(0));
    }
};

struct SentRequests : IOrderRequests {
    std::vector<std::string> sent;
    int32_t DeleteOrder(const std::string& id) override {
        sent.push_back("delete " + id);
        return 7;
    }
    int32_t ChangeOrderRate(const std::string& id, double rate) override {
        sent.push_back("rate " + id + " " + FormatFloat("0.0###", rate));
        return 8;
    }
    int32_t CreateStopOnOrder(const std::string& acct, const std::string& id, int32_t range,
                              double rate) override {
        sent.push_back("stop " + acct + " " + id + " " + std::to_string(range) + " " +
                       FormatFloat("0.0###", rate));
        return 9;
    }
    int32_t CreateLimitOnOrder(const std::string& acct, const std::string& id, int32_t range,
                               double rate) override {
        sent.push_back("limit " + acct + " " + id + " " + std::to_string(range) + " " +
                       FormatFloat("0.0###", rate));
        return 10;
    }
};

struct OrderAttrs {
    std::string id, condType, side, rate, amount = "100000";
    std::string tradeId = "0", ifExecuted = "0", ccy1 = "EUR", ccy2 = "USD", account = "A1";
};

inline std::string OrderXml(const OrderAttrs& o) {
    return "<order order_id=\"" + o.id + "\" order_n=\"N" + o.id + "\" acct_id=\"" + o.account +
           "\" ccy1=\"" + o.ccy1 + "\" ccy2=\"" + o.ccy2 + "\" sb=\"" + o.side + "\" rate=\"" + o.rate +
           "\" time=\"1772618400250\" amount=\"" + o.amount + "\" cond_type=\"" + o.condType +
           "\" trade_id=\"" + o.tradeId + "\" duration=\"GTC\" if_executed_order_id=\"" + o.ifExecuted +
           "\" oco_order_id=\"0\"/>";
}

// Loads the standard pairs, binds the book, the sink and the requests to the global order
// container and leaves everything unbound and empty afterwards.
class OrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSettings("<settings/>");
        LoadPairs(StandardPairs());
        book.accounts["A1"] = {"1001", 1, true};
        OrderListContainer().SetLinks(&book);
        SetOrderRequests(&requests);
        SetActivityLogSink(activity);
    }
    void TearDown() override {
        OrderListContainer().Clear();
        OrderListContainer().SetLinks(nullptr);
        SetOrderRequests(nullptr);
        SetActivityLogSink(nullptr);
        LoadSettings("<settings/>");
    }
    void LoadOrders(const std::string& xml) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        OrderListContainer().OpenFromXML(doc.first_child());
    }

    Book book;
    SentRequests requests;
    std::shared_ptr<ActivityLines> activity = std::make_shared<ActivityLines>();
};

} // namespace korvane::test
