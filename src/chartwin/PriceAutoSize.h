#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvane {

class TGraphicsSet;
class TGridDescriptor;
class TGrScrollBar;

// The program-wide switch "apply auto zoom to all": a pane that toggles its autosize then
// fits every one of its pane models, not only its first. Main thread.
bool ApplyAutoZoomToAllCharts();
void SetApplyAutoZoomToAllCharts(bool on);

// The moments at which the fixed 1:1 scale hears of an autosize switch.
enum class TAutoSizeStage { BeforeOn, AfterOn, BeforeOff, AfterOff };

// A pane as its autosize switch sees it: its pane models (the first is its own) and what the
// pane does around the switch. Unset callbacks are skipped.
struct TAutoSizePane {
    std::span<TGraphicsSet* const> Sets;
    bool TradingSystemPane = false; // never leaves autosize
    bool PricePane = false;         // the chart body's auto-zoom button follows it
    std::function<void()> Relayout;
    std::function<void()> Repaint; // a full repaint
    std::function<void(bool shown)> ShowPriceScrollBar;
    std::function<void(TAutoSizeStage)> OneToOne;
    std::function<void(bool pressed)> ShowAutoZoomButton;
    // After every toggle: the body re-decides its vertical scroll bars, the pane reports a change.
    std::function<void()> Toggled;
};

// Switches the pane's price axis between fitting the data and a scale the user keeps (with
// its vertical scroll bar shown at the top). Returns whether it fits the data afterwards.
bool ToggleAutoSize(const TAutoSizePane& pane);
// The two switches without toggling, for the zoom and 1:1 commands.
void AutoSizeOn(const TAutoSizePane& pane);
void AutoSizeOff(const TAutoSizePane& pane);
// Every pane model's price axis has a range.
bool AxesReady(std::span<TGraphicsSet* const> sets);

// One edge label of a pane: shown when objects lie beyond that edge, with the price (above,
// below) or time-axis value (before) of the farthest one.
struct TOffRangeLabel {
    bool Visible = false;
    double Value = 0;
    std::string Text; // prices only: the value with the instrument's decimals and a blank
};
struct TOffRangeLabels {
    TOffRangeLabel Above, Below, Before;
};

// The edges of the visible area a pane's labels are measured against, and the high/low
// records of a price pane, which count as objects.
struct TOffRangeView {
    double TopPrice = 0, BottomPrice = 0; // at the top pixel row and the clip rectangle's bottom row
    double LeftTime = 0;                  // time-axis value at the clip rectangle's left edge
    std::optional<double> RecordsHigh, RecordsLow;
    int Decimals = 4;
    bool operator==(const TOffRangeView&) const = default;
};

// The labels for the trade lines of the pane models (tradeLines) or for their other objects.
TOffRangeLabels ComputeOffRangeLabels(std::span<TGraphicsSet* const> sets, bool tradeLines,
                                      const TOffRangeView& view);

// The labels for the trade lines (tradeLines) or the other objects, kept from one paint to the
// next while those objects stand: the pane's object picture was not built again
// (`objectBuilds`), no group gained or lost members and the view is the same. Trade, order and
// alert lines change only along with the picture. A pane that holds other objects following
// the rates (regression lines, groups) works their labels out each time. A rate on thousands of
// drawings or trade lines then walks none of them.
class TDrawnOffRangeLabels {
public:
    explicit TDrawnOffRangeLabels(bool tradeLines) : tradeLines_(tradeLines) {}
    const TOffRangeLabels& Labels(std::span<TGraphicsSet* const> sets, const TOffRangeView& view, int objectBuilds);

private:
    bool tradeLines_;
    bool valid_ = false;
    int builds_ = 0;
    std::vector<uint64_t> revisions_;
    TOffRangeView view_;
    TOffRangeLabels labels_;
};

// A click on an above or below label: the price axis of the pane model extends so that the
// label's price comes into view and its scroll bar parks at that end. False (nothing changed)
// when the scale would not be sane.
bool ExtendPriceAxisTo(TGraphicsSet& set, double labelPrice, bool below);
// A click on a before label: the time axis scrolls back one bar position at a time (its change
// event detached) until the time-axis value is in view or the bar is at 0.
void ScrollTimeAxisBackTo(TGridDescriptor& axis, double value);

} // namespace korvane
