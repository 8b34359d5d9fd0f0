#pragma once
// The end points of the simulated server: one row per server method, each naming who may call it
// and the handler that builds its reply.
//
// To add an end point: write a handler `Reply Name(ServerState&, const httplib::Request&)` in
// the file of its service (TraderEndPoints.cpp, TradeEndPoints.cpp, MessagingEndPoints.cpp,
// ChartEndPoints.cpp, Documents.cpp) and add a row {"method", Access::..., Name} to that file's table. A new
// file of end points declares its table function below and is joined in AllEndPoints() (DemoServer.cpp).
// Build replies with pugixml (XmlReply), never by pasting text, so that values are escaped.
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace httplib {
struct Request;
}

namespace korvane::demo {

class ServerState;

struct Reply {
    int Status = 200;
    std::string Body;
    bool Zippable = false; // sent zipped when the request asks for it ("zip=Z")
    std::string ContentType = "text/xml";
};

// What a request must carry before its handler runs; a request without it is answered 401.
enum class Access {
    Open,
    Session,             // the "ssi" cookie of a trade session
    BasicAuth,           // the trader's login and password as HTTP Basic credentials
    Mailbox,             // the mailbox cookie (or a session cookie)
    BasicAuthAndMailbox, // both of the above
};

using Handler = std::function<Reply(ServerState&, const httplib::Request&)>;

struct EndPoint {
    std::string Method; // the last path segment: "doKeepAlive", "interface", "version", ...
    Access Needs = Access::Open;
    Handler Answer;
};

using EndPointTable = std::vector<EndPoint>;

// One table per service.
EndPointTable DocumentEndPoints();
EndPointTable TraderEndPoints();
EndPointTable MessagingEndPoints();
EndPointTable ChartEndPoints();
EndPointTable TradeEndPoints();
EndPointTable HelpDeskEndPoints();

// The document as sent: no declaration, no indentation.
std::string XmlText(const pugi::xml_node& node);
Reply XmlReply(const pugi::xml_node& node, bool zippable = false);
// A root "error" with "code" and "message".
Reply ErrorReply(int code, const std::string& message, int status = 200);
// A root "ok".
Reply OkReply();
Reply UnauthorizedReply();
Reply NotFoundReply();

// The value of one cookie of the request; empty when absent.
std::string CookieValue(const httplib::Request& req, const std::string& name);
// The user of the request's HTTP Basic credentials (and their password); empty when absent.
std::string BasicUser(const httplib::Request& req, std::string* password = nullptr);
// A whole-text integer query parameter; `fallback` when absent or not a number.
int IntParam(const httplib::Request& req, const char* name, int fallback = 0);

} // namespace korvane::demo
