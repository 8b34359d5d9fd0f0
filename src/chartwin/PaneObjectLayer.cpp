/*
 * Keeps a pane's drawn objects as cached pictures, so a rate repaints only what it can change.
 * Build takes the group's paint order and splits it at the first object that follows the rates. It
 * paints everything before that point into image_ and cuts the rest into steps. The lines of the
 * longest trade-line run go into tradeLines_, each distinct stroke drawn once. Paint reuses this
 * state while the key, the group's revision and its shown layers are unchanged, then paints the
 * remaining steps and only the kept run's labels that can show; PaintOnce bypasses the pictures
 * and clears valid_.
 */
#include "chartwin/PaneObjectLayer.h"

#include "chart/ObjectGroup.h"
#include "chart/PositionLines.h"
#include "chart/RegrLine.h"
#include "chart/ui/QtCanvas.h"

#include <QPainter>

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <unordered_map>

namespace korvane {

// Any class the TRegrLine cast accepts counts, subclasses included; Build splits the paint order
// at the first object for which this is true.
bool FollowsRates(const TBg& object) {
    return object.Is(TChartObjectKind::LabeledOrtLine) || object.Is(TChartObjectKind::Group) ||
           dynamic_cast<const TRegrLine*>(&object) != nullptr;
}

namespace {

// Subclasses of TPosition miss the typeid test and are still caught by the dynamic_cast; any other
// object gives null.
TPosition* AsTradeLine(TBg* object) {
    // Trade lines by the thousand: their class is told without a cast's walk.
    if (typeid(*object) == typeid(TPosition))
        return static_cast<TPosition*>(object);
    return dynamic_cast<TPosition*>(object);
}

// Collects the group's painted members in the order its own paint visits them, so Build and
// PaintOnce step through exactly what the group would paint.
std::vector<TBg*> PaintOrder(Tgroup& objects) {
    std::vector<TBg*> order;
    order.reserve(objects.Members().size());
    objects.ForEachPainted([&](TBg* m) { order.push_back(m); });
    return order;
}

// PaintPicture clears LayerCheck the same way, so objects painted live and objects painted into a
// picture get the same context.
TPaintContext MemberContext(const TPaintContext& context) {
    TPaintContext member = context;
    member.LayerCheck = 0;
    return member;
}

} // namespace

// Consecutive trade lines share one step, and any other object closes the run and takes a step of
// its own: line, line, text, line gives {line, line}, {text}, {line}. Every step comes out with
// Kept false.
std::vector<TPaneObjectLayer::TStep> TPaneObjectLayer::Steps(std::vector<TBg*>::const_iterator begin,
                                                             std::vector<TBg*>::const_iterator end) {
    std::vector<TStep> steps;
    for (auto m = begin; m != end; ++m) {
        if (TPosition* line = AsTradeLine(*m)) {
            // A run starts at the front or right after an object step; otherwise the line joins
            // the open run.
            if (steps.empty() || steps.back().Object)
                steps.emplace_back();
            steps.back().TradeLines.push_back(line);
        } else {
            steps.push_back({*m, {}, false});
        }
    }
    return steps;
}

void TPaneObjectLayer::PaintStep(const TStep& step, TCanvas& canvas, const TPaintContext& context) {
    if (step.Object) {
        step.Object->Paint(canvas, context);
        return;
    }
    // Labels over the lines of their run: no trade's line crosses another's label.
    for (TPosition* line : step.TradeLines)
        line->PaintLine(canvas, context);
    for (TPosition* line : step.TradeLines)
        line->PaintLabelAndComment(canvas, context);
}

// Clearing valid_ makes the next Paint rebuild, since this pass stacks labels with
// StackDefaultLabels rather than stack_ and does not refresh the pictures.
void TPaneObjectLayer::PaintOnce(Tgroup& objects, TCanvas& canvas, const TPaintContext& context) {
    valid_ = false;
    StackDefaultLabels(objects.MembersOfKind(TChartObjectKind::LabeledOrtLine), canvas);
    const std::vector<TBg*> order = PaintOrder(objects);
    const TPaintContext member = MemberContext(context);
    for (const TStep& step : Steps(order.begin(), order.end()))
        PaintStep(step, canvas, member);
}

void TPaneObjectLayer::Paint(Tgroup& objects, QPainter& painter, TCanvas& canvas,
                             const TPaintContext& context, const TKey& key, TUse use) {
    std::vector<const Tlayer*> layers = objects.PaintedLayers();
    // Any one of these forces a rebuild: an explicit Rebuild, a cleared valid_, a changed key
    // (size, ratio, axes, bars, background), a new group revision or a different list of shown
    // layers.
    if (use == TUse::Rebuild || !valid_ || key != key_ || objects.Revision() != revision_ || layers != layers_)
        Build(objects, canvas, context, key, std::move(layers));
    else
        objects.ApplyDefaultsIfShared(); // as the group's own paint does
    // Labels are placed on every paint, rebuilt or not, before KeptLabels reads stack_.Shown().
    stack_.Place(canvas);
    // The picture of the objects ahead of the first live one goes down first, matching the paint
    // order.
    if (hasKept_)
        Overlay(painter, image_);
    const TPaintContext member = MemberContext(context);
    for (const TStep& step : live_) {
        if (!step.Kept) {
            PaintStep(step, canvas, member);
            continue;
        }
        // The kept run's lines come from the picture, limited to the rows they cover, and only the
        // labels KeptLabels picks are painted over them.
        Overlay(painter, tradeLines_, &tradeLineRows_);
        for (TPosition* line : KeptLabels())
            line->PaintLabelAndComment(canvas, member);
    }
}

// Adds to alwaysLabelled_ the run positions of the lines the stack shows, found by binary search.
// A pair with 0 sorts first among equal addresses, so lower_bound lands on that line's entry if it
// exists. Sorting and unique then give run order without duplicates. Paint calls this only on a
// Kept step, so find_if finds one.
std::vector<TPosition*> TPaneObjectLayer::KeptLabels() const {
    std::vector<size_t> indices = alwaysLabelled_;
    for (const TlabeledOrtLine* line : stack_.Shown())
        if (const auto found = std::lower_bound(keptIndex_.begin(), keptIndex_.end(),
                                                std::pair<const TlabeledOrtLine*, size_t>(line, 0));
            found != keptIndex_.end() && found->first == line)
            indices.push_back(found->second);
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    const auto kept = std::find_if(live_.begin(), live_.end(), [](const TStep& s) { return s.Kept; });
    std::vector<TPosition*> lines;
    lines.reserve(indices.size());
    for (const size_t i : indices)
        lines.push_back(kept->TradeLines[i]);
    return lines;
}

void TPaneObjectLayer::Overlay(QPainter& painter, const QImage& image, const std::vector<TRows>* rows) const {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Row bands index pixel rows only at a pixel ratio of 1; at any other ratio the whole picture
    // is drawn.
    if (rows && image.devicePixelRatio() == 1) {
        // Only the rows painted on: the rest of the picture is clear.
        for (const auto& [top, bottom] : *rows)
            painter.drawImage(QPoint(0, top), image, QRect(0, top, image.width(), bottom - top));
    } else {
        painter.drawImage(0, 0, image);
    }
    painter.restore();
}

namespace {

// Paints onto a transparent picture of the area's size.
template <class PaintAll>
void PaintPicture(QImage& image, const TPaneObjectLayer::TKey& key, const TPaintContext& context,
                  const PaintAll& paint) {
    // The image is reallocated only on a size change; otherwise it is reused and cleared below.
    if (image.size() != key.Size)
        image = QImage(key.Size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.PixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    TPaintContext member = context;
    member.LayerCheck = 0;
    member.Surface = canvas.Surface();
    paint(canvas, member);
}

// The lines in order, each stroke drawn once: thousands of trades share a few rows of pixels,
// and an opaque stroke drawn again later covers its earlier copy whatever lies between, so only
// the last copy is drawn. Gives the rows they cover, in order.
std::vector<TPaneObjectLayer::TRows> PaintLinesOnce(const std::vector<TPosition*>& lines, TCanvas& canvas,
                                                    const TPaintContext& context) {
    // Mixes every field of a stroke with a prime multiplier; the map below needs equal strokes to
    // land on one key.
    struct StrokeHash {
        size_t operator()(const TPosition::TStroke& s) const {
            size_t h = std::hash<int>()(s.Y);
            for (const int part : {s.From, s.To, s.Width, int(s.Color)})
                h = h * 1000003u ^ std::hash<int>()(part);
            return h;
        }
    };
    // First pass records each line's stroke (none when it draws nothing) and, for each distinct
    // stroke, the index of its last copy; the second pass draws a stroke only at that index.
    std::vector<std::optional<TPosition::TStroke>> strokes;
    strokes.reserve(lines.size());
    std::unordered_map<TPosition::TStroke, size_t, StrokeHash> last; // a few hundred at most
    for (TPosition* line : lines) {
        strokes.push_back(line->LineStroke(canvas, context));
        if (strokes.back())
            last[*strokes.back()] = strokes.size() - 1;
    }
    std::vector<TPaneObjectLayer::TRows> rows;
    for (size_t i = 0; i < strokes.size(); ++i)
        if (strokes[i] && last[*strokes[i]] == i) {
            TPosition::DrawStroke(canvas, *strokes[i]);
            // A thin line is its own row; a wide pen's round ends included.
            const int reach = strokes[i]->Width <= 1 ? 0 : strokes[i]->Width / 2 + 1;
            rows.emplace_back(strokes[i]->Y - reach, strokes[i]->Y + reach + 1);
        }
    // Sorted bands that overlap or touch are merged, so [98,103) and [103,104) become [98,104) and
    // Overlay draws each row once.
    std::sort(rows.begin(), rows.end());
    std::vector<TPaneObjectLayer::TRows> merged;
    for (const auto& [top, bottom] : rows)
        if (!merged.empty() && top <= merged.back().second)
            merged.back().second = std::max(merged.back().second, bottom);
        else
            merged.emplace_back(top, bottom);
    return merged;
}

} // namespace

void TPaneObjectLayer::Build(Tgroup& objects, TCanvas& canvas, const TPaintContext& context, const TKey& key,
                             std::vector<const Tlayer*> layers) {
    ++builds_;
    stack_.Collect(objects.MembersOfKind(TChartObjectKind::LabeledOrtLine), canvas);
    keptIndex_.clear();
    alwaysLabelled_.clear();
    const std::vector<TBg*> order = PaintOrder(objects);
    // Everything from the first object that follows the rates onward is painted on each rate,
    // including later objects that do not follow them.
    const auto firstLive = std::find_if(order.begin(), order.end(), [](const TBg* m) { return FollowsRates(*m); });
    live_ = Steps(firstLive, order.end());
    // When the very first object follows the rates, nothing is kept and image_ is emptied.
    hasKept_ = firstLive != order.begin();
    key_ = key;
    revision_ = objects.Revision();
    layers_ = std::move(layers);
    valid_ = true;
    if (hasKept_)
        PaintPicture(image_, key, context, [&](TCanvas& canvas, const TPaintContext& member) {
            for (auto m = order.begin(); m != firstLive; ++m)
                (*m)->Paint(canvas, member);
        });
    else
        image_ = QImage();
    // max_element keeps the first of equal maxima, so of two runs of the same length the earlier
    // one is kept.
    const auto longest = std::max_element(live_.begin(), live_.end(), [](const TStep& a, const TStep& b) {
        return a.TradeLines.size() < b.TradeLines.size();
    });
    // With no live trade lines there is no Kept step, so Paint never overlays tradeLines_.
    if (longest == live_.end() || longest->TradeLines.empty()) {
        tradeLines_ = QImage();
        return;
    }
    longest->Kept = true;
    keptIndex_.reserve(longest->TradeLines.size());
    for (size_t i = 0; i < longest->TradeLines.size(); ++i) {
        TPosition* line = longest->TradeLines[i];
        keptIndex_.emplace_back(line, i);
        // Labels moved from their default place, dragged, or carrying a comment paint on every
        // rate whatever the stacking shows.
        if (!line->Label().DefaultPlace || line->Label().Dragged || line->GetComment())
            alwaysLabelled_.push_back(i);
    }
    std::sort(keptIndex_.begin(), keptIndex_.end());
    PaintPicture(tradeLines_, key, context, [&](TCanvas& canvas, const TPaintContext& member) {
        tradeLineRows_ = PaintLinesOnce(longest->TradeLines, canvas, member);
    });
    // Rows are clamped to the picture: with height 600, [-2,3) becomes [0,3) and [598,603) becomes
    // [598,600).
    for (auto& [top, bottom] : tradeLineRows_) {
        top = std::clamp(top, 0, tradeLines_.height());
        bottom = std::clamp(bottom, top, tradeLines_.height());
    }
}

} // namespace korvane
