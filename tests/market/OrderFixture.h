/*
 * Test helpers for pending orders. OrderXml and OrdersXml build an order snapshot in the server's
 * XML form, and LoadOrders parses it and passes its root element to the order container.
 * SentRequests records each outgoing order request as a text line and hands back a fixed result
 * code. OrdersTest builds on the accounts fixture: it creates the order containers, loads the
 * pairs and the account, then binds the recorder through the seam, and TearDown undoes these steps
 * in reverse.
 */
#pragma once
// Pending orders over the accounts fixture: account "1001" (number "N1001"), the standard pairs,
// the order container bound to the trades, and the trade requests the orders send.
#include "AccountsFixture.h"
#include "core/FloatText.h"
#include "core/Seam.h"
#include "market/OrderListContainer.h"
#include "market/OrderRequests.h"

namespace korvane::test {

// Each request appends one line and returns its own fixed code (7 delete, 8 rate, 9 stop, 10
// limit), so a test can check both the sent text and which call's result came back.
struct SentRequests : IOrderRequests {
    std::vector<std::string> sent;
    static std::string Rate(double rate) { return FormatFloat("0.0###", rate); }
    int32_t DeleteOrder(const std::string& id) override {
        sent.push_back("delete " + id);
        return 7;
    }
    int32_t ChangeOrderRate(const std::string& id, double rate) override {
        sent.push_back("rate " + id + " " + Rate(rate));
        return 8;
    }
    int32_t CreateStopOnOrder(const std::string& acct, const std::string& id, int32_t range,
                              double rate) override {
        sent.push_back("stop " + acct + " " + id + " " + std::to_string(range) + " " + Rate(rate));
        return 9;
    }
    int32_t CreateLimitOnOrder(const std::string& acct, const std::string& id, int32_t range,
                               double rate) override {
        sent.push_back("limit " + acct + " " + id + " " + std::to_string(range) + " " + Rate(rate));
        return 10;
    }
};

// The first five fields can be given by position (id, condType, side, rate, amount). The rest
// default to an EUR/USD order on account 1001 with no trade and no entry link ("0"), so tests name
// only the fields that differ.
struct OrderAttrs {
    std::string id, condType, side, rate, amount = "100000";
    std::string tradeId = "0", ifExecuted = "0", ccy1 = "EUR", ccy2 = "USD", account = "1001";
};

// The order number is always "N" plus the id, and time, duration and oco are fixed. Tests that
// need a missing or bad attribute edit this text afterwards.
inline std::string OrderXml(const OrderAttrs& o) {
    return "<order order_id=\"" + o.id + "\" order_n=\"N" + o.id + "\" acct_id=\"" + o.account +
           "\" ccy1=\"" + o.ccy1 + "\" ccy2=\"" + o.ccy2 + "\" sb=\"" + o.side + "\" rate=\"" + o.rate +
           "\" time=\"1772618400250\" amount=\"" + o.amount + "\" cond_type=\"" + o.condType +
           "\" trade_id=\"" + o.tradeId + "\" duration=\"0\" if_executed_order_id=\"" + o.ifExecuted +
           "\" oco_order_id=\"0\"/>";
}

inline std::string OrdersXml(const std::vector<OrderAttrs>& orders) {
    std::string xml = "<orders>";
    for (const auto& o : orders)
        xml += OrderXml(o);
    return xml + "</orders>";
}

// ASSERT_TRUE in a void helper returns only from this helper, so a document that fails to parse
// never reaches the container.
inline void LoadOrders(const std::string& xml) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    OrderListContainer().OpenFromXML(doc.first_child());
}

class OrdersTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        CreateOrderListContainers();
        LoadPairs(StandardPairs());
        LoadAccounts("<accounts>" + AccountXml("1001", "10000") + "</accounts>");
        BindSeam<IOrderRequests>(&requests);
    }
    // The seam is unbound before the base teardown, so nothing keeps a pointer to requests, which
    // is destroyed with the fixture.
    void TearDown() override {
        OrderListContainer().Clear();
        BindSeam<IOrderRequests>(nullptr);
        AccountsTest::TearDown();
    }

    SentRequests requests;
};

} // namespace korvane::test
