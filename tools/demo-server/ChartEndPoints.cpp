// The chart end points: history, open candles and news.
#include "EndPoint.h"
#include "ServerState.h"

#include "core/NumberText.h"

#include <httplib.h>

namespace korvane::demo {

namespace {

Reply GetHistory(ServerState& state, const httplib::Request& req) {
    // The lock is held while the quotes produce the history reply.
    std::lock_guard g(state.Lock);
    return {200,
            state.Quotes.History(IntParam(req, "interval"), IntParam(req, "symbol"),
                                 IntParam(req, "counttoback"), NowMs()),
            true};
}

// "instrs" lists instrument ids as "(1,2,3)".
Reply GetOpenCandles(ServerState& state, const httplib::Request& req) {
    std::vector<int> ids;
    const std::string text = req.get_param_value("instrs");
    std::string_view list = text;
    // The text is split at any of "(", ")", "," or a space, and only the pieces that parse as
    // integers are kept. For "(1,2,3)" the pieces are "", "1", "2", "3" and "", so the ids are 1,
    // 2, 3.
    while (!list.empty()) {
        const auto end = list.find_first_of("(), ");
        if (int id = 0; TryParseInt(list.substr(0, end), id))
            ids.push_back(id);
        // With no separator left, the rest of the text was the last piece, and all of it is
        // removed.
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    // The lock is taken only after parsing, since the request text is not shared state.
    std::lock_guard g(state.Lock);
    return {200, state.Quotes.OpenCandles(ids, NowMs()), true};
}

// Where the news pages are: this server, under "/<session>/CTIB/news".
Reply GetNews(ServerState& state, const httplib::Request&) {
    pugi::xml_document doc;
    auto news = doc.append_child("news");
    // The news location points back to this server's own host and HTTP port.
    news.append_attribute("server") = (state.Host + ":" + std::to_string(state.HttpPort)).c_str();
    news.append_attribute("session_id") = " demo ";
    news.append_attribute("function") = "news";
    news.append_attribute("req") = "TOP";
    news.append_attribute("max") = "20";
    news.append_attribute("format") = "HTML";
    news.append_attribute("encoding") = "UTF-8";
    return XmlReply(doc);
}

// A page of headlines for the query asked.
Reply NewsPage(ServerState&, const httplib::Request& req) {
    pugi::xml_document doc;
    auto body = doc.append_child("html").append_child("body");
    body.append_child("h2").text() = "Demo news";
    body.append_child("p").text() = ("Query: " + req.get_param_value("REQ") + ", at most " +
                                     req.get_param_value("MAX") + " items, " + ServerTimeText(NowMs()))
                                        .c_str();
    auto list = body.append_child("ul");
    for (const char* title : {"Markets calm ahead of rate decision", "Dollar steady against the euro",
                              "Money markets quiet in Asian trade"}) {
        auto a = list.append_child("li").append_child("a");
        // Every headline links to the same relative query, so following a link returns another
        // page from this same end point.
        a.append_attribute("href") = "?REQ=LEN&MAX=1&FORMAT=HTML&ENCODING=UTF-8";
        a.text() = title;
    }
    Reply reply = XmlReply(doc);
    // The page is built with the XML tools but labelled as HTML for the browser.
    reply.ContentType = "text/html";
    return reply;
}

} // namespace

// All four chart end points are open and need no session or login.
EndPointTable ChartEndPoints() {
    return {
        {"getHistory", Access::Open, GetHistory},
        {"getOpenCandles", Access::Open, GetOpenCandles},
        {"getLiveReutersNews", Access::Open, GetNews},
        {"news", Access::Open, NewsPage},
    };
}

} // namespace korvane::demo
