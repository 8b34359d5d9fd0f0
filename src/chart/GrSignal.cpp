#include "chart/GrSignal.h"

#include "chart/CandleView.h"
#include "chart/ChartPens.h"
#include "chart/Geometry.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/SignalHolder.h"
#include "chart/VGridDescr.h"

namespace korvane {

namespace {

TSignalHolder* HolderOf(const TSignalData* row) {
    return row ? dynamic_cast<TSignalHolder*>(row->GetHolder()) : nullptr;
}

TPenStyle LineStyleOf(int style) {
    return static_cast<TPenStyle>(style);
}

} // namespace

const TSignal* TGrSignal::Definition() const {
    const TSignalHolder* holder = HolderOf(data_);
    if (!holder)
        return nullptr;
    return holder->DefinitionCopy() ? holder->DefinitionCopy() : holder;
}

TGrSignal::TOutputLook TGrSignal::Look(int output) const {
    const TSignalHolder* holder = HolderOf(data_);
    const TSignal& from = holder->MyDifferent ? *holder : *Definition();
    return {from.GetOutputStyle(output), static_cast<TColor>(from.GetOutputColor(output)),
            from.GetOutputWidth(output)};
}

bool TGrSignal::Defined(const TSignalData* row, int output) const {
    return row && output < static_cast<int>(row->UndefinedFlags.size()) &&
           !row->UndefinedFlags[static_cast<size_t>(output)];
}

TPoint TGrSignal::At(const TSignalData& row, int output) const {
    return {TimeAxis()->ValueToPixel(row.AxisTime), PriceAxis()->ValueToPixel(row.Values[static_cast<size_t>(output)])};
}

bool TGrSignal::Paintable(const TPaintContext& context) const {
    if (!Definition() || !TimeAxis() || !PriceAxis() || context.LayerCheck == 2)
        return false;
    return context.LayerCheck != 0 || !Layer() || Layer()->IsVisible();
}

TPen TGrSignal::OutputPen(const TPaintContext& context, const TOutputLook& look) const {
    TColor color = GetLineColorFor(look.Color);
    if (Layer())
        color = Layer()->BlendColor(color);
    return {color, TPenStyle::Solid, look.Width, context.Mode};
}

void TGrSignal::SetRowBrush(TCanvas& canvas, const TPaintContext& context) {
    TBrush brush;
    brush.Style = context.Mode == TPenMode::NotXor ? TBrushStyle::Clear : TBrushStyle::Solid;
    brush.Color = context.Background;
    canvas.SetBrush(brush);
}

void TGrSignal::PaintOutput(TCanvas& canvas, const TPaintContext& context, int output) {
    if (!Defined(data_, output))
        return;
    const TOutputLook look = Look(output);
    TPen pen = OutputPen(context, look);
    const TPoint a = At(*data_, output);
    if (look.Style >= 0 && look.Style <= 3) {
        const auto* next = static_cast<const TSignalData*>(data_->Next);
        if (!Defined(next, output))
            return;
        pen.Style = LineStyleOf(look.Style);
        canvas.SetPen(pen);
        const TPoint b = At(*next, output);
        canvas.MoveTo(a.x, a.y);
        canvas.LineTo(b.x, b.y);
    } else if (look.Style == 4) {
        canvas.SetPen(pen);
        canvas.MoveTo(a.x, a.y);
        canvas.LineTo(a.x, PriceAxis()->ValueToPixel(0.0));
    } else if (look.Style == 5) {
        canvas.SetPen(pen);
        const TBrush before = canvas.Brush();
        canvas.SetBrush({pen.Color, TBrushStyle::Solid, {}});
        if (look.Width < 2) {
            canvas.FillRect({a.x, a.y, a.x + 1, a.y + 1});
        } else {
            const int w = look.Width;
            canvas.Ellipse({a.x - w, a.y - w, a.x + w, a.y + w});
        }
        canvas.SetBrush(before);
    }
}

void TGrSignal::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (!Paintable(context))
        return;
    const TPen savedPen = canvas.Pen();
    const TBrush savedBrush = canvas.Brush();
    SetRowBrush(canvas, context);
    try {
        for (int i = 0; i < Definition()->GetOutputCount(); ++i)
            PaintOutput(canvas, context, i);
    } catch (const EscaleException&) {
        // an axis without a scale yet: nothing of this row can be placed
    }
    canvas.SetPen(savedPen);
    canvas.SetBrush(savedBrush);
}

void TGrSignal::PaintRun(TCanvas& canvas, const TPaintContext& context, std::span<TBg* const> rows) {
    // The outputs each row paints, none when it paints nothing.
    std::vector<int> counts(rows.size());
    int outputs = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        if (const auto& row = static_cast<const TGrSignal&>(*rows[r]); row.Paintable(context))
            outputs = std::max(outputs, counts[r] = row.Definition()->GetOutputCount());
    if (outputs == 0)
        return;
    const TPen savedPen = canvas.Pen();
    const TBrush savedBrush = canvas.Brush();
    SetRowBrush(canvas, context);
    // The segments gathered for one pen, two ends each.
    std::vector<TPoint> ends;
    TPen linePen;
    const auto flush = [&] {
        if (!ends.empty()) {
            canvas.SetPen(linePen);
            canvas.Lines(ends);
        }
        ends.clear();
    };
    for (int output = 0; output < outputs; ++output) {
        // Rows of one instance on one layer share their look.
        const TSignalHolder* lookHolder = nullptr;
        const Tlayer* lookLayer = nullptr;
        TOutputLook look;
        TPen pen;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (output >= counts[r])
                continue;
            auto& row = static_cast<TGrSignal&>(*rows[r]);
            try {
                const TSignalHolder* holder = HolderOf(row.data_);
                if (!lookHolder || holder != lookHolder || row.Layer() != lookLayer) {
                    look = row.Look(output);
                    pen = row.OutputPen(context, look);
                    lookHolder = holder;
                    lookLayer = row.Layer();
                }
                // Dashes restart at every segment and thick ends are round: those paint alone.
                if (look.Style != 0 || look.Width > 1) {
                    flush();
                    row.PaintOutput(canvas, context, output);
                    continue;
                }
                const auto* next = static_cast<const TSignalData*>(row.data_->Next);
                if (!row.Defined(row.data_, output) || !row.Defined(next, output))
                    continue;
                if (!(pen == linePen))
                    flush();
                linePen = pen;
                ends.push_back(row.At(*row.data_, output));
                ends.push_back(row.At(*next, output));
            } catch (const EscaleException&) {
                // an axis without a scale yet: nothing of this row can be placed
            }
        }
        flush();
    }
    canvas.SetPen(savedPen);
    canvas.SetBrush(savedBrush);
}

void TGrSignal::PaintHandles(TCanvas& canvas, const TPaintContext&) {
    const TSignal* definition = Definition();
    if (!definition || !TimeAxis() || !PriceAxis() || (Layer() && !Layer()->IsVisible()))
        return;
    try {
        for (int i = 0; i < definition->GetOutputCount(); ++i)
            if (Defined(data_, i)) {
                const TPoint a = At(*data_, i);
                FrameHandle(canvas, HandleSquare(a.x, a.y));
            }
    } catch (const EscaleException&) {
        // nothing to mark before the axes have a scale
    }
}

TBg* TGrSignal::HitTestOutput(TPoint p, int& output, std::string& name) {
    output = -1;
    name.clear();
    const TSignal* definition = Definition();
    if (!definition || !TimeAxis() || !PriceAxis() || (Layer() && (!Layer()->IsVisible() || !Layer()->IsSelectable())))
        return nullptr;
    try {
        const TFPoint m{static_cast<double>(TimeAxis()->ValueToPixel(TimeAxis()->PixelToValue(p.x))),
                        static_cast<double>(PriceAxis()->ValueToPixel(PriceAxis()->PixelToValue(p.y)))};
        auto onSegment = [&m](TPoint a, TPoint b) {
            const TFPoint fa{double(a.x), double(a.y)}, fb{double(b.x), double(b.y)};
            return RoundedDistance(m, fa) + RoundedDistance(m, fb) - RoundedDistance(fa, fb) <= LineHitTolerance;
        };
        for (int i = 0; i < definition->GetOutputCount(); ++i) {
            if (!Defined(data_, i))
                continue;
            const TOutputLook look = Look(i);
            const TPoint a = At(*data_, i);
            bool hit = false;
            if (look.Style >= 0 && look.Style <= 3) {
                const auto* prev = static_cast<const TSignalData*>(data_->Prev);
                hit = Defined(prev, i) && onSegment(a, At(*prev, i));
            } else if (look.Style == 4) {
                hit = onSegment(a, {a.x, PriceAxis()->ValueToPixel(0.0)});
            } else if (look.Style == 5) {
                hit = RoundedDistance(m, {double(a.x), double(a.y)}) <= LineHitTolerance + look.Width;
            }
            if (hit) {
                output = i;
                name = definition->GetOutputVarName(i);
                return this;
            }
        }
    } catch (const EscaleException&) {
        // no scale, no hit
    }
    return nullptr;
}

TBg* TGrSignal::HitTest(TPoint p) {
    int output = -1;
    std::string name;
    return HitTestOutput(p, output, name);
}

std::optional<TDateTime> TGrSignal::GetDataTime() const {
    if (!data_)
        return std::nullopt;
    return data_->AxisTime;
}

TGrSignal* AddSignalGraphic(Tgroup& target, TGraphicsView& view, TSignalData& data) {
    Tgroup& own = view.SeriesGroup();
    Tlayer* layer = own.Layer();
    const auto* instance = dynamic_cast<const TSignalHolder*>(view.SignalHolder());
    const bool system = instance && instance->IsTradingSystem();
    if (layer && layer->Set())
        layer = &layer->Set()->GetLayer(system ? "TradingSystems" : "Indicators");
    // A row paints from its instance's look and lends no depots: it keeps no copy of them.
    const TChartObjectContext context{nullptr, nullptr, own.TimeAxis(), own.PriceAxis(), layer,
                                      layer ? layer->Set() : nullptr};
    auto graphic = NewChartObject<TGrSignal>(context);
    graphic->SetData(&data);
    graphic->SetView(&view);
    TGrSignal* raw = graphic.release();
    target.Add(raw);
    return raw;
}

} // namespace korvane
