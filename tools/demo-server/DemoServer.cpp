#include "DemoServer.h"

#include "ZipWriter.h"

#include <httplib.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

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
    };
    return list;
}

std::string Xml(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

std::string ErrorXml(int code, const std::string& message) {
    pugi::xml_document doc;
    auto root = doc.append_child("error");
    root.append_attribute("code") = code;
    root.append_attribute("message") = message.c_str();
    return Xml(doc);
}

std::string OkXml() {
    return "<ok/>";
}

std::string CookieValue(const httplib::Request& req, const std::string& name) {
    const std::string header = req.get_header_value("Cookie");
    std::istringstream in(header);
    std::string part;
    while (std::getline(in, part, ';')) {
        while (!part.empty() && part.front() == ' ')
            part.erase(0, 1);
        if (part.rfind(name + "=", 0) == 0)
            return part.substr(name.size() + 1);
    }
    return {};
}

std::string Base64Decode(const std::string& in) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int value = 0, bits = -8;
    for (char c : in) {
        const auto pos = chars.find(c);
        if (pos == std::string::npos)
            break;
        value = (value << 6) + static_cast<int>(pos);
        bits += 6;
        if (bits >= 0) {
            out += static_cast<char>((value >> bits) & 0xFF);
            bits -= 8;
        }
    }
    return out;
}

std::string BasicUser(const httplib::Request& req, std::string* password = nullptr) {
    const std::string header = req.get_header_value("Authorization");
    if (header.rfind("Basic ", 0) != 0)
        return {};
    const std::string decoded = Base64Decode(header.substr(6));
    const auto colon = decoded.find(':');
    if (password)
        *password = colon == std::string::npos ? "" : decoded.substr(colon + 1);
    return decoded.substr(0, colon);
}

} // namespace

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

DemoServer::DemoServer(Scenario scenario, ServerOptions options)
    : Data(std::move(scenario)), Options(std::move(options)),
      Quotes(Data.Snapshot->document_element().child("pairs"), Data.Seed) {
    Quotes.Move(NowMs());
    if (!Options.LogFile.empty())
        Log.open(Options.LogFile, std::ios::app);
}

DemoServer::~DemoServer() {
    Stop();
}

void DemoServer::Bind() {
    auto install = [this](httplib::Server& server) {
        server.set_keep_alive_max_count(100);
        server.Get(R"(/.*)",
                   [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        server.Post(R"(/.*)",
                    [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    };
    Http = std::make_unique<httplib::Server>();
    install(*Http);
    BoundHttp = Options.Port == 0 ? Http->bind_to_any_port(Options.Host)
                                  : (Http->bind_to_port(Options.Host, Options.Port) ? Options.Port : -1);
    if (BoundHttp <= 0)
        throw std::runtime_error("Cannot bind HTTP port");
    if (Options.HttpsPort >= 0) {
        auto secure = std::make_unique<httplib::SSLServer>(Options.CertFile.c_str(), Options.KeyFile.c_str());
        if (!secure->is_valid())
            throw std::runtime_error("Cannot load certificate " + Options.CertFile + " or key " +
                                     Options.KeyFile);
        Https = std::move(secure);
        install(*Https);
        BoundHttps = Options.HttpsPort == 0
                         ? Https->bind_to_any_port(Options.Host)
                         : (Https->bind_to_port(Options.Host, Options.HttpsPort) ? Options.HttpsPort : -1);
        if (BoundHttps <= 0)
            throw std::runtime_error("Cannot bind HTTPS port");
    }
}

void DemoServer::Serve() {
    std::thread secure;
    if (Https)
        secure = std::thread([this] { Https->listen_after_bind(); });
    Http->listen_after_bind();
    if (secure.joinable())
        secure.join();
}

void DemoServer::Stop() {
    Stopping = true;
    if (Http)
        Http->stop();
    if (Https)
        Https->stop();
}

void DemoServer::Sleep(double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    while (!Stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void DemoServer::LogRequest(const httplib::Request& req) {
    std::string line = req.method + "\t" + req.target + "\tcookie=" + req.get_header_value("Cookie") +
                       "\tagent=" + req.get_header_value("User-Agent") + "\tauth=" + BasicUser(req) + "\n";
    std::lock_guard g(LogLock);
    if (Log.is_open()) {
        Log << line;
        Log.flush();
    } else {
        std::cout << line << std::flush;
    }
}

bool DemoServer::TakeFault(const std::string& method, Fault& fault) {
    std::lock_guard g(Lock);
    for (auto& f : Data.Faults) {
        if (f.EndPoint != method)
            continue;
        if (f.Seen++ < f.Skip || f.Times == 0)
            continue;
        if (f.Times > 0)
            --f.Times;
        fault = f;
        return true;
    }
    return false;
}

void DemoServer::Handle(const httplib::Request& req, httplib::Response& res) {
    LogRequest(req);
    std::string method = req.path.substr(req.path.rfind('/') + 1);
    if (req.path == "/vazudez/interface")
        method = "interface";
    else if (req.path == "/vazudez/version")
        method = "version";
    else if (req.path == "/vazudez/trader-version")
        method = "trader-version";

    Fault fault;
    const bool faulty = TakeFault(method, fault);
    if (faulty) {
        if (fault.Kind == "http") {
            res.status = fault.Status;
            res.set_content(fault.Body.empty() ? "<html><body>Fault</body></html>" : fault.Body,
                            fault.Body.rfind("<", 0) == 0 ? "text/xml" : "text/html");
            return;
        }
        if (fault.Kind == "redirect") {
            res.status = 302;
            res.set_header("Location", fault.Location);
            return;
        }
        if (fault.Kind == "error") {
            res.set_content(ErrorXml(fault.Code, fault.Message), "text/xml");
            return;
        }
        if (fault.Kind == "garbled") {
            res.set_content("<<<\x01 this is no XML &&&", "text/xml");
            return;
        }
        if (fault.Kind == "stall")
            Sleep(fault.Seconds);
    }

    Reply reply = Dispatch(method, req);
    const bool zip = faulty && fault.Kind == "badcrc" ? true : req.get_param_value("zip") == "Z";
    std::string body = reply.Body;
    if (reply.Zippable && zip)
        body = ZipSingleEntry(method + ".xml", body, Data.ZipDescriptor, faulty && fault.Kind == "badcrc");
    if (faulty && fault.Kind == "truncated")
        body = body.substr(0, body.size() / 2);
    res.status = reply.Status;
    res.set_content(body, body.rfind("PK", 0) == 0 ? "application/zip" : "text/xml");
}

bool DemoServer::HasSession(const httplib::Request& req) const {
    std::lock_guard g(Lock);
    return Sessions.count(CookieValue(req, "ssi")) > 0;
}

bool DemoServer::HasMailbox(const httplib::Request& req) const {
    const std::string cookie = Data.MailboxCookie.empty() ? "ssi" : Data.MailboxCookie;
    std::lock_guard g(Lock);
    const std::string value = CookieValue(req, cookie);
    return Mailboxes.count(value) > 0 || Sessions.count(value) > 0;
}

bool DemoServer::BasicAuthOk(const httplib::Request& req) const {
    std::string password;
    const std::string user = BasicUser(req, &password);
    std::lock_guard g(Lock);
    return user == Data.Login && password == Data.Password;
}

DemoServer::Reply DemoServer::Dispatch(const std::string& method, const httplib::Request& req) {
    auto param = [&](const char* name) { return req.get_param_value(name); };
    auto needSession = [&]() -> bool { return HasSession(req); };
    const Reply unauthorized{401, "<html><body>Unauthorized</body></html>", false};

    if (method == "interface")
        return Data.ServeInterface ? Reply{200, InterfaceDocument(), false} : Reply{404, "Not found", false};
    if (method == "version")
        return Data.ServeVersion ? Reply{200, VersionDocument(), false} : Reply{404, "Not found", false};
    if (method == "trader-version") {
        std::string doc =
            "<version MINVER=\"" + Data.MinVersion + "\" CURVER=\"" + Data.CurrentVersion + "\">";
        if (!Data.SetupPath.empty())
            doc += "<setup-path>" + Data.SetupPath + "</setup-path>";
        return {200, doc + "</version>", false};
    }

    if (method == "doBeginTradeSession") {
        std::lock_guard g(Lock);
        if (param("login") != Data.Login || param("password") != Data.Password)
            return {200, ErrorXml(1, "Invalid login or password"), false};
        const std::string id = "S" + std::to_string(NowMs() % 1000000) + "x" + std::to_string(NextId++);
        Sessions.insert(id);
        return {200, "<session session=\"" + id + "\"/>", false};
    }
    if (method == "doWebReportsLogin") {
        std::lock_guard g(Lock);
        if (param("login") != Data.Login || param("password") != Data.Password)
            return {200, ErrorXml(1, "Invalid login or password"), false};
        return {200, "<report session=\"R" + std::to_string(NextId++) + "\"/>", false};
    }
    if (method == "doActivateMailbox") {
        if (!BasicAuthOk(req))
            return unauthorized;
        std::lock_guard g(Lock);
        const std::string id = "M" + std::to_string(NextId++);
        Mailboxes.insert(id);
        std::string root = "<mailbox bmssi=\"" + id + "\"";
        if (!Data.MailboxCookie.empty())
            root += " session-cookie=\"" + Data.MailboxCookie + "\"";
        return {200, root + "/>", false};
    }
    if (method == "getMessages") {
        if (!BasicAuthOk(req) || !HasMailbox(req))
            return unauthorized;
        return {200, Messages(), true};
    }
    if (method == "doDeactivateMailbox") {
        if (!HasMailbox(req))
            return unauthorized;
        return {200, OkXml(), false};
    }
    if (method == "getHistory") {
        std::lock_guard g(Lock);
        return {200,
                Quotes.History(std::atoi(param("interval").c_str()), std::atoi(param("symbol").c_str()),
                               std::atoi(param("counttoback").c_str()), NowMs()),
                true};
    }
    if (method == "getOpenCandles") {
        std::vector<int> ids;
        std::string list = param("instrs");
        for (char& c : list)
            if (c == '(' || c == ')' || c == ',')
                c = ' ';
        std::istringstream in(list);
        for (int id; in >> id;)
            ids.push_back(id);
        std::lock_guard g(Lock);
        return {200, Quotes.OpenCandles(ids, NowMs()), true};
    }
    if (method == "getLiveReutersNews")
        return {200, "<news><item time=\"" + ServerTimeText(NowMs()) + "\" title=\"Markets calm\"/></news>",
                false};
    if (method == "doTalkbackSubmission")
        return {200, OkXml(), false};
    if (method == "submissionsCollection")
        return {200, OkXml(), false};

    if (!needSession())
        return unauthorized;
    if (method == "doKeepAlive")
        return {200, OkXml(), false};
    if (method == "doGetTradingState")
        return {200, Snapshot(), true};
    if (method == "doGetClosedPositions") {
        std::lock_guard g(Lock);
        return {200, Xml(Data.ClosedTrades->document_element()), true};
    }
    if (method == "doChangePassword") {
        std::lock_guard g(Lock);
        if (param("login_name") != Data.Login || param("old_password") != Data.Password)
            return {200, ErrorXml(2, "Old password is wrong"), false};
        Data.Password = param("new_password");
        return {200, OkXml(), false};
    }
    if (method == "doEndTradeSession") {
        std::lock_guard g(Lock);
        Sessions.erase(CookieValue(req, "ssi"));
        return {200, OkXml(), false};
    }
    return {404, ErrorXml(404, "Unknown method " + method), false};
}

std::string DemoServer::Snapshot() {
    std::lock_guard g(Lock);
    const int64_t now = NowMs();
    Quotes.Move(now);
    pugi::xml_document doc;
    auto root = doc.append_child("all");
    root.append_attribute("sysdate") = ServerTimeText(now).c_str();
    root.append_attribute("idseq") = std::to_string(LastMessageId).c_str();
    root.append_attribute("idbrc") = std::to_string(LastBroadcastId).c_str();
    for (auto part : Data.Snapshot->document_element().children())
        root.append_copy(part);
    for (auto pair : root.child("pairs").children("pair"))
        Quotes.FillPair(pair);
    return Xml(doc);
}

std::string DemoServer::Messages() {
    std::lock_guard g(Lock);
    ++Polls;
    Quotes.Move(NowMs());
    pugi::xml_document doc;
    auto root = doc.append_child("messages");
    Quotes.AppendUpdates(root);
    pugi::xml_node script;
    if (auto batch = Data.Batches.find(Polls); batch != Data.Batches.end()) {
        script = batch->second->document_element();
        for (auto child : script.children())
            root.append_copy(child);
    }
    for (auto child : root.children())
        (void)child, ++LastMessageId;
    // A scripted batch may name the ids it answers with, or leave them out (ids="none").
    if (auto last = script.attribute("last"))
        LastMessageId = last.as_llong();
    if (auto last = script.attribute("last_brcast"))
        LastBroadcastId = last.as_llong();
    if (std::string(script.attribute("ids").value()) != "none") {
        root.prepend_attribute("last_brcast") = std::to_string(LastBroadcastId).c_str();
        root.prepend_attribute("last") = std::to_string(LastMessageId).c_str();
    }
    return Xml(doc);
}

std::string DemoServer::InterfaceDocument() const {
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
                (scheme + "://" + Options.Host + ":" + std::to_string(port) + "/" + instance.Name).c_str();
            binding.append_child("secure").append_attribute("type") = secure ? "ssl" : "none";
            binding.append_child("enabled").text() = "true";
        };
        addBinding("http", BoundHttp, false);
        if (BoundHttps > 0)
            addBinding("https", BoundHttps, true);
        if (std::string(instance.Type) == "dev.bizMessaging")
            node.append_child("options").append_child("acknowledge-mode").text() =
                Data.AcknowledgeMode.c_str();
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
    return Xml(doc);
}

std::string DemoServer::VersionDocument() const {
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
    group.append_child("IP").append_attribute("value") = Options.Host.c_str();
    group.append_child("port").append_attribute("value") = BoundHttp;
    if (BoundHttps > 0) {
        auto ssl = group.append_child("SSL");
        ssl.append_attribute("use") = "YES";
        ssl.append_attribute("port") = BoundHttps;
    }
    for (const auto& [binding, method] : names) {
        auto node = group.append_child(binding);
        node.append_attribute("value") = ("/" + instanceOf(method) + "/" + method).c_str();
        if (std::string(binding) == "GetMessages")
            node.append_attribute("acknowledge-mode") = Data.AcknowledgeMode.c_str();
    }
    auto tools = root.append_child("ForexTools");
    auto tool = tools.append_child("tool");
    tool.append_attribute("title") = "Pip calculator";
    tool.append_attribute("URL") =
        ("http://" + Options.Host + ":" + std::to_string(BoundHttp) + "/tools/pips").c_str();
    tool.append_attribute("width") = 400;
    tool.append_attribute("height") = 300;
    return Xml(doc);
}

} // namespace korvane::demo
