#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korvane {

// Arithmetic of the quotes spreadsheet, free of widgets: the grid always fills its frame, so
// row heights, column widths and the header height follow the frame's size. Pure functions
// and small value types; any thread.

// One column's share of the grid width in each of the four layouts (spread shown or hidden,
// one-click mode on or off).
struct TWidthListItem {
    std::string ColumnName;                // the column's field name
    double WidthRatio = 0;                 // spread shown, one-click off
    double WidthRatio1CO = 0;              // spread shown, one-click on
    double WidthRatioWithoutSpread = 0;    // spread hidden, one-click off
    double WidthRatioWithoutSpread1CO = 0; // spread hidden, one-click on

    double& Share(bool showSpread, bool oneClick);
    double Share(bool showSpread, bool oneClick) const;
};

// The share table a saved but empty width list is filled with.
std::vector<TWidthListItem> DefaultWidthItems();
// The share of a column that has no width item.
double FixedWidthShare(bool showSpread, bool oneClick);

// Rows and header of a tree `treeHeight` pixels high showing `rows` rows.
struct TRowFit {
    int RowHeight = 0;
    int HeaderHeight = 0;
    int Extra = 0; // rows below this index are one pixel taller
    int HeightOf(int row) const { return row < Extra ? RowHeight + 1 : RowHeight; }
};
TRowFit FitRows(int treeHeight, int rows);

// One column of the grid as the width fitting sees it.
struct TFitColumn {
    std::string FieldName;
    bool Visible = true;
};
// Widths that fill `treeWidth`: every column takes its share (its width item's, else the
// fixed share), then column 0 takes up what is left over the visible columns.
std::vector<int> FitColumnWidths(int treeWidth, const std::vector<TFitColumn>& columns,
                                 const std::vector<TWidthListItem>& items, bool showSpread, bool oneClick);
// "Default column widths" for the five columns in column order.
std::vector<int> DefaultColumnWidths(int treeWidth, bool oneClick);

// The spread in points: both rate texts without their decimal separators, read as whole
// numbers, ask minus bid ("1.2846" and "1.2843" give "3"); empty when either is unreadable.
std::string SpreadText(const std::string& askText, const std::string& bidText);

// The newest quote time "yyyymmddhhnnsszzz" shown as "yyyy mm/dd hh:nn" and as "hh:nn";
// characters that are not there are left out.
std::string LongTimeText(const std::string& timeText);
std::string ShortTimeText(const std::string& timeText);

// The rate text split for painting: all but its last two characters, and those two.
struct TRateParts {
    std::string Head;
    std::string Tail;
};
TRateParts SplitRate(const std::string& rateText);

// The one-click click delay: a second click on the same rate cell of a ticked instrument
// within ClickDelayMs is refused and restarts the delay, so a stream of clicks keeps the
// cell locked. Ticks are millisecond counters compared as unsigned 32-bit differences.
class TOneClickDelay {
public:
    static constexpr uint32_t ClickDelayMs = 2000;
    // True when the click is refused (only the tick moves on); otherwise the click becomes
    // the last one. `guarded` is true for a rate cell of a ticked instrument while the
    // one-click mode is on.
    bool Refuse(int row, int column, uint32_t now, bool guarded);
    bool IsLocked(int row, int column, uint32_t now) const;
    int LastRow() const { return lastRow_; }
    int LastColumn() const { return lastColumn_; }
    void Forget() { lastRow_ = lastColumn_ = -1; }

private:
    int lastRow_ = -1;
    int lastColumn_ = -1;
    uint32_t lastTick_ = 0;
};

// One line of the clipboard copy.
struct TCopyRow {
    std::string Ccy1, Ccy2, Bid, Ask;
};
// Heading (quotes TAB bid TAB ask CR LF), then per row "C1/C2 TAB bid TAB ask TAB CR LF".
std::string SpreadsheetCopyText(const std::string& quotesCaption, const std::string& bidCaption,
                                const std::string& askCaption, const std::vector<TCopyRow>& rows);

} // namespace korvane

namespace korvane {

// The one-click switch's caption in a bar `panelWidth` wide beside an ON/OFF label
// `labelWidth` wide: the full caption when it fits, else the caption cut with "..." (never cut
// to exactly four characters), down to a bare "...". `measure` gives a text's width.
struct TSwitchCaptionFit {
    std::string Text;
    int SwitchWidth = 0;
    int LabelLeft = 0; // relative to the switch's left
};
TSwitchCaptionFit FitSwitchCaption(const std::string& caption, int panelWidth, int labelWidth,
                                   const std::function<int(const std::string&)>& measure);

} // namespace korvane
