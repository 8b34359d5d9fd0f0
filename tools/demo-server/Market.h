#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <utility>
#include <random>
#include <string>
#include <vector>

namespace korvane::demo {

// Quotes of the simulated server: one moving bid/ask per pair of the scenario, and history
// made up to end at the current quote. A bar once served keeps its prices for the rest of the
// run (drawings stay on their candles between logins): later requests add bars before and after
// it. Not thread-safe: the server holds its lock around it.
class Market {
public:
    Market(const pugi::xml_node& pairs, unsigned seed);

    // Every pair moves one random step.
    void Move(int64_t nowMs);
    // Writes the current rates, highs, lows and time into a snapshot "pair" element.
    void FillPair(pugi::xml_node pair) const;
    // Appends one "pair" update message per instrument.
    void AppendUpdates(pugi::xml_node messages) const;
    // Root "Candles" (or "TicksList" for interval 0) with `count` items ending now.
    std::string History(int interval, int symbol, int count, int64_t nowMs);
    // Root "Candles" with the open candle of every interval for each instrument.
    std::string OpenCandles(const std::vector<int>& ids, int64_t nowMs) const;
    // The current buy (ask) and sell (bid) rates of a pair by its currencies; false when unknown.
    bool Quote(const std::string& ccy1, const std::string& ccy2, double& buy, double& sell) const;

private:
    struct Pair {
        int Id = 0;
        std::string Ccy1, Ccy2;
        double Point = 0.0001;
        int Digits = 4;
        double Buy = 0, Sell = 0;
        double HighBuy = 0, HighSell = 0, LowBuy = 0, LowSell = 0;
        int64_t Time = 0;
    };
    // One bar of history (a tick keeps its rate as Close).
    struct Bar {
        double Open = 0, Close = 0, Low = 0, High = 0;
    };
    // The bars of one instrument and interval served so far, by start time.
    struct Served {
        std::map<int64_t, Bar> Bars;
        std::mt19937 Walk;
    };
    const Pair* Find(int id) const;
    std::string Rate(const Pair& p, double value) const;
    // Makes sure `served` holds every bar from `first` to `last` (start times, `length` apart).
    static void Extend(Served& served, int64_t first, int64_t last, int64_t length, double quote, double point);

    std::vector<Pair> Pairs;
    std::mt19937 Random;
    std::map<std::pair<int, int>, Served> History_; // by (instrument, interval)
};

// Minutes of an interval code (day, week and month as fixed lengths); 0 for ticks or unknown.
int IntervalMinutes(int code);

// "yyyy-mm-dd hh:nn:ss" of a server time stamp.
std::string ServerTimeText(int64_t ms);

} // namespace korvane::demo
