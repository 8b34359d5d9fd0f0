#include "grids/SpreadSheetLayout.h"

#include "core/NumberText.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace korvane {

double& TWidthListItem::Share(bool showSpread, bool oneClick) {
    if (showSpread)
        return oneClick ? WidthRatio1CO : WidthRatio;
    return oneClick ? WidthRatioWithoutSpread1CO : WidthRatioWithoutSpread;
}

double TWidthListItem::Share(bool showSpread, bool oneClick) const {
    return const_cast<TWidthListItem*>(this)->Share(showSpread, oneClick);
}

std::vector<TWidthListItem> DefaultWidthItems() {
    return {
        {"Instr", 0.29, 0.26, 0.34, 0.29}, {"BID", 0.24, 0.22, 0.33, 0.27}, {"ASK", 0.24, 0.22, 0.33, 0.27},
        {"Checkers", 0, 0.14, 0, 0.13},    {"Spread", 0.23, 0.16, 0, 0.04},
    };
}

double FixedWidthShare(bool showSpread, bool oneClick) {
    if (showSpread)
        return oneClick ? 0.2 : 0.25;
    return oneClick ? 0.25 : 0.33;
}

TRowFit FitRows(int treeHeight, int rows) {
    TRowFit fit;
    if (rows <= 0)
        return fit;
    fit.RowHeight = static_cast<int>(std::trunc((treeHeight - 3) / (rows + 1.2)));
    fit.HeaderHeight = static_cast<int>(std::trunc(fit.RowHeight * 1.2));
    fit.Extra = std::max(treeHeight - fit.HeaderHeight - fit.RowHeight * rows - 3, 0);
    return fit;
}

std::vector<int> FitColumnWidths(int treeWidth, const std::vector<TFitColumn>& columns,
                                 const std::vector<TWidthListItem>& items, bool showSpread, bool oneClick) {
    std::vector<int> widths;
    int visibleSum = 0;
    for (const TFitColumn& column : columns) {
        double share = FixedWidthShare(showSpread, oneClick);
        auto item = std::find_if(items.begin(), items.end(),
                                 [&](const TWidthListItem& i) { return i.ColumnName == column.FieldName; });
        if (item != items.end())
            share = item->Share(showSpread, oneClick);
        widths.push_back(static_cast<int>(RoundHalfEven(treeWidth * share)));
        if (column.Visible)
            visibleSum += widths.back();
    }
    if (!widths.empty())
        widths[0] += treeWidth - visibleSum - static_cast<int>(columns.size()) + 1;
    return widths;
}

std::vector<int> DefaultColumnWidths(int treeWidth, bool oneClick) {
    if (!oneClick)
        return std::vector<int>(5, (treeWidth - 3) / 4);
    const int first = static_cast<int>(RoundHalfEven(treeWidth / 100.0 * 22));
    return {first, first, first, treeWidth - 4 * first - 4, first};
}

namespace {
bool RateAsWhole(const std::string& text, int64_t& value) {
    std::string digits;
    for (char c : text)
        if (c != '.' && c != ',')
            digits += c;
    return TryParseInt(digits, value);
}
} // namespace

std::string SpreadText(const std::string& askText, const std::string& bidText) {
    int64_t ask = 0;
    int64_t bid = 0;
    if (!RateAsWhole(askText, ask) || !RateAsWhole(bidText, bid))
        return {};
    return std::to_string(ask - bid);
}

namespace {
// Characters [from, from + count) of the text, positions counted from 1.
std::string Part(const std::string& text, size_t from, size_t count) {
    return from - 1 < text.size() ? text.substr(from - 1, count) : std::string();
}
} // namespace

std::string LongTimeText(const std::string& t) {
    return Part(t, 1, 4) + " " + Part(t, 5, 2) + "/" + Part(t, 7, 2) + " " + ShortTimeText(t);
}

std::string ShortTimeText(const std::string& t) {
    return Part(t, 9, 2) + ":" + Part(t, 11, 2);
}

TRateParts SplitRate(const std::string& rateText) {
    if (rateText.size() <= 2)
        return {{}, rateText};
    return {rateText.substr(0, rateText.size() - 2), rateText.substr(rateText.size() - 2)};
}

bool TOneClickDelay::Refuse(int row, int column, uint32_t now, bool guarded) {
    if (guarded && IsLocked(row, column, now)) {
        lastTick_ = now;
        return true;
    }
    lastRow_ = row;
    lastColumn_ = column;
    lastTick_ = now;
    return false;
}

bool TOneClickDelay::IsLocked(int row, int column, uint32_t now) const {
    return row == lastRow_ && column == lastColumn_ && row >= 0 && uint32_t(now - lastTick_) < ClickDelayMs;
}

std::string SpreadsheetCopyText(const std::string& quotesCaption, const std::string& bidCaption,
                                const std::string& askCaption, const std::vector<TCopyRow>& rows) {
    std::string text = quotesCaption + "\t" + bidCaption + "\t" + askCaption + "\r\n";
    for (const TCopyRow& row : rows)
        text += row.Ccy1 + "/" + row.Ccy2 + "\t" + row.Bid + "\t" + row.Ask + "\t\r\n";
    return text;
}

} // namespace korvane

namespace korvane {

TSwitchCaptionFit FitSwitchCaption(const std::string& caption, int panelWidth, int labelWidth,
                                   const std::function<int(const std::string&)>& measure) {
    TSwitchCaptionFit fit;
    const int full = measure(caption);
    if (panelWidth < full + labelWidth + 45) {
        fit.SwitchWidth = panelWidth - labelWidth - 30;
        int n = static_cast<int>(caption.size()) - 3;
        auto cut = [&] {
            return n > 0 ? caption.substr(0, static_cast<size_t>(n)) + "..." : std::string("...");
        };
        fit.Text = cut();
        while (n > 0 && (measure(fit.Text) > fit.SwitchWidth - 20 || n == 4)) {
            --n;
            fit.Text = cut();
        }
    } else {
        fit.Text = caption;
        fit.SwitchWidth = full + 20;
    }
    fit.LabelLeft = fit.SwitchWidth + 10;
    return fit;
}

} // namespace korvane
