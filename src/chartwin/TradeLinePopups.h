#pragma once
#include <QObject>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QMenu;

namespace korvane {

class TBg;
class TGrFrame;

// A line a trade-line popup acts on: its menu text, the line and the model it showed then (a
// line freed since, or rebuilt at that address for another model, no longer counts).
struct TCollectedLine {
    std::string Caption;
    TBg* Line = nullptr;
    const void* Model = nullptr;
};

// The popups of a pane's trade, order, alert and indicator-order lines: a right click on a
// line's label opens that line's own popup; on the line itself, the selector of every line at
// its price (each entry carrying a copy of its line's popup), or the line's own popup when it
// stands alone. Items are shown and enabled by the trade behind the line; a clicked item acts
// on its line only while that line still exists. A child of its pane; main thread.
class TTradeLinePopups : public QObject {
public:
    explicit TTradeLinePopups(TGrFrame& pane);

    // The popup for a right click on `line` (own popup, or selector with `selector`); null when
    // the line has none. Refills the collected lines.
    std::unique_ptr<QMenu> Build(TBg* line, bool selector);
    // Builds and pops the popup up at the chart-area point; true when one opened.
    bool ShowTradeLineMenu(TBg* line, bool selector, int y, int x);
    // The right-click test of the pane: a line's label, then a line under the point.
    bool RightClick(int x, int y);

    const std::vector<TCollectedLine>& Collected() const { return *collected_; }
    bool IsLiveObject(const TCollectedLine& entry) const;
    // The lines whose prices lie within the same-price rows of the line's price, in the pane's
    // order (the line among them).
    std::vector<TCollectedLine> CollectLinesAtPrice(TBg* line) const;
    bool PricesWithinTolerance(double a, double b) const;
    // The popup shown last, while it is open.
    QMenu* ShownPopup() const { return shown_; }

private:
    using TCollected = std::shared_ptr<std::vector<TCollectedLine>>;
    // The own popup of entry `index` into `menu`; false when its line has none.
    bool FillPopup(QMenu& menu, const TCollected& collected, size_t index);

    TGrFrame& pane_;
    TCollected collected_;
    QPointer<QMenu> shown_;
};

// The pane's popups (created by the pane's input router).
TTradeLinePopups* TradeLinePopupsOf(const TGrFrame& pane);

} // namespace korvane
