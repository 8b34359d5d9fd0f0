#include "chart/AngledFibonachi.h"
#include "chart/CandleItem.h"
#include "chart/FibonachiTools.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/OrtLine.h"
#include "chart/PlainText.h"
#include "chart/PolyLine.h"
#include "chart/VGridDescr.h"
#include "core/Rounding.h"
#include "script/ScriptValue.h"
#include "settings/DrawingGlobals.h"

#include <cmath>
#include <numbers>

namespace korvane {

namespace {

// The slant of a connector to a level: tan of 10 grads.
const double LevelSlant = std::tan(std::numbers::pi / 20);

double PixelDistance(TPoint a, TPoint b) {
    return Distance({double(a.x), double(a.y)}, {double(b.x), double(b.y)});
}

// The foot of the perpendicular from C to the line through P1 and P2.
TFPoint Foot(TPoint c, TPoint p1, TPoint p2) {
    const double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
    if (std::abs(std::abs(double(p1.x)) - std::abs(double(p2.x))) <= ArgEpsilon)
        return {double(p1.x), double(c.y)}; // a vertical line
    if (std::abs(dy) <= ArgEpsilon)
        return {double(c.x), double(p1.y)}; // a horizontal line: the perpendicular is vertical
    const double t = ((c.x - p1.x) * dx + (c.y - p1.y) * dy) / (dx * dx + dy * dy);
    return {p1.x + t * dx, p1.y + t * dy};
}

bool InBox(TFPoint f, TPoint a, TPoint b) {
    return f.x >= std::min(a.x, b.x) - ArgEpsilon && f.x <= std::max(a.x, b.x) + ArgEpsilon &&
           f.y >= std::min(a.y, b.y) - ArgEpsilon && f.y <= std::max(a.y, b.y) + ArgEpsilon;
}

int LabelsAlign(const TBg& object) {
    const IDrawingPropertyProvider* provider = object.Corrector();
    return provider ? provider->IntSetting(ChartIntSlot::LabelsAlign)
                    : ChartObjectPenWidths[ChartIntSlot::LabelsAlign];
}

// The nearest of the segments' connectors; none without segments.
std::optional<TConnectorPoints> NearestOverSegments(const std::array<TPoint, 4>& corners,
                                                    const std::vector<std::pair<TPoint, TPoint>>& segments) {
    std::optional<TConnectorPoints> best;
    double bestDistance = 0;
    for (const auto& [p1, p2] : segments) {
        const TConnectorPoints ends = NearestToSegment(corners, p1, p2);
        if (const double d = PixelDistance(ends.Owner, ends.Frame); !best || d < bestDistance) {
            best = ends;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

TConnectorPoints NearestToSegment(const std::array<TPoint, 4>& corners, TPoint p1, TPoint p2) {
    int best = 0;
    double bestDistance = 0;
    TFPoint bestFoot{};
    for (int i = 0; i < 4; ++i) {
        const TFPoint f = Foot(corners[size_t(i)], p1, p2);
        const double d = Distance({double(corners[size_t(i)].x), double(corners[size_t(i)].y)}, f);
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            bestFoot = f;
        }
    }
    if (InBox(bestFoot, p1, p2))
        return {{int(RoundHalfEven(bestFoot.x)), int(RoundHalfEven(bestFoot.y))}, corners[size_t(best)]};
    TConnectorPoints result{};
    for (int i = 0; i < 4; ++i) {
        const TPoint c = corners[size_t(i)];
        const double d1 = PixelDistance(c, p1), d2 = PixelDistance(c, p2);
        const TPoint end = d1 < d2 ? p1 : p2;
        const double d = std::min(d1, d2);
        if (i == 0 || d < bestDistance) {
            bestDistance = d;
            result = {end, c};
        }
    }
    return result;
}

void TplainText::PaintConnector(TCanvas& canvas, const TPaintContext& context) {
    TBg* owner = CommentOwner();
    TtextPolyGone& frame = Frame();
    const std::array<TPoint, 4> corners{frame.Corner(0), frame.Corner(1), frame.Corner(2), frame.Corner(3)};
    const TRect clip = canvas.ClipRect();
    TConnectorPoints ends;
    if (owner->Kind() == TChartObjectKind::OrtLine) {
        const auto* line = static_cast<const TOrtLine*>(owner);
        if (line->Vertical() || !line->PriceAxis())
            return; // a vertical line has no row to end on
        const int align = LabelsAlign(*this);
        const int row = line->PriceAxis()->ValueToPixel(line->Price);
        const int x = align == 1 ? corners[0].x : corners[1].x;
        const int y = corners[2].y < row ? corners[2].y : corners[0].y;
        const int r = int(RoundHalfEven(LevelSlant * std::abs(y - row)));
        const int end = align == 1 ? std::max(x - r, 0) : std::min(x + r, clip.Right);
        ends = {{end, row}, {x, y}};
    } else if (owner->Kind() == TChartObjectKind::Candle) {
        const auto* candle = static_cast<const TGRcandle*>(owner);
        const std::optional<TGRcandle::TBarValues> bar = candle->GetBarValues();
        if (!bar || !candle->TimeAxis() || !candle->PriceAxis())
            return;
        const int column = candle->TimeAxis()->ValueToPixel(bar->X);
        // On equal distances the high wins, then the low, then open and close.
        std::vector<TPoint> points;
        for (double price : candle->CloseConnected()
                                ? std::vector<double>{bar->Close}
                                : std::vector<double>{bar->High, bar->Low, bar->Open, bar->Close})
            points.push_back({column, candle->PriceAxis()->ValueToPixel(price)});
        double best = -1;
        for (TPoint corner : corners)
            for (TPoint p : points)
                if (const double d = PixelDistance(corner, p); best < 0 || d < best) {
                    best = d;
                    ends = {p, corner};
                }
    } else if (owner->Is(TChartObjectKind::PolyLine)) {
        const auto* line = static_cast<const TPolyLine*>(owner);
        if (!line->TimeAxis() || !line->PriceAxis())
            return;
        ends = NearestToSegment(corners, line->PixelOf(0), line->PixelOf(1));
    } else if (owner->Kind() == TChartObjectKind::AngledFibonacci) {
        const auto* tool = static_cast<const TAngledFibonachi*>(owner);
        std::vector<std::pair<TPoint, TPoint>> segments;
        for (int i = 0; i < TBaseFibonachi::LevelCount; ++i)
            if (tool->IsLevelChecked(i))
                segments.push_back({tool->LevelLine(i).PixelOf(0), tool->LevelLine(i).PixelOf(1)});
        const auto nearest = NearestOverSegments(corners, segments);
        if (!nearest)
            return;
        ends = *nearest;
    } else if (const auto* tool = dynamic_cast<const THorizontalFibonachi*>(owner)) {
        const int startX = TimeAxis()->ValueToPixel(tool->StartX),
                  endX = TimeAxis()->ValueToPixel(tool->EndX);
        const int left = tool->ExtendLeft ? 0 : std::min(startX, endX);
        const int right = tool->ExtendRight ? clip.Right : std::max(startX, endX);
        std::vector<std::pair<TPoint, TPoint>> segments;
        for (int i = 0; i < TBaseFibonachi::LevelCount; ++i)
            if (const auto* level = dynamic_cast<const TOrtLine*>(tool->GetLevelLine(i));
                level && tool->IsLevelChecked(i)) {
                const int row = PriceAxis()->ValueToPixel(level->Price);
                segments.push_back({{left, row}, {right, row}});
            }
        const auto nearest = NearestOverSegments(corners, segments);
        if (!nearest)
            return;
        ends = *nearest;
    } else if (const auto* tool = dynamic_cast<const TVerticalFibonachi*>(owner)) {
        // The level nearest to the left or the right edge of the frame (the right on ties).
        std::array<std::optional<int>, 2> nearest; // level columns nearest to corners 0 and 1
        for (int i = 0; i < TBaseFibonachi::LevelCount; ++i) {
            const auto* level = dynamic_cast<const TOrtLine*>(tool->GetLevelLine(i));
            if (!level || !tool->IsLevelChecked(i))
                continue;
            const int x = TimeAxis()->ValueToPixel(level->Time);
            for (size_t c : {0u, 1u})
                if (!nearest[c] || std::abs(x - corners[c].x) < std::abs(*nearest[c] - corners[c].x))
                    nearest[c] = x;
        }
        if (!nearest[0])
            return;
        const int corner =
            std::abs(*nearest[1] - corners[1].x) <= std::abs(*nearest[0] - corners[0].x) ? 1 : 0;
        const std::optional<int> column = nearest[size_t(corner)];
        const int align = LabelsAlign(*this);
        const int x = corners[size_t(corner)].x;
        const int y = align == 1 ? corners[2].y : corners[0].y;
        const int r = int(RoundHalfEven(LevelSlant * std::abs(x - *column)));
        const int end = align == 1 ? std::min(y + r, clip.Bottom) : std::max(y - r, 0);
        ends = {{*column, end}, {x, y}};
    } else {
        return; // no connector for other owners
    }

    TColor color = Layer() ? Layer()->BlendColor(GetFontColor()) : GetFontColor();
    TPenMode mode = context.Mode;
    if (mode == TPenMode::Erase) {
        mode = TPenMode::Copy;
        color = context.Background;
    } else if (mode == TPenMode::NotXor && color == clWhite) {
        color = clBlack;
    }
    const TPen pen = canvas.Pen();
    canvas.SetPen({color, TPenStyle::Solid, 1, mode});
    canvas.MoveTo(ends.Frame.x, ends.Frame.y);
    canvas.LineTo(ends.Owner.x, ends.Owner.y);
    canvas.SetPen(pen);
}

} // namespace korvane
