#include "chart/RegrLine.h"

#include "chart/ClassLooks.h"
#include "chart/GrSignal.h"
#include "chart/GridDescriptor.h"
#include "chart/SeriesItem.h"
#include "chart/SignalHolder.h"
#include "chart/VGridDescr.h"
#include "core/DetailedLog.h"
#include "core/Rounding.h"
#include "core/XMLUtils.h"
#include "script/DataContainers.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr double FitEpsilon = 1e-10;
constexpr int OutputKind = 100;

const TSignalData* SignalRow(const TBg& item) {
    if (item.Kind() != TChartObjectKind::IndicatorLine)
        return nullptr;
    return dynamic_cast<const TSignalData*>(static_cast<const TGrSignal&>(item).Data());
}

const Tcandle* CandleOf(const TBg& item) {
    if (item.Kind() != TChartObjectKind::Candle)
        return nullptr;
    return dynamic_cast<const Tcandle*>(static_cast<const TcAncestor&>(item).Data());
}

} // namespace

const TData* TRegrLine::ItemData(const TBg& item) {
    if (const Tcandle* c = CandleOf(item))
        return c;
    return SignalRow(item);
}

TRegrLine::TRegrLine(const TChartObjectContext& context, double time, double price)
    : TPolyLine(context, time, price) {}

std::unique_ptr<TRegrLine> TRegrLine::CreateFromXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node) {
    auto line = NewChartObject<TRegrLine>(context, 0.0, 0.0);
    line->ReadRegrLineXML(context, node);
    return line;
}

void TRegrLine::ReadRegrLineXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    ReadPolyLineXML(context, node);
    RegressionKind = ReadIntAttrDef(node, "kind", RegressionKind);
    ReadAttrDef(node, "sigtimeid", "", SignalInstanceId);
    ReadAttrDef(node, "signame", "", SignalName);
    valid_ = true; // drawn where it was stored until its range is set again
    SaveRangeTimes();
}

void TRegrLine::ApplyDefaults() {
    const TRegressionLook look = RegressionLook();
    Color = look.Color;
    LineWidth = look.Width;
    PenStyle = look.Style;
    ApplyDefaultPriceField(look.PriceField);
}

void TRegrLine::ApplyDefaultPriceField(int field) {
    if (RegressionKind != OutputKind)
        RegressionKind = field;
}

void TRegrLine::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (valid_)
        TPolyLine::Paint(canvas, context);
}

void TRegrLine::MoveByPixels(TFPoint from, TFPoint to) {
    TBg::MoveByPixels(from, to);
    const double dt = ValueShift(from, to).x;
    rangeTime0_ += dt;
    rangeTime1_ += dt;
}

void TRegrLine::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child("RegrLine");
    WriteIntAttr(e, "kind", RegressionKind);
    WriteAttr(e, "sigtimeid", SignalInstanceId);
    WriteAttr(e, "signame", SignalName);
    if (InstrumentId < 0 && corrector)
        InstrumentId = corrector->GetInstrumentId();
    WriteIntAttr(e, "InstrumentId", InstrumentId);
    SaveProperties(e, corrector);
    WriteVertexSet(e, corrector);
}

void TRegrLine::SetDataRange(int a, int b, const std::vector<TBg*>* source) {
    items_.clear();
    if (!source || source->empty())
        return;
    const int lo = std::min(a, b), hi = std::max(a, b);
    const int count = int(source->size());
    for (int k = lo; k <= hi; ++k) {
        const int index = SignalInstanceId.empty() ? k : count - 1 - k;
        if (index >= 0 && index < count && HasValue(*(*source)[size_t(index)]))
            items_.push_back((*source)[size_t(index)]);
    }
    if (!SignalInstanceId.empty()) // collected newest first
        std::reverse(items_.begin(), items_.end());
    ComputeRegression();
    UpdateVertices();
}

double TRegrLine::CandlePrice(const Tcandle& c) const {
    switch (RegressionKind) {
    case 0: return c.Close;
    case 1: return c.Open;
    case 2: return c.Low;
    case 3: return c.High;
    case 6: return c.HAClose();
    case 7: return c.HAOpen;
    case 8: return c.HALow();
    case 9: return c.HAHigh();
    default: return 0;
    }
}

int TRegrLine::CandlePricePixel(const Tcandle& candle) const {
    return PriceAxis()->ValueToPixel(CandlePrice(candle));
}

double TRegrLine::ItemValue(const TBg& item, double previous) const {
    if (const Tcandle* c = CandleOf(item))
        return CandlePrice(*c);
    const TSignalData* row = SignalRow(item);
    if (!row)
        return previous;
    if (const auto* holder = dynamic_cast<const TSignalHolder*>(row->Holder))
        for (int i = 0; i < holder->GetOutputCount() && i < int(row->Values.size()); ++i)
            if (holder->GetOutputVarName(i) == SignalName)
                return row->Values[size_t(i)];
    return previous;
}

bool TRegrLine::HasValue(const TBg& item) const {
    const TSignalData* row = SignalRow(item);
    if (!row)
        return true; // candles, and items the fit refuses
    const auto* holder = dynamic_cast<const TSignalHolder*>(row->Holder);
    for (int i = 0; holder && i < holder->GetOutputCount() && i < int(row->Values.size()); ++i)
        if (holder->GetOutputVarName(i) == SignalName)
            return !(i < int(row->UndefinedFlags.size()) && row->UndefinedFlags[size_t(i)]);
    return false;
}

std::optional<TFPoint> TRegrLine::ItemPixel(const TBg& item) const {
    if (const Tcandle* c = CandleOf(item))
        return TFPoint{double(TimeAxis()->ValueToPixel(c->AxisTime)), double(CandlePricePixel(*c))};
    if (const TSignalData* row = SignalRow(item))
        return TFPoint{double(TimeAxis()->ValueToPixel(row->AxisTime)),
                       double(PriceAxis()->ValueToPixel(ItemValue(item, 0)))};
    return std::nullopt;
}

void TRegrLine::ComputeRegression() {
    valid_ = false;
    const size_t n = items_.size();
    if (n < 2 || !TimeAxis() || !PriceAxis())
        return;
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    try {
        for (size_t i = 0; i < n; ++i) {
            const std::optional<TFPoint> p = ItemPixel(*items_[i]);
            if (!p)
                return;
            if (i == 0)
                firstColumn_ = p->x;
            if (i == n - 1)
                lastColumn_ = p->x;
            sxy += p->x * p->y;
            sx += p->x;
            sy += p->y;
            sxx += p->x * p->x;
        }
    } catch (const EscaleException&) {
        return; // no scale yet
    }
    const double d = double(n) * sxx - sx * sx;
    if (d <= FitEpsilon)
        return;
    slope_ = (double(n) * sxy - sx * sy) / d;
    intercept_ = (sy - slope_ * sx) / double(n);
    valid_ = true;
    try {
        ChannelWidth();
    } catch (const std::exception& e) {
        LogFailure("Computing a regression channel's width", e);
        valid_ = false;
    }
}

void TRegrLine::UpdateVertices() {
    if (!valid_ || Vertices.Count() < 2)
        return;
    Vertices[0] = {TimeAxis()->PixelToValueF(firstColumn_),
                   PriceAxis()->PixelToValueF(intercept_ + slope_ * firstColumn_)};
    Vertices[1] = {TimeAxis()->PixelToValueF(lastColumn_),
                   PriceAxis()->PixelToValueF(intercept_ + slope_ * lastColumn_)};
}

void TRegrLine::SaveRangeTimes() {
    rangeTime0_ = Vertices[0].x;
    rangeTime1_ = Vertices[1].x;
}

} // namespace korvane
