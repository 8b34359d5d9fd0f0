#pragma once
// A tick and candle storage over the standard pairs (EUR/USD is instrument 1, bid 1.2000, ask
// 1.2002), open-candle replies built from text, a recording history receiver and readers of the
// detailed log.
#include "MarketFixture.h"

#include "core/DetailedLog.h"
#include "core/KOInternalMessageHolder.h"
#include "market/CandleIntervals.h"
#include "market/TicCandleStorage.h"
#include "platform/ProgramHome.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvane::test {

// 2026-03-04 at the given time of day.
inline TDateTime At(int hour, int minute, int second = 0, int ms = 0) {
    return EncodeDateTime(2026, 3, 4, hour, minute, second, ms);
}

inline std::string TimeText(TDateTime t) {
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", t);
}

// A simple-form candle of one instrument and interval.
inline std::string OpenCandle(int id, int code, TDateTime start, TDateTime end, const std::string& open,
                              const std::string& last, const std::string& min, const std::string& max,
                              const std::string& extra = "") {
    return "<Candle instr=\"" + std::to_string(id) + "\" inter=\"" + std::to_string(code) + "\" open=\"" +
           open + "\" last=\"" + last + "\" min=\"" + min + "\" max=\"" + max + "\" starttime=\"" +
           TimeText(start) + "\" endtime=\"" + TimeText(end) + "\" " + extra + "/>";
}

inline TKOCommandResultPtr Reply(const std::string& xml) {
    auto reply = std::make_shared<TKOCommandResult>();
    reply->Status = crsSucceeded;
    reply->XmlParsed = reply->Document.load_string(xml.c_str());
    return reply;
}

// Records what a holder delivers.
struct Receiver : IHistoryReceiver {
    explicit Receiver(TQuoteSide side = TQuoteSide::Bid) : side(side) {}
    TQuoteSide GetSide() const override { return side; }
    void EndOfData() override { events.push_back("end"); }
    void AddItem(const TDataInStorage& item) override {
        events.push_back(FormatDateTime("hh:nn:ss", item.EndTime));
    }
    TQuoteSide side;
    std::vector<std::string> events;
};

// The text of every detailed-log file whose name starts with `logName`.
inline std::string DetailedLogText(const std::string& logName) {
    FlushDetailedLog();
    std::string text;
    const std::string folder = ProgramHome() + "DetailedLogs/";
    if (!std::filesystem::exists(folder))
        return text;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(logName, 0) == 0) {
            std::ifstream in(entry.path());
            std::stringstream s;
            s << in.rdbuf();
            text += s.str();
        }
    return text;
}

struct HistoryTest : ::testing::Test {
    CodeLog log; // outlives the storage, whose clear it hears
    TTicCandleStorage storage;
    TDateTime savedOffset = HistoryTimeOffset();

    void SetUp() override {
        LoadSettings("<settings/>");
        LoadPairs(StandardPairs());
        SetHistoryTimeOffset(0);
        SetDetailedLogging(true);
    }
    void TearDown() override {
        storage.Clear();
        SetDetailedLogging(false);
        LoadSettings("<settings/>");
        ResetIntervalFlags(1);
        SetHistoryTimeOffset(savedOffset);
    }

    // Fills the open candles from `candles` and marks every holder of (id, code) loaded.
    void OpenCandles(const std::string& candles) {
        storage.OnInitialData(Reply("<Candles>" + candles + "</Candles>"));
        ASSERT_TRUE(storage.AllIntervals());
    }
    TDataHolder& ReadyHolder(int id, int code, TQuoteSide side) {
        TDataHolder& h = *storage.GetHolder(id, code, side);
        h.SetReady(true);
        return h;
    }
};

} // namespace korvane::test
