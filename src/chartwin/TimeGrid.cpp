/*
 * Builds the marks of the time rule and grid from the bars in view. Build narrows the bars to the
 * axis' visible range and marks each calendar boundary between neighbouring bars. It adds a bar
 * label every label step, then bare ticks at the grid step beyond both ends. With no bar in view,
 * BuildFixedStep lays labels at the axis' own grid values. Items are written through Take and Add
 * into a reused vector. VisibleTimeLabels later picks the labels that fit.
 */
#include "chartwin/TimeGrid.h"

#include "chart/GridDescriptor.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace korvane {

namespace {

// For these interval codes Build doubles the label step.
bool CountsByDays(int interval) {
    return interval == 7 || interval == 24 || interval == 31;
}

// Intervals whose times of day are labelled "h:nn"; three minutes joins them.
bool HasTimeOfDay(int interval) {
    switch (interval) {
    case 0:
    case 1:
    case 3:
    case 5:
    case 10:
    case 15:
    case 30:
    case 60:
    case 120:
    case 240:
        return true;
    default:
        return false;
    }
}

// The start of the calendar unit that begins between two neighbouring bars, if one does.
std::optional<TDateTime> CalendarBoundary(int interval, TDateTime from, TDateTime to) {
    const DateTimeParts a = DecodeDateTime(from), b = DecodeDateTime(to);
    // Code 31 breaks at a new year, codes 7 and 24 at a new month, and every other code at a new
    // day. The boundary is the start of the later bar's unit.
    if (interval == 31)
        return a.year != b.year ? std::optional(EncodeDateTime(b.year, 1, 1)) : std::nullopt;
    if (interval == 7 || interval == 24)
        return a.year != b.year || a.month != b.month ? std::optional(EncodeDateTime(b.year, b.month, 1))
                                                      : std::nullopt;
    return a.year != b.year || a.month != b.month || a.day != b.day
               ? std::optional(EncodeDateTime(b.year, b.month, b.day))
               : std::nullopt;
}

// Ticks beyond the bars stop here even on a broken scale.
constexpr int MaxOuterTicks = 4096;

} // namespace

TTimeLabel FormatTimeLabel(int interval, TDateTime time) {
    const DateTimeParts p = DecodeDateTime(time);
    const bool newYear = p.month == 1 && p.day == 1;
    if (interval == 7 || interval == 24) {
        if (p.day == 1)
            return {FormatDateTime(newYear ? "yyyy" : "mmm", time), true};
        return {FormatDateTime("mmm.dd", time), false};
    }
    if (interval == 31)
        return newYear ? TTimeLabel{FormatDateTime("yyyy", time), true}
                       : TTimeLabel{FormatDateTime("mmm", time), false};
    // Codes outside those and the time-of-day list get no text, so their marks are bare ticks.
    if (!HasTimeOfDay(interval))
        return {};
    if (p.hour != 0 || p.minute != 0)
        return {FormatDateTime("h:nn", time), false};
    // A midnight mark is major. Codes 0 and 1 show the day even on the first of January; the
    // others show the year there and the day otherwise.
    if (interval == 0 || interval == 1 || !newYear)
        return {FormatDateTime("mmm.dd", time), true};
    return {FormatDateTime("yyyy", time), true};
}

TTimeGridItem& TTimeGrid::Take() {
    // An item past those in use is reused with its old fields, and Add overwrites each of them.
    if (count_ == items_.size())
        items_.emplace_back();
    return items_[count_++];
}

bool TTimeGrid::Add(const TTimeGridFrame& frame, TDateTime time, double position, const TTimeLabel& label) {
    int x = 0;
    try {
        x = frame.Axis->ValueToPixel(position) + frame.AreaLeft;
    } catch (const EscaleException&) {
        return false; // no pixel for it at this scale: the mark is left out
    }
    TTimeGridItem& item = Take();
    item.Time = time;
    item.Major = label.Major;
    item.RuleX = x;
    item.X = frame.ToChartScreen ? frame.ToChartScreen(x) : x;
    item.Position = position;
    item.Text = label.Text;
    return true;
}

void TTimeGrid::Build(const TTimeGridFrame& frame, std::span<const TTimeGridBar> bars) {
    count_ = 0;
    if (!frame.Axis || !frame.Axis->RangeSet())
        return;
    const TGridDescriptor& axis = *frame.Axis;
    const double left = axis.Origin(), right = left + axis.Span();
    const auto byPosition = [](double value, const TTimeGridBar& bar) { return value < bar.Position; };
    // Both searches take the first bar past the value. A bar exactly at the left edge is left out
    // and one at the right edge is kept: positions 0 to 3 with edges 1 and 2 give only the bar at
    // 2.
    const auto begin = std::upper_bound(bars.begin(), bars.end(), left, byPosition);
    const auto end = std::upper_bound(begin, bars.end(), right, byPosition);
    const std::span<const TTimeGridBar> inView(begin, end);
    if (inView.empty()) {
        BuildFixedStep(frame);
        return;
    }
    // Every bar is counted with the first bar's duration.
    const double barLength = inView.front().Duration;
    const double labelStep = axis.GridStep() * (CountsByDays(frame.Interval) ? 2 : 1);
    double sum = 0;
    bool first = true;
    for (size_t i = 0; i < inView.size(); ++i) {
        const TTimeGridBar& bar = inView[i];
        bool boundaryAdded = false;
        if (i + 1 < inView.size()) {
            const TTimeGridBar& next = inView[i + 1];
            if (const auto g = CalendarBoundary(frame.Interval, bar.Time, next.Time)) {
                // Placed between the bars by time, so a gap in the data keeps the date right.
                const double span = next.Time - bar.Time;
                // Example: bars at positions 10 and 11 with times 0 and 4 and a boundary at 3 give
                // 11 - 1 * 1 / 4 = 10.75. Equal times put the boundary on the next bar instead of
                // dividing by zero.
                const double p =
                    span == 0 ? next.Position
                              : next.Position - (next.Position - bar.Position) * (next.Time - *g) / span;
                boundaryAdded = Add(frame, *g, p, FormatTimeLabel(frame.Interval, *g));
                sum = 0;
            }
        }
        // Example: duration 1 and step 3 label bars 0, 3, 6 and so on, and the first bar always.
        sum += barLength;
        // The tolerance keeps a sum of many short bars from missing the step by a rounding error.
        if (sum >= labelStep * (1 - 1e-9) || first) {
            // After a boundary its label stands for the bar's own.
            if (!boundaryAdded)
                Add(frame, bar.Time, bar.Position, FormatTimeLabel(frame.Interval, bar.Time));
            first = false;
            sum = 0;
        }
    }
    AddOuterTicks(frame, inView.front(), inView.back());
}

void TTimeGrid::AddOuterTicks(const TTimeGridFrame& frame, const TTimeGridBar& first,
                              const TTimeGridBar& last) {
    const double step = frame.Axis->GridStep();
    // A zero, negative or non-finite step would never move away from the bars.
    if (!(step > 0) || !std::isfinite(step))
        return;
    const auto pixelOf = [&](double position, int& x) {
        try {
            x = frame.Axis->ValueToPixel(position) + frame.AreaLeft;
            return true;
        } catch (const EscaleException&) {
            return false;
        }
    };
    // Left of the first bar, nearest first; moved to the front afterwards to keep the order.
    const size_t barItems = count_;
    int x = 0;
    for (int k = 0; k < MaxOuterTicks; ++k) {
        const double q = first.Position - (k + 1) * step;
        // Ticks stop at the first one without a pixel, or at or left of the area's left edge.
        if (!pixelOf(q, x) || x <= frame.AreaLeft)
            break;
        Add(frame, first.Time - (k + 1) * step, q, {});
    }
    // Example: bar items B1 B2 and left ticks L1 L2 (nearest first) become B1 B2 L2 L1, then L2 L1
    // B1 B2.
    std::reverse(items_.begin() + static_cast<std::ptrdiff_t>(barItems),
                 items_.begin() + static_cast<std::ptrdiff_t>(count_));
    std::rotate(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(barItems),
                items_.begin() + static_cast<std::ptrdiff_t>(count_));
    for (int k = 0; k < MaxOuterTicks; ++k) {
        const double q = last.Position + (k + 1) * step;
        if (!pixelOf(q, x) || x >= frame.AreaRight)
            break;
        Add(frame, last.Time + (k + 1) * step, q, {});
    }
}

void TTimeGrid::BuildFixedStep(const TTimeGridFrame& frame) {
    count_ = 0;
    if (!frame.Axis || !frame.Axis->RangeSet())
        return;
    TGridDescriptor& axis = *frame.Axis;
    axis.ClearGridLines();
    const double step = axis.GridStep();
    if (!(step > 0) || !std::isfinite(step))
        return;
    double position = axis.FirstGridValue();
    for (int k = 0; k < MaxOuterTicks; ++k, position += step) {
        // A position without a pixel, or at or past the right edge, ends the grid.
        int x = 0;
        try {
            x = axis.ValueToPixel(position) + frame.AreaLeft;
        } catch (const EscaleException&) {
            return;
        }
        if (x >= frame.AreaRight)
            return;
        const TDateTime time = frame.TimeAt ? frame.TimeAt(position) : position;
        Add(frame, time, position, FormatTimeLabel(frame.Interval, time));
    }
}

std::vector<int> VisibleTimeLabels(std::span<const TTimeGridItem> items,
                                   const std::function<int(int)>& widthOf) {
    struct Label {
        int index, x, half;
        bool major;
    };
    std::vector<Label> labels;
    const size_t looked = std::min<size_t>(items.size(), 999);
    for (size_t i = 0; i < looked; ++i)
        if (!items[i].Text.empty())
            labels.push_back(
                {int(i), items[i].RuleX, int(RoundHalfEven(widthOf(int(i)) / 2.0)), items[i].Major});
    // Two labels clear when the later one's left edge lies at least 2 pixels past the earlier
    // one's right edge. With half 5, x 10 and 22 clear (15 < 16), but x 10 and 21 do not.
    const auto clears = [](const Label& a, const Label& b) { return a.x + a.half < b.x - b.half - 1; };

    std::vector<int> shown;
    size_t c = 0;
    while (c < labels.size()) {
        const Label& current = labels[c];
        size_t j = c + 1;
        // A major label is shown, and every following label it overlaps is passed over.
        if (current.major) {
            shown.push_back(current.index);
            while (j < labels.size() && !clears(current, labels[j]))
                ++j;
            c = j;
            continue;
        }
        bool found = false;
        // A minor label is shown only if some label clears it before an overlapping major one is
        // met. The walk then goes on from that label; otherwise the minor label is dropped and the
        // next is tried.
        for (; j < labels.size(); ++j) {
            if (clears(current, labels[j])) {
                found = true;
                break;
            }
            if (labels[j].major)
                break;
        }
        if (found) {
            shown.push_back(current.index);
            c = j;
        } else {
            ++c;
        }
    }
    return shown;
}

} // namespace korvane
