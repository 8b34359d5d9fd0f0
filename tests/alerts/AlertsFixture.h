#pragma once
// The alert lists over the market's real rate containers, with a recording "Price alert" window,
// Activity Log and sound output, and a fixed local clock (2007-11-23 08:05:09).
#include "alerts/AlertLists.h"
#include "core/ActivityLogSink.h"
#include "core/DateTime.h"
#include "core/WavPlayer.h"
#include "market/DealingRatesContainer.h"
#include "market/MarketFixture.h"
#include "support/SoundLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korvane::test {

struct FiredLine {
    std::string Line;
    TFiredAlert Copy;
};

struct RecordingAlertWindow : IFiredAlertWindow {
    std::vector<FiredLine> lines;
    void AddFiredAlert(const std::string& line, TFiredAlert copy) override {
        lines.push_back({line, std::move(copy)});
    }
};

struct RecordingActivityLog : IActivityLogSink {
    std::vector<std::pair<MessageKind, std::vector<std::string>>> lines;
    void AddMessage(MessageKind kind, uint8_t, const std::vector<std::string>& texts, TDateTime) override {
        lines.push_back({kind, texts});
    }
};

// GBP/USD is instrument 3 (4 digits), EUR/USD 1, USD/JPY 2 (2 digits).
class AlertListsTest : public ::testing::Test {
protected:
    AlertListsTest() {
        LoadPairs("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", "1.2002", "1.2000"}) +
                  PairXml({2, 2, "USD", "JPY", "0.01", "110.27", "110.25"}) +
                  PairXml({3, 3, "GBP", "USD", "0.0001", "1.9802", "1.9800"}) + "</pairs>");
        lists.Firing.SetWindow(&window);
        lists.Firing.SetClock([] { return EncodeDateTime(2007, 11, 23, 8, 5, 9); });
        SetActivityLogSink(activityLog);
        WavPlayer().SetOutput(sounds);
        // The player may have been made by an earlier test, before the sounds were seeded.
        WavPlayer().LoadTable();
    }
    ~AlertListsTest() override {
        WavPlayer().WaitIdle();
        WavPlayer().SetOutput(nullptr);
        SetActivityLogSink(nullptr);
    }
    // Moves both sides of a pair's quote.
    static void Quote(int32_t instrumentId, double bid, double ask) {
        TDealingRatesModel* pair = DealingRatesContainer().FindByInstrumentId(std::to_string(instrumentId));
        ASSERT_NE(pair, nullptr);
        pair->SellRate = bid;
        pair->BuyRate = ask;
    }

    TAlertLists lists;
    RecordingAlertWindow window;
    std::shared_ptr<RecordingActivityLog> activityLog = std::make_shared<RecordingActivityLog>();
    std::shared_ptr<SoundLog> sounds = std::make_shared<SoundLog>();
};

} // namespace korvane::test
