/*
 * Turns a trading-system instance's output view into rows for the events view. SetSource stores
 * the view, the output names and the time format, then Recount snapshots the bar count and the
 * indices of event bars, newest first. Count, Bar and the text methods read that snapshot, so
 * Recount must run again after the view changes; Bar returns null once the view has fewer bars
 * than the snapshot.
 */
#include "alerts/TradingSystemEvents.h"

#include "chart/CandleView.h"
#include "core/DateTime.h"
#include "script/DataContainers.h"

namespace korvane {

namespace {

bool OutputHasEvent(const TSignalData& bar, size_t output) {
    // An output counts as empty only when its flag exists and is set; a missing flag means not
    // empty.
    const bool empty = output < bar.UndefinedFlags.size() && bar.UndefinedFlags[output];
    return output < bar.Values.size() && bar.Values[output] != 0 && !empty;
}

} // namespace

const char* TTradingSystemEventRows::TimeFormat(int32_t intervalCode) {
    return intervalCode == 0 ? "yyyy.mm.dd hh:nn:ss" : "yyyy.mm.dd hh:nn";
}

bool TTradingSystemEventRows::HasEvent(const TSignalData& bar) {
    for (size_t i = 0; i < bar.Values.size(); ++i)
        if (OutputHasEvent(bar, i))
            return true;
    return false;
}

void TTradingSystemEventRows::SetSource(const TBaseGraphicsView* view, std::vector<std::string> outputNames,
                                        int32_t intervalCode) {
    view_ = view;
    outputNames_ = std::move(outputNames);
    format_ = TimeFormat(intervalCode);
    Recount();
}

int TTradingSystemEventRows::Recount() {
    barCount_ = view_ ? view_->CandleCount() : 0;
    eventBars_.clear();
    // Walks from the last bar down so eventBars_ holds the newest first; bars that are not signal
    // data are skipped.
    for (int i = barCount_ - 1; i >= 0; --i)
        if (const auto* bar = dynamic_cast<const TSignalData*>(view_->GetCandle(i)); bar && HasEvent(*bar))
            eventBars_.push_back(i);
    return Count();
}

int TTradingSystemEventRows::Count() const {
    return showEmpty_ ? barCount_ : static_cast<int>(eventBars_.size());
}

const TSignalData* TTradingSystemEventRows::Bar(int row) const {
    if (row < 0 || row >= Count() || !view_ || barCount_ > view_->CandleCount())
        return nullptr;
    // With every bar shown, row 0 is the last bar: with 5 bars, row 1 maps to index 3.
    const int index = showEmpty_ ? barCount_ - 1 - row : eventBars_[static_cast<size_t>(row)];
    return dynamic_cast<const TSignalData*>(view_->GetCandle(index));
}

std::string TTradingSystemEventRows::TimeText(int row) const {
    const TSignalData* bar = Bar(row);
    return bar ? FormatDateTime(format_, bar->Time) : std::string();
}

std::string TTradingSystemEventRows::ResultText(int row) const {
    const TSignalData* bar = Bar(row);
    std::string text;
    for (size_t i = 0; bar && i < outputNames_.size(); ++i)
        if (OutputHasEvent(*bar, i))
            text += (text.empty() ? "" : ", ") + outputNames_[i];
    return text;
}

} // namespace korvane
