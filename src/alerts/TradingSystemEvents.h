#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

class TBaseGraphicsView;
class TSignalData;

// The bars of a trading-system instance's output view as the events view lists them: newest
// first, either every bar or only those where an output produced an event (a value other than 0
// that is not marked empty). The view is borrowed; Recount after it changes. Main thread.
class TTradingSystemEventRows {
public:
    // Ticks (interval code 0) show seconds, every other interval minutes.
    static const char* TimeFormat(int32_t intervalCode);
    static bool HasEvent(const TSignalData& bar);

    // The view, the instance's output names in output order and the interval; Recount follows.
    void SetSource(const TBaseGraphicsView* view, std::vector<std::string> outputNames, int32_t intervalCode);
    void SetShowEmpty(bool on) { showEmpty_ = on; }
    bool ShowEmpty() const { return showEmpty_; }
    // Reads the view again; answers the row count.
    int Recount();
    int Count() const;

    // Row i's time text and the names of the outputs with an event, joined by ", "; empty texts
    // for a row past the end.
    std::string TimeText(int row) const;
    std::string ResultText(int row) const;

private:
    const TSignalData* Bar(int row) const;

    const TBaseGraphicsView* view_ = nullptr;
    std::vector<std::string> outputNames_;
    const char* format_ = "yyyy.mm.dd hh:nn";
    bool showEmpty_ = false;
    int barCount_ = 0;
    std::vector<int> eventBars_; // indices of the bars with an event, newest first
};

} // namespace korvane
