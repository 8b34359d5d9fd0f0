#include "Market.h"

#include "core/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace korvane::demo {

namespace {

int DigitsOf(double point) {
    int digits = 0;
    while (digits < 8 &&
           std::fabs(point * std::pow(10.0, digits) - std::round(point * std::pow(10.0, digits))) > 1e-9)
        ++digits;
    return digits;
}

std::string Fixed(double value, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, value);
    return buf;
}

} // namespace

int IntervalMinutes(int code) {
    switch (code) {
    case 1:
    case 3:
    case 5:
    case 10:
    case 15:
    case 30:
    case 60:
    case 120:
    case 240:
        return code;
    case 24:
        return 1440;
    case 7:
        return 7 * 1440;
    case 31:
        return 30 * 1440;
    default:
        return 0;
    }
}

std::string ServerTimeText(int64_t ms) {
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", UnixMsToDateTime(ms));
}

Market::Market(const pugi::xml_node& pairs, unsigned seed) : Random(seed) {
    for (auto node : pairs.children("pair")) {
        Pair p;
        p.Id = node.attribute("instrument_id").as_int();
        p.Ccy1 = node.attribute("ccy1").value();
        p.Ccy2 = node.attribute("ccy2").value();
        p.Point = node.attribute("point_size").as_double(0.0001);
        p.Digits = DigitsOf(p.Point);
        p.Buy = node.attribute("buy_rate").as_double(1.0);
        p.Sell = node.attribute("sell_rate").as_double(p.Buy - 3 * p.Point);
        p.HighBuy = p.LowBuy = p.Buy;
        p.HighSell = p.LowSell = p.Sell;
        Pairs.push_back(p);
    }
}

void Market::Move(int64_t nowMs) {
    std::uniform_int_distribution<int> step(-3, 3);
    for (auto& p : Pairs) {
        const double delta = step(Random) * p.Point;
        p.Buy += delta;
        p.Sell += delta;
        p.HighBuy = std::max(p.HighBuy, p.Buy);
        p.HighSell = std::max(p.HighSell, p.Sell);
        p.LowBuy = std::min(p.LowBuy, p.Buy);
        p.LowSell = std::min(p.LowSell, p.Sell);
        p.Time = nowMs;
    }
}

const Market::Pair* Market::Find(int id) const {
    for (const auto& p : Pairs)
        if (p.Id == id)
            return &p;
    return nullptr;
}

bool Market::Quote(const std::string& ccy1, const std::string& ccy2, double& buy, double& sell) const {
    for (const Pair& p : Pairs)
        if (p.Ccy1 == ccy1 && p.Ccy2 == ccy2) {
            buy = p.Buy;
            sell = p.Sell;
            return true;
        }
    return false;
}

std::string Market::Rate(const Pair& p, double value) const {
    return Fixed(value, p.Digits);
}

void Market::FillPair(pugi::xml_node pair) const {
    const Pair* p = Find(pair.attribute("instrument_id").as_int());
    if (!p)
        return;
    auto set = [&](const char* name, const std::string& value) {
        auto attr = pair.attribute(name);
        if (!attr)
            attr = pair.append_attribute(name);
        attr.set_value(value.c_str());
    };
    set("buy_rate", Rate(*p, p->Buy));
    set("sell_rate", Rate(*p, p->Sell));
    set("last_buy_rate", Rate(*p, p->Buy));
    set("last_sell_rate", Rate(*p, p->Sell));
    set("high_rate", Rate(*p, p->HighBuy));
    set("low_rate", Rate(*p, p->LowSell));
    set("high_buy_rate", Rate(*p, p->HighBuy));
    set("high_sell_rate", Rate(*p, p->HighSell));
    set("low_buy_rate", Rate(*p, p->LowBuy));
    set("low_sell_rate", Rate(*p, p->LowSell));
    set("datetime", std::to_string(p->Time));
    for (const char* name : {"lot_size", "ccy_contract", "left_intr", "right_intr"})
        if (!pair.attribute(name))
            set(name, name == std::string("lot_size")       ? "100000"
                      : name == std::string("ccy_contract") ? pair.attribute("ccy1").value()
                                                            : "0");
}

void Market::AppendUpdates(pugi::xml_node messages) const {
    for (const auto& p : Pairs) {
        auto pair = messages.append_child("pair");
        pair.append_attribute("act") = "U";
        pair.append_attribute("instrument_id") = p.Id;
        pair.append_attribute("datetime") = std::to_string(p.Time).c_str();
        pair.append_attribute("buy_rate") = Rate(p, p.Buy).c_str();
        pair.append_attribute("sell_rate") = Rate(p, p.Sell).c_str();
        pair.append_attribute("high_buy_rate") = Rate(p, p.HighBuy).c_str();
        pair.append_attribute("high_sell_rate") = Rate(p, p.HighSell).c_str();
        pair.append_attribute("low_buy_rate") = Rate(p, p.LowBuy).c_str();
        pair.append_attribute("low_sell_rate") = Rate(p, p.LowSell).c_str();
    }
}

void Market::Extend(Served& served, int64_t first, int64_t last, int64_t length, double quote, double point) {
    std::uniform_int_distribution<int> step(-5, 5);
    auto& bars = served.Bars;
    const auto make = [&](double open, double close) {
        return Bar{open, close, std::min(open, close) - (served.Walk() % 4) * point,
                   std::max(open, close) + (served.Walk() % 4) * point};
    };
    if (bars.empty()) // the newest bar ends at the current quote
        bars[last] = make(quote - step(served.Walk) * point, quote);
    // Later bars lead from the last one served to the current quote.
    for (int64_t start = bars.rbegin()->first + length; start <= last; start += length) {
        const double open = bars.rbegin()->second.Close;
        const int64_t left = (last - start) / length + 1;
        const double close = open + std::round((quote - open) / left / point) * point +
                             (start == last ? 0 : step(served.Walk) * point);
        bars[start] = make(open, start == last ? quote : close);
    }
    // Earlier bars walk back from the first one served.
    for (int64_t start = bars.begin()->first - length; start >= first; start -= length) {
        const double close = bars.begin()->second.Open;
        bars[start] = make(close - step(served.Walk) * point, close);
    }
}

std::string Market::History(int interval, int symbol, int count, int64_t nowMs) {
    const Pair* p = Find(symbol);
    pugi::xml_document doc;
    count = std::clamp(count, 0, 100000);
    const double point = p ? p->Point : 0.0001;
    const int digits = p ? p->Digits : 4;
    // Ticks two seconds apart.
    const int64_t length = interval == 0 ? 2000 : int64_t(std::max(1, IntervalMinutes(interval))) * 60000;
    const int64_t last = nowMs / length * length;
    const int64_t first = last - int64_t(std::max(count, 1) - 1) * length;
    auto found = History_.find({symbol, interval});
    if (found == History_.end())
        // The same walk for the same request in every run: seeded by instrument and interval.
        found = History_.emplace(std::pair{symbol, interval},
                                 Served{{}, std::mt19937(static_cast<unsigned>(symbol * 131 + interval))})
                    .first;
    Served& served = found->second;
    if (count > 0)
        Extend(served, first, last, length, p ? p->Sell : 1.0, point);
    const auto from = served.Bars.lower_bound(first), to = served.Bars.upper_bound(last);
    if (interval == 0) {
        auto root = doc.append_child("TicksList");
        root.append_attribute("symbol") = symbol;
        for (auto it = from; count > 0 && it != to; ++it) {
            auto tick = root.append_child("Tick");
            tick.append_attribute("rate") = Fixed(it->second.Close, digits).c_str();
            tick.append_attribute("timestamp") = ServerTimeText(it->first).c_str();
        }
    } else {
        auto root = doc.append_child("Candles");
        root.append_attribute("interval") = interval;
        root.append_attribute("symbol") = symbol;
        for (auto it = from; count > 0 && it != to; ++it) {
            const Bar& bar = it->second;
            auto candle = root.append_child("Candle");
            candle.append_attribute("open") = Fixed(bar.Open, digits).c_str();
            candle.append_attribute("last") = Fixed(bar.Close, digits).c_str();
            candle.append_attribute("min") = Fixed(bar.Low, digits).c_str();
            candle.append_attribute("max") = Fixed(bar.High, digits).c_str();
            candle.append_attribute("starttime") = ServerTimeText(it->first).c_str();
            candle.append_attribute("endtime") = ServerTimeText(it->first + length).c_str();
            candle.append_attribute("vol") = 10;
        }
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

std::string Market::OpenCandles(const std::vector<int>& ids, int64_t nowMs) const {
    pugi::xml_document doc;
    auto root = doc.append_child("Candles");
    for (int id : ids) {
        const Pair* p = Find(id);
        if (!p)
            continue;
        for (int code : {1, 3, 5, 10, 15, 30, 60, 120, 240, 24, 7, 31}) {
            const int64_t length = int64_t(IntervalMinutes(code)) * 60000;
            const int64_t start = nowMs / length * length;
            auto candle = root.append_child("Candle");
            candle.append_attribute("instr") = id;
            candle.append_attribute("inter") = code;
            candle.append_attribute("open") = Rate(*p, p->Sell).c_str();
            candle.append_attribute("last") = Rate(*p, p->Sell).c_str();
            candle.append_attribute("min") = Rate(*p, p->LowSell).c_str();
            candle.append_attribute("max") = Rate(*p, p->HighSell).c_str();
            candle.append_attribute("starttime") = ServerTimeText(start).c_str();
            candle.append_attribute("endtime") = ServerTimeText(start + length).c_str();
            candle.append_attribute("vol") = 1;
        }
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

} // namespace korvane::demo
