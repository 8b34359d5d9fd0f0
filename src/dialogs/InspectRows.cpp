/*
 * Turns the data items under a chart pointer into label and value rows for the data window. Each
 * item is sorted by dynamic_cast into a point-and-figure column, a Renko brick, a candle or an
 * indicator row, and any other item adds nothing. InspectSignature encodes the same four kinds as
 * letters. InspectRowCount estimates a row total from the same casts and caps it at MaxRows.
 */
#include "dialogs/InspectRows.h"

#include "chart/SignalHolder.h"
#include "core/DateTime.h"
#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "script/DataContainers.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr int MaxRows = 20;
// The TInspectFormat::ChartType value that adds the Heikin-Ashi values to a candle.
constexpr int HeikinAshi = 7;
constexpr TColor White = 0xFFFFFF;

// Null when the row's Holder is null or is not a TSignalHolder; such rows add no rows and count no
// outputs.
const TSignalHolder* InstanceOf(const TSignalData& row) {
    return dynamic_cast<const TSignalHolder*>(row.Holder);
}

void AddIndicatorRows(const TSignalData& row, const TInspectFormat& format, std::vector<TInspectRow>& rows) {
    const TSignalHolder* instance = InstanceOf(row);
    if (!instance)
        return;
    // A non-empty InspectAlias replaces ShortName as the label's first word, so an alias "MACD"
    // and an output "Signal" give the label "MACD Signal".
    const std::string name = instance->InspectAlias.empty() ? instance->ShortName : instance->InspectAlias;
    // Without OutputDigits, indicator values use the chart's price decimals.
    const int digits = format.OutputDigits.value_or(format.Decimals);
    for (int i = 0; i < instance->GetOutputCount(); ++i) {
        const TsignalPointDescriptor& output = instance->GetOutput(i);
        if (output.HideInInspect)
            continue;
        const auto at = static_cast<size_t>(i);
        // A value counts as defined only when both Values and UndefinedFlags reach the output
        // index and its flag is clear; a shorter vector shows "N/A" for that output.
        const bool defined =
            at < row.Values.size() && at < row.UndefinedFlags.size() && !row.UndefinedFlags[at];
        TInspectRow r{name + " " + output.DisplayName,
                      defined ? FormatFixed(row.Values[at], 15, digits) : "N/A", std::nullopt};
        // An output coloured White keeps Color empty, so its row uses the list's own text colour.
        if (format.Colored && output.Color != White)
            r.Color = output.Color;
        rows.push_back(std::move(r));
    }
}

} // namespace

std::string InspectSignature(const std::vector<const TData*>& items) {
    std::string signature;
    for (const TData* item : items) {
        // The first matching cast decides the letter. An item of none of the four kinds adds no
        // letter, so the signature can be shorter than the list.
        if (dynamic_cast<const TBoxX0Column*>(item))
            signature += 'A';
        else if (dynamic_cast<const TRenko*>(item))
            signature += 'B';
        else if (dynamic_cast<const Tcandle*>(item))
            signature += 'C';
        else if (dynamic_cast<const TSignalData*>(item))
            signature += 'D';
    }
    return signature;
}

std::vector<TInspectRow> BuildInspectRows(const std::vector<const TData*>& items,
                                          const TInspectFormat& format) {
    std::vector<TInspectRow> rows;
    // An empty list gives no rows at all, not even the header row.
    if (items.empty())
        return rows;
    const auto when = [&](TDateTime t) { return FormatDateTime(format.DateTimeFormat, t); };
    const auto price = [&](double v) { return FormatFixed(v, 15, format.Decimals); };
    const std::string date = TranslateById(226, "Date");
    // The header row comes from the first item only. A column gives "X" when rising and "0"
    // otherwise, with an empty value. A brick gets no header because each brick writes its own
    // date row. Any other item gives the first item's date.
    if (const auto* column = dynamic_cast<const TBoxX0Column*>(items.front()))
        rows.push_back({column->Rising ? "X" : "0", "", std::nullopt});
    else if (!dynamic_cast<const TRenko*>(items.front()))
        rows.push_back({date + " ", when(items.front()->Time), std::nullopt});
    for (const TData* item : items) {
        if (const auto* column = dynamic_cast<const TBoxX0Column*>(item)) {
            // Each box of a column becomes a row with its time as the label and its price as the
            // value.
            for (const TBoxDetail& box : column->Boxes)
                rows.push_back({when(box.Time), price(box.Price), std::nullopt});
        } else if (const auto* brick = dynamic_cast<const TRenko*>(item)) {
            rows.push_back({date + " ", when(brick->Time), std::nullopt});
            rows.push_back({TranslateById(229, "high"), price(brick->High), std::nullopt});
            rows.push_back({TranslateById(230, "low"), price(brick->Low), std::nullopt});
            rows.push_back({TranslateById(10265, "Number"), std::to_string(brick->Index), std::nullopt});
        } else if (const auto* candle = dynamic_cast<const Tcandle*>(item)) {
            // Candle labels take a trailing space, like the date row.
            const auto field = [&](int term, const char* label, double v) {
                rows.push_back({TranslateById(term, label) + " ", price(v), std::nullopt});
            };
            field(227, "open", candle->Open);
            field(229, "high", candle->High);
            field(230, "low", candle->Low);
            field(228, "close", candle->Close);
            // Heikin-Ashi adds four rows; the high, low and close are computed by the candle.
            if (format.ChartType == HeikinAshi) {
                field(233, "haOpen", candle->HAOpen);
                field(235, "haHigh", candle->HAHigh());
                field(236, "haLow", candle->HALow());
                field(234, "haClose", candle->HAClose());
            }
            // Volume is cast to long long, so any fractional part is dropped.
            rows.push_back({TranslateById(231, "volume") + " ",
                            std::to_string(static_cast<long long>(candle->Volume)), std::nullopt});
        } else if (const auto* row = dynamic_cast<const TSignalData*>(item)) {
            AddIndicatorRows(*row, format, rows);
        }
    }
    return rows;
}

int InspectRowCount(const std::vector<const TData*>& items, int chartType) {
    // Starts at 1 for the header row.
    int rows = 1;
    for (const TData* item : items) {
        if (const auto* column = dynamic_cast<const TBoxX0Column*>(item))
            rows += column->DetailCount();
        else if (dynamic_cast<const TRenko*>(item))
            rows += 3;
        else if (dynamic_cast<const Tcandle*>(item))
            rows += chartType == HeikinAshi ? 9 : 5;
        else if (const auto* row = dynamic_cast<const TSignalData*>(item))
            rows += InstanceOf(*row) ? InstanceOf(*row)->GetOutputCount() : 0;
    }
    // For example, three candles on Heikin-Ashi give 1 + 3 × 9 = 28 rows, which are capped to 20.
    return std::min(rows, MaxRows);
}

} // namespace korvane
