/*
 * Maps server method names to full URLs. Each loader takes the write lock, empties the table,
 * rebuilds it from an XML document and sets the loaded flag from its result. Lookups take the read
 * lock and return shared end points that point at shared bindings. UrlFor joins a binding's base
 * URL with the end point's path, and the older server-list format reaches method names through the
 * fixed binding-name table.
 */
#include "server/EndPoints.h"

#include "core/DetailedLog.h"
#include "server/ServerErrors.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace korvane {

namespace {

// Characters go through unsigned char because std::toupper is undefined for negative values other
// than EOF.
std::string Upper(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Methods whose older-document value is a whole URL of its own.
bool TakesWholeUrl(const std::string& method) {
    // These end points get no bindings, so their stored value is returned as the URL unchanged.
    return method == "doTalkbackSubmission" || method == "submissionsCollection" ||
           method == "doUploadActivityLog";
}

} // namespace

std::string TBindings::UrlFor(bool secure) const {
    // Scans from the end, so of two bindings of the same kind the one added last wins.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->Secure == secure)
            return it->Url;
    return {};
}

std::string TEndPoint::UrlFor(bool secure) const {
    if (!Bindings)
        return Path;
    std::string base = Bindings->UrlFor(secure);
    if (base.empty())
        base = Bindings->UrlFor(!secure);
    return base + "/" + Path;
}

void TEndPoints::Clear() {
    std::unique_lock g(lock_);
    items_.clear();
    loaded_ = false;
}

void TEndPoints::Add(std::shared_ptr<TEndPoint> endPoint) {
    std::unique_lock g(lock_);
    items_.push_back(std::move(endPoint));
}

std::shared_ptr<TEndPoint> TEndPoints::FindByName(const std::string& name) const {
    std::shared_lock g(lock_);
    // The first end point with that exact name wins.
    for (const auto& item : items_)
        if (item->Name == name)
            return item;
    return nullptr;
}

bool TEndPoints::Loaded() const {
    std::shared_lock g(lock_);
    return loaded_;
}

std::string TEndPoints::UrlFor(const std::string& commandName, bool secure) const {
    std::string name = commandName;
    auto point = FindByName(name);
    std::string url = point ? point->UrlFor(secure) : std::string();
    // Prefix test: "doKeepAlive" with no URL is retried as "KeepAlive", and a failure then names
    // the shortened form.
    if (url.empty() && name.rfind("do", 0) == 0) {
        name = name.substr(2);
        point = FindByName(name);
        url = point ? point->UrlFor(secure) : std::string();
    }
    if (url.empty())
        throw TURLNotFoundException("URL for " + name + " not found!");
    return url;
}

bool TEndPoints::LoadServiceDefinition(const pugi::xml_node& root) {
    std::unique_lock g(lock_);
    // The table is emptied before parsing, so a failed load leaves it empty or partly filled, with
    // loaded_ false.
    items_.clear();
    bool ok = false;
    try {
        ok = LoadServiceDefinitionLocked(root);
    } catch (const std::exception& e) {
        LogFailure("TEndPoints.LoadServiceDefinition", e);
        ok = false;
    }
    loaded_ = ok;
    return ok;
}

bool TEndPoints::LoadServiceDefinitionLocked(const pugi::xml_node& root) {
    pugi::xml_node application;
    // Only the application with this fixed name is used; without one nothing is loaded.
    for (auto child : root.children("application"))
        if (std::string(child.child_value("name")) == "FOREX-Trading") {
            application = child;
            break;
        }
    if (!application)
        return false;
    bool lastComplete = false;
    // Each compose entry names a service instance; its enabled bindings are shared by the end
    // points of the first service definition of the same type that has any end points.
    for (auto entry : application.child("compose").children()) {
        if (entry.type() != pugi::node_element)
            continue;
        const std::string ref = entry.attribute("ref").value();
        // The result reflects only the last element entry: it is true only if that entry found
        // both an instance and a definition, even when earlier entries added end points.
        lastComplete = false;
        pugi::xml_node instance;
        for (auto candidate : root.children("service-instance"))
            if (ref == candidate.child_value("name")) {
                instance = candidate;
                break;
            }
        if (!instance)
            continue;
        auto bindings = std::make_shared<TBindings>(ref);
        const std::string type = instance.child_value("type");
        for (auto binding : instance.children("binding")) {
            bool enabled = true;
            // A binding without an enabled child counts as enabled; with one, only the exact text
            // "true" enables it.
            if (auto e = binding.child("enabled"))
                enabled = std::string(e.child_value()) == "true";
            if (!enabled)
                continue;
            // Secure only when the secure child's type attribute is exactly "ssl".
            const bool secure = std::string(binding.child("secure").attribute("type").value()) == "ssl";
            bindings->Add(TBinding(binding.child_value("url"), secure));
        }
        pugi::xml_node definition;
        for (auto candidate : root.children("service-definition"))
            if (type == candidate.child_value("type") && candidate.child("end-point")) {
                definition = candidate;
                break;
            }
        if (!definition)
            continue;
        for (auto point : definition.children("end-point"))
            items_.push_back(std::make_shared<TEndPoint>(point.attribute("id").value(), bindings,
                                                         point.attribute("href").value()));
        lastComplete = true;
    }
    return lastComplete;
}

bool TEndPoints::LoadServerList(const pugi::xml_node& root) {
    std::unique_lock g(lock_);
    items_.clear();
    // Only an exception fails this load; a document with no usable groups still counts as loaded.
    bool ok = true;
    try {
        LoadServerListLocked(root);
    } catch (const std::exception& e) {
        LogFailure("TEndPoints.LoadServerList", e);
        ok = false;
    }
    loaded_ = ok;
    return ok;
}

void TEndPoints::LoadServerListLocked(const pugi::xml_node& root) {
    for (auto group : root.children()) {
        // Each element child of the root is a server group; one named group is skipped.
        if (group.type() != pugi::node_element || std::string(group.name()) == "ForexTools")
            continue;
        const std::string host = group.child("IP").attribute("value").value();
        const std::string port = group.child("port").attribute("value").value();
        std::string securePort;
        // The use attribute is compared case-insensitively, so "yes" and "Yes" both enable the
        // secure port.
        if (auto ssl = group.child("SSL"); ssl && Upper(ssl.attribute("use").value()) == "YES")
            securePort = ssl.attribute("port").value();
        std::shared_ptr<TBindings> bindings;
        // Without a host the group gets no bindings and every path in it is used as a whole URL.
        if (!host.empty()) {
            bindings = std::make_shared<TBindings>(group.name());
            if (!port.empty())
                bindings->Add(TBinding("http://" + host + ":" + port, false));
            if (!securePort.empty())
                bindings->Add(TBinding("https://" + host + ":" + securePort, true));
        }
        for (auto child : group.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string name = child.name();
            // These children describe the host itself; the rest are binding names looked up in the
            // command table.
            if (name == "IP" || name == "SSL" || name == "port")
                continue;
            const auto methods = MethodsForBinding(name);
            if (methods.empty())
                continue;
            std::string path = child.attribute("value").value();
            if (!path.empty() && path[0] == '/')
                path.erase(0, 1);
            for (const auto& method : methods)
                items_.push_back(std::make_shared<TEndPoint>(
                    method, TakesWholeUrl(method) || !bindings ? nullptr : bindings, path));
        }
    }
}

TEndPoints& EndPoints() {
    static TEndPoints instance;
    return instance;
}

const TSrvRecArray& CommandNames() {
    // One binding name may map to several methods, for example createOrderWithSL to four order
    // methods.
    static const TSrvRecArray table = {
        {"Logon", "doBeginTradeSession"},
        {"LogOff", "doEndTradeSession"},
        {"GetData", "doGetTradingState"},
        {"createTradeCondOrder", "doPlaceConditionalOrderAgainstTrade"},
        {"createOrderCondOrder", "doPlaceConditionalOrderAgainstOrder"},
        {"createOrderWithSL", "doPlaceEntryOrder"},
        {"createOrderWithSL", "doPlaceOrderWithStopOrder"},
        {"createOrderWithSL", "doPlaceOrderWithLimitOrder"},
        {"createOrderWithSL", "doPlaceOrderWithStopAndLimitOrders"},
        {"DeleteOrder", "doDeleteOrder"},
        {"ChangeOrderRate", "doChangeOrderRate"},
        {"AcceptRejected", "doConfirmRequotedOrder"},
        {"Unknown", "doGetAnnouncements"},
        {"CloseTrade", "doCloseTrade"},
        {"getClosedPositions", "doGetClosedPositions"},
        {"ChangeOrder", "doChangeOrder"},
        {"ChangePassword", "doChangePassword"},
        {"Unknown", "doSendAnnouncemant"},
        {"GetVersion", "getVersionData"},
        {"Unknown", "getInterfaceData"},
        {"KeepAlive", "doKeepAlive"},
        {"AcceptRejected", "doConfirmRequotedOrder"},
        {"closeFXTrades", "doCloseMultipleTrades"},
        {"getOpenCandles", "getOpenCandles"},
        {"getHistory", "getHistory"},
        {"ReuterNews", "getLiveReutersNews"},
        {"NewsUrl", "getNews"},
        {"help1", "getHelp1"},
        {"help2", "getHelp2"},
        {"ReportUrl", "doWebReportsLogin"},
        {"ReportServlet", "getClientReport"},
        {"ActivityLogUpload", "doUploadActivityLog"},
        {"QS3", "submissionsCollection"},
        {"Talkback", "doTalkbackSubmission"},
        {"ActivateMailbox", "doActivateMailbox"},
        {"DeactivateMailbox", "doDeactivateMailbox"},
        {"GetMessages", "getMessages"},
        {"Unknown", "doCustomizeFeedDistribution"},
        {"help3", "getHelp3"},
    };
    return table;
}

std::vector<std::string> MethodsForBinding(const std::string& bindingName) {
    std::vector<std::string> methods;
    for (const auto& rec : CommandNames())
        if (bindingName == rec.BindingName)
            methods.emplace_back(rec.MethodName);
    return methods;
}

} // namespace korvane
