// The service documents: "/vazudez/interface" (service instances and their end points),
// "/vazudez/version" (the older document of binding names) and "/vazudez/trader-version".
#include "EndPoint.h"
#include "ServerState.h"

namespace korvane::demo {

namespace {

struct ServiceInstance {
    const char* Name;
    const char* Type;
    std::vector<const char*> Methods;
};

// Where each server method lives on this server: "/<instance>/<method>".
const std::vector<ServiceInstance>& Instances() {
    static const std::vector<ServiceInstance> list = {
        {"trader",
         "dev.trader-request",
         {"doBeginTradeSession", "doEndTradeSession", "doGetTradingState", "doKeepAlive",
          "doGetClosedPositions", "doChangePassword", "doPlaceConditionalOrderAgainstTrade",
          "doPlaceConditionalOrderAgainstOrder", "doPlaceEntryOrder", "doPlaceOrderWithStopOrder",
          "doPlaceOrderWithLimitOrder", "doPlaceOrderWithStopAndLimitOrders", "doDeleteOrder",
          "doChangeOrderRate", "doConfirmRequotedOrder", "doCloseTrade", "doChangeOrder",
          "doCloseMultipleTrades"}},
        {"messaging", "dev.bizMessaging", {"doActivateMailbox", "doDeactivateMailbox", "getMessages"}},
        {"charts", "dev.charts", {"getHistory", "getOpenCandles", "getLiveReutersNews"}},
        {"reports", "dev.webReports", {"doWebReportsLogin", "getClientReport"}},
        {"talkback", "dev.talkback", {"doTalkbackSubmission"}},
        {"qs3", "production.qs3", {"submissionsCollection"}},
        {"helpdesk", "dev.activity-log-upload", {"doUploadActivityLog"}},
    };
    return list;
}

Reply InterfaceDocument(ServerState& state, const httplib::Request&) {
    if (!state.Data.ServeInterface)
        return NotFoundReply();
    pugi::xml_document doc;
    auto root = doc.append_child("interface");
    root.append_attribute("version") = "demo-1.0";
    auto application = root.append_child("application");
    application.append_child("name").text() = "FOREX-Trading";
    auto compose = application.append_child("compose");
    for (const auto& instance : Instances())
        compose.append_child("service").append_attribute("ref") = instance.Name;
    for (const auto& instance : Instances()) {
        auto node = root.append_child("service-instance");
        node.append_child("name").text() = instance.Name;
        node.append_child("type").text() = instance.Type;
        auto addBinding = [&](const std::string& scheme, int port, bool secure) {
            auto binding = node.append_child("binding");
            binding.append_child("url").text() =
                (scheme + "://" + state.Host + ":" + std::to_string(port) + "/" + instance.Name).c_str();
            binding.append_child("secure").append_attribute("type") = secure ? "ssl" : "none";
            binding.append_child("enabled").text() = "true";
        };
        addBinding("http", state.HttpPort, false);
        if (state.HttpsPort > 0)
            addBinding("https", state.HttpsPort, true);
        if (std::string(instance.Type) == "dev.bizMessaging")
            node.append_child("options").append_child("acknowledge-mode").text() =
                state.Data.AcknowledgeMode.c_str();
    }
    for (const auto& instance : Instances()) {
        auto definition = root.append_child("service-definition");
        definition.append_child("type").text() = instance.Type;
        for (const char* m : instance.Methods) {
            auto point = definition.append_child("end-point");
            point.append_attribute("id") = m;
            point.append_attribute("href") = m;
        }
    }
    return XmlReply(doc);
}

Reply VersionDocument(ServerState& state, const httplib::Request&) {
    if (!state.Data.ServeVersion)
        return NotFoundReply();
    // Binding names of the older document, per server method.
    static const std::vector<std::pair<const char*, const char*>> names = {
        {"Logon", "doBeginTradeSession"},
        {"LogOff", "doEndTradeSession"},
        {"GetData", "doGetTradingState"},
        {"KeepAlive", "doKeepAlive"},
        {"getClosedPositions", "doGetClosedPositions"},
        {"ChangePassword", "doChangePassword"},
        {"CloseTrade", "doCloseTrade"},
        {"DeleteOrder", "doDeleteOrder"},
        {"ChangeOrderRate", "doChangeOrderRate"},
        {"AcceptRejected", "doConfirmRequotedOrder"},
        {"closeFXTrades", "doCloseMultipleTrades"},
        {"ChangeOrder", "doChangeOrder"},
        {"ActivateMailbox", "doActivateMailbox"},
        {"DeactivateMailbox", "doDeactivateMailbox"},
        {"GetMessages", "getMessages"},
        {"getHistory", "getHistory"},
        {"getOpenCandles", "getOpenCandles"},
        {"ReuterNews", "getLiveReutersNews"},
        {"ReportUrl", "doWebReportsLogin"}};
    auto instanceOf = [](const std::string& method) -> std::string {
        for (const auto& instance : Instances())
            for (const char* m : instance.Methods)
                if (method == m)
                    return instance.Name;
        return "trader";
    };
    pugi::xml_document doc;
    auto root = doc.append_child("version");
    auto group = root.append_child("Trading");
    group.append_child("IP").append_attribute("value") = state.Host.c_str();
    group.append_child("port").append_attribute("value") = state.HttpPort;
    if (state.HttpsPort > 0) {
        auto ssl = group.append_child("SSL");
        ssl.append_attribute("use") = "YES";
        ssl.append_attribute("port") = state.HttpsPort;
    }
    for (const auto& [binding, method] : names) {
        auto node = group.append_child(binding);
        node.append_attribute("value") = ("/" + instanceOf(method) + "/" + method).c_str();
        if (std::string(binding) == "GetMessages")
            node.append_attribute("acknowledge-mode") = state.Data.AcknowledgeMode.c_str();
    }
    auto tools = root.append_child("ForexTools");
    auto tool = tools.append_child("tool");
    tool.append_attribute("title") = "Pip calculator";
    tool.append_attribute("URL") =
        ("http://" + state.Host + ":" + std::to_string(state.HttpPort) + "/tools/pips").c_str();
    tool.append_attribute("width") = 400;
    tool.append_attribute("height") = 300;
    return XmlReply(doc);
}

// "/tools/pips": the web tool the version document lists, a plain page of pip values.
Reply PipCalculatorPage(ServerState&, const httplib::Request&) {
    Reply reply;
    reply.ContentType = "text/html; charset=utf-8";
    reply.Body = "<html><head><title>Pip calculator</title></head><body>"
                 "<h2>Pip calculator</h2>"
                 "<p>Value of one pip for one lot of 100,000 units:</p>"
                 "<table border=\"1\" cellpadding=\"4\">"
                 "<tr><th>Pair</th><th>Pip</th><th>Pip value</th></tr>"
                 "<tr><td>EUR/USD</td><td>0.0001</td><td>10.00 USD</td></tr>"
                 "<tr><td>GBP/USD</td><td>0.0001</td><td>10.00 USD</td></tr>"
                 "<tr><td>USD/JPY</td><td>0.01</td><td>1,000 JPY</td></tr>"
                 "</table>"
                 "<p><a href=\"https://www.debian.org/\">More resources</a></p>"
                 "</body></html>";
    return reply;
}

Reply TraderVersionDocument(ServerState& state, const httplib::Request&) {
    pugi::xml_document doc;
    auto root = doc.append_child("version");
    root.append_attribute("MINVER") = state.Data.MinVersion.c_str();
    root.append_attribute("CURVER") = state.Data.CurrentVersion.c_str();
    // A path of this server's own ("/files/...") is sent as a whole URL.
    std::string setup = state.Data.SetupPath;
    if (setup.rfind('/', 0) == 0)
        setup = "http://" + state.Host + ":" + std::to_string(state.HttpPort) + setup;
    if (!setup.empty())
        root.append_child("setup-path").text() = setup.c_str();
    return XmlReply(doc);
}

} // namespace

EndPointTable DocumentEndPoints() {
    return {
        {"interface", Access::Open, InterfaceDocument},
        {"version", Access::Open, VersionDocument},
        {"trader-version", Access::Open, TraderVersionDocument},
        {"pips", Access::Open, PipCalculatorPage},
    };
}

} // namespace korvane::demo
