#pragma once
#include "core/ActivityLogSink.h"
#include "core/DateTime.h"
#include "market/OrderListModel.h"

#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

class TVarParser;

// What the message handling and the trade requests ask of the windows above them. The
// composition step fills the slots whose subsystem is built; an empty slot means nobody listens.
// Every slot is called on the main thread.
struct TTradingServices {
    // Set by the chart windows' subsystem. The chart-screen container: a tick (side "B" or "S")
    // for the chart views of that instrument and side, and every chart view re-reading its last
    // value after a batch.
    std::function<void(int32_t instrumentId, const std::string& side, TDateTime time, double rate)> ChartTick;
    std::function<void()> RefreshLastValues;
    // Set by the chart windows' subsystem: the window manager redraws the chart windows after a
    // batch.
    std::function<void()> RefreshCharts;
    // The re-quote dialog queues an order the dealer re-quoted (the composition step shows a
    // notice until that dialog exists).
    std::function<void(const IOrderListModelPtr& order)> EnqueueRequote;
    // The activity log file (composition step); empty means the process's activity log.
    std::function<void(const std::string& line)> ActivityFile;
};
TTradingServices& TradingServices();

// The text of a notice: the dictionary's text of `term` (English default `def`) with the
// parser's variables filled in.
std::string NoticeText(const std::string& term, const std::string& def, const TVarParser& vars);
// One Activity Log line with no action, dated with the server clock.
void AddActivityLogLine(MessageKind kind, const std::string& text);
// One line of the activity log file.
void AddActivityFileLine(const std::string& text);
// A received trading event: "Recive" + tab + text in the activity log file.
void AddReceivedActivityLine(const std::string& text);

} // namespace korvane
