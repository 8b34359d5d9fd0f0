// The chart end points: history, open candles and news.
#include "EndPoint.h"
#include "ServerState.h"

#include "core/NumberText.h"

#include <httplib.h>

namespace korvane::demo {

namespace {

Reply GetHistory(ServerState& state, const httplib::Request& req) {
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
    while (!list.empty()) {
        const auto end = list.find_first_of("(), ");
        if (int id = 0; TryParseInt(list.substr(0, end), id))
            ids.push_back(id);
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    std::lock_guard g(state.Lock);
    return {200, state.Quotes.OpenCandles(ids, NowMs()), true};
}

Reply GetNews(ServerState&, const httplib::Request&) {
    pugi::xml_document doc;
    auto item = doc.append_child("news").append_child("item");
    item.append_attribute("time") = ServerTimeText(NowMs()).c_str();
    item.append_attribute("title") = "Markets calm";
    return XmlReply(doc);
}

} // namespace

EndPointTable ChartEndPoints() {
    return {
        {"getHistory", Access::Open, GetHistory},
        {"getOpenCandles", Access::Open, GetOpenCandles},
        {"getLiveReutersNews", Access::Open, GetNews},
    };
}

} // namespace korvane::demo
