#include "chart/DeviationChannels.h"

#include "chart/ChartXML.h"
#include "chart/GridDescriptor.h"
#include "chart/SeriesItem.h"
#include "chart/VGridDescr.h"
#include "core/DetailedLog.h"
#include "core/XMLUtils.h"
#include "script/DataContainers.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

double PopulationDeviation(const std::vector<double>& values) {
    const double n = double(values.size());
    double mean = 0;
    for (double v : values)
        mean += v;
    mean /= n;
    double sum = 0;
    for (double v : values)
        sum += (v - mean) * (v - mean);
    return std::sqrt(sum / n);
}

template <class T>
std::unique_ptr<T> ReadChannel(const TChartObjectContext& context, const pugi::xml_node& node,
                               void (T::*read)(const TChartObjectContext&, const pugi::xml_node&)) {
    auto channel = NewChartObject<T>(context, 0.0, 0.0);
    ((*channel).*read)(context, node);
    return channel;
}

} // namespace

TBaseDeviationChannel::TBaseDeviationChannel(const TChartObjectContext& context, double time, double price)
    : TRegrLine(context, time, price) {
    top_ = std::make_unique<TPolyLine>(LineContext(), time, price);
    bottom_ = std::make_unique<TPolyLine>(LineContext(), time, price);
}

TBaseDeviationChannel::~TBaseDeviationChannel() = default;

TChartObjectContext TBaseDeviationChannel::LineContext() {
    return {&PenDepot(), &BrushDepot(), TimeAxis(), PriceAxis(), Layer(), nullptr};
}

void TBaseDeviationChannel::ApplyChannelDefaults() {
    const TChannelSlots& s = Slots();
    Color = ChartObjectColors.at(size_t(s.Color));
    LineWidth = ChartObjectPenWidths.at(size_t(s.Width));
    PenStyle = TPenStyle(std::clamp(ChartObjectPenWidths.at(size_t(s.Style)), 0, 6));
    Ray1 = ChartObjectPenWidths.at(size_t(s.ExtendRight)) != 0;
    Ray0 = ChartObjectPenWidths.at(size_t(s.ExtendLeft)) != 0;
    ApplyDefaultPriceField(ChartObjectPenWidths.at(size_t(s.PriceField)));
    Units = s.Units < 0 ? 1.0 : ChartObjectLevels.at(size_t(s.Units));
}

uint8_t TBaseDeviationChannel::DefaultAlertMode() const {
    return uint8_t(std::clamp(ChartObjectPenWidths.at(size_t(Slots().Alert)), 0, 2));
}

double TBaseDeviationChannel::CandlePrice(const Tcandle& c) const {
    switch (RegressionKind) {
    case 4: return (c.High + c.Low + c.Close) / 3;
    case 5: return (c.High + c.Low) / 2;
    default: return TRegrLine::CandlePrice(c);
    }
}

std::vector<double> TBaseDeviationChannel::Values() const {
    std::vector<double> values;
    values.reserve(Items().size());
    double previous = 0;
    for (const TBg* item : Items())
        values.push_back(previous = ItemValue(*item, previous));
    return values;
}

void TBaseDeviationChannel::Paint(TCanvas& canvas, const TPaintContext& context) {
    TRegrLine::Paint(canvas, context); // the borders follow in PaintExtras while the fit is valid
}

void TBaseDeviationChannel::PaintExtras(TCanvas& canvas, const TPaintContext& context) {
    const auto [start, end] = DrawnEnds();
    const TFPoint v0 = Ray0 ? TFPoint{TimeAxis()->PixelToValue(start.x), PriceAxis()->PixelToValue(start.y)}
                            : Vertices[0];
    const TFPoint v1 =
        Ray1 ? TFPoint{TimeAxis()->PixelToValue(end.x), PriceAxis()->PixelToValue(end.y)} : Vertices[1];
    for (auto [line, sign] : {std::pair{top_.get(), 1.0}, std::pair{bottom_.get(), -1.0}}) {
        line->Vertices[0] = {v0.x, v0.y + sign * halfWidth_};
        line->Vertices[1] = {v1.x, v1.y + sign * halfWidth_};
        line->SetOwnLook(true);
        line->Color = GetColor();
        line->LineWidth = LineWidth;
        line->PenStyle = PenStyle;
        line->Ray0 = Ray0;
        line->Ray1 = Ray1;
    }
    top_->Paint(canvas, context);
    bottom_->Paint(canvas, context);
}

TBg* TBaseDeviationChannel::HitTest(TPoint p) {
    if (Valid() && (TRegrLine::HitTest(p) || top_->HitTest(p) || bottom_->HitTest(p)))
        return this;
    return nullptr;
}

TBg* TBaseDeviationChannel::HitTestRect(const TRect& rect, bool flag) {
    if (Valid() && (TRegrLine::HitTestRect(rect, flag) || top_->HitTestRect(rect, flag) ||
                    bottom_->HitTestRect(rect, flag)))
        return this;
    return nullptr;
}

std::optional<double> TBaseDeviationChannel::GetMinPrice() const {
    return std::min(bottom_->Vertices[0].y, bottom_->Vertices[1].y);
}

std::optional<double> TBaseDeviationChannel::GetMaxPrice() const {
    return std::max(top_->Vertices[0].y, top_->Vertices[1].y);
}

std::optional<TBounds> TBaseDeviationChannel::GetBounds() const {
    std::optional<TBounds> b = TRegrLine::GetBounds();
    if (b) {
        b->MinPrice = *GetMinPrice();
        b->MaxPrice = *GetMaxPrice();
    }
    return b;
}

void TBaseDeviationChannel::UpdateAlertPrices() {
    SetLineAlertPrice(0, Vertices[0], Vertices[1], Ray0, Ray1);
    if (!top_ || !bottom_)
        return;
    SetLineAlertPrice(1, top_->Vertices[0], top_->Vertices[1], top_->Ray0, top_->Ray1);
    SetLineAlertPrice(2, bottom_->Vertices[0], bottom_->Vertices[1], bottom_->Ray0, bottom_->Ray1);
}

void TBaseDeviationChannel::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child(ElementName());
    WriteFloatAttr(e, "Units", Units);
    WriteIntAttr(e, "ray0", Ray0 ? 1 : 0);
    WriteIntAttr(e, "ray1", Ray1 ? 1 : 0);
    TRegrLine::SaveToXML(e, corrector);
    top_->SaveToXML(e.append_child("TopLine"), corrector);
    bottom_->SaveToXML(e.append_child("BottomLine"), corrector);
    SaveAlertAttributes(e);
}

std::unique_ptr<TPolyLine> TBaseDeviationChannel::ReadBorder(const pugi::xml_node& holder) {
    try {
        return TPolyLine::CreateFromXML(LineContext(), holder.child("PolyLine"));
    } catch (const std::exception& e) {
        LogFailure("Reading a regression channel's border", e); // a line at (0, 0) until the first paint
        return std::make_unique<TPolyLine>(LineContext(), 0.0, 0.0);
    }
}

void TBaseDeviationChannel::ReadChannelXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    ReadRegrLineXML(context, node.child("RegrLine"));
    top_ = ReadBorder(node.child("TopLine"));
    bottom_ = ReadBorder(node.child("BottomLine"));
    try {
        Units = ReadFloatAttr(node, "Units");
    } catch (const std::exception&) {
        Units = 1.0; // a channel stored without its multiplier
    }
    if (node.attribute("ray0"))
        Ray0 = ReadIntAttrDef(node, "ray0", 0) != 0;
    if (node.attribute("ray1"))
        Ray1 = ReadIntAttrDef(node, "ray1", 0) != 0;
    halfWidth_ = 0;
    LoadAlertAttributes(node);
    const uint8_t mode = AlertMode;
    AlertMode = 0; // the alert read with the line was never registered
    CreateAlert(AlertInstrumentId, AlertSide, AlertInterval, FixCount);
    SetAlertMode(mode);
}

// --- the three channels ---------------------------------------------------------------------

std::unique_ptr<TStandardDeviationChannel>
TStandardDeviationChannel::CreateAt(const TChartObjectContext& context, int32_t instrumentId,
                                    int32_t interval, TQuoteSide side, double time, double price) {
    return NewToolWithAlert<TStandardDeviationChannel>(context, instrumentId, interval, side, 3, time, price);
}

std::unique_ptr<TStandardDeviationChannel> TStandardDeviationChannel::CreateFromXML(
    const TChartObjectContext& context, const pugi::xml_node& node) {
    return ReadChannel<TStandardDeviationChannel>(context, node, &TStandardDeviationChannel::ReadChannelXML);
}

const TBaseDeviationChannel::TChannelSlots& TStandardDeviationChannel::Slots() const {
    static const TChannelSlots slots{91, 177, 178, 179, 180, 181, 80, 240};
    return slots;
}

void TStandardDeviationChannel::ChannelWidth() {
    halfWidth_ = 0;
    const std::vector<double> values = Values();
    if (!values.empty())
        halfWidth_ = PopulationDeviation(values) * Units;
}

std::unique_ptr<TStandardErrorChannel> TStandardErrorChannel::CreateAt(const TChartObjectContext& context,
                                                                       int32_t instrumentId, int32_t interval,
                                                                       TQuoteSide side, double time,
                                                                       double price) {
    return NewToolWithAlert<TStandardErrorChannel>(context, instrumentId, interval, side, 3, time, price);
}

std::unique_ptr<TStandardErrorChannel> TStandardErrorChannel::CreateFromXML(const TChartObjectContext& context,
                                                                            const pugi::xml_node& node) {
    return ReadChannel<TStandardErrorChannel>(context, node, &TStandardErrorChannel::ReadChannelXML);
}

const TBaseDeviationChannel::TChannelSlots& TStandardErrorChannel::Slots() const {
    static const TChannelSlots slots{92, 182, 183, 184, 185, 186, 81, 241};
    return slots;
}

void TStandardErrorChannel::ChannelWidth() {
    halfWidth_ = 0;
    const std::vector<double> values = Values();
    const double n = double(values.size());
    if (values.empty())
        return;
    const double sd = PopulationDeviation(values);
    if (values.size() == 2) {
        halfWidth_ = sd * Units;
        return;
    }
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double x = double(i);
        sx += x;
        sy += values[i];
        sxy += x * values[i];
        sxx += x * x;
    }
    const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // The residual variance with n - 2 degrees of freedom, as the script's STE has it.
    const double v = (sd * sd * n - b * b * (n * n * n - n) / 12) / (n - 2);
    halfWidth_ = v > 0 && std::isfinite(v) ? std::sqrt(v) * Units : 0.0;
}

std::unique_ptr<TRaffRegressionChannel> TRaffRegressionChannel::CreateAt(const TChartObjectContext& context,
                                                                         int32_t instrumentId,
                                                                         int32_t interval, TQuoteSide side,
                                                                         double time, double price) {
    return NewToolWithAlert<TRaffRegressionChannel>(context, instrumentId, interval, side, 3, time, price);
}

std::unique_ptr<TRaffRegressionChannel> TRaffRegressionChannel::CreateFromXML(
    const TChartObjectContext& context, const pugi::xml_node& node) {
    return ReadChannel<TRaffRegressionChannel>(context, node, &TRaffRegressionChannel::ReadChannelXML);
}

const TBaseDeviationChannel::TChannelSlots& TRaffRegressionChannel::Slots() const {
    static const TChannelSlots slots{98, 188, 189, 190, 191, 192, -1, 242};
    return slots;
}

void TRaffRegressionChannel::ChannelWidth() {
    halfWidth_ = 0;
    double previous = 0;
    for (const TBg* item : Items()) {
        const TData* data = ItemData(*item);
        if (!data)
            continue;
        const int column = TimeAxis()->ValueToPixel(data->AxisTime);
        const double r = PriceAxis()->PixelToValueF(column * Slope() + Intercept());
        double d;
        if (const auto* candle = dynamic_cast<const Tcandle*>(data)) {
            d = std::max(std::fabs(r - candle->Low), std::fabs(r - candle->High));
        } else {
            previous = ItemValue(*item, previous);
            d = std::fabs(r - previous);
        }
        halfWidth_ = std::max(halfWidth_, d);
    }
}

} // namespace korvane
