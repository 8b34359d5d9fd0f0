#include "chart/EquidistantChannel.h"

#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"
#include "core/DetailedLog.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>

namespace korvane {

TEquidistantChannel::TEquidistantChannel(const TChartObjectContext& context, double time, double price)
    : TPolyLine(context, time, price) {
    channel_ = std::make_unique<TPolyLine>(LineContext(), time, price);
}

TEquidistantChannel::~TEquidistantChannel() = default;

TChartObjectContext TEquidistantChannel::LineContext() {
    return {&PenDepot(), &BrushDepot(), TimeAxis(), PriceAxis(), Layer(), nullptr};
}

std::unique_ptr<TEquidistantChannel> TEquidistantChannel::CreateAt(const TChartObjectContext& context,
                                                                   int32_t instrumentId, int32_t interval,
                                                                   TQuoteSide side, double time,
                                                                   double price) {
    return NewToolWithAlert<TEquidistantChannel>(context, instrumentId, interval, side, 2, time, price);
}

std::unique_ptr<TEquidistantChannel> TEquidistantChannel::CreateFromXML(const TChartObjectContext& context,
                                                                        const pugi::xml_node& node) {
    auto channel = NewChartObject<TEquidistantChannel>(context, 0.0, 0.0);
    channel->ReadPolyLineXML(context, node.child("PolyLine"));
    try {
        channel->channel_ =
            TPolyLine::CreateFromXML(channel->LineContext(), node.child("ChannelLine").child("PolyLine"));
    } catch (const std::exception& e) {
        LogFailure("Reading an equidistant channel's channel line", e); // a line at (0, 0) stands for it
        channel->channel_ = std::make_unique<TPolyLine>(channel->LineContext(), 0.0, 0.0);
    }
    channel->RefreshAlert();
    return channel;
}

void TEquidistantChannel::ApplyDefaults() {
    Color = ChartObjectColors[15];
    LineWidth = ChartObjectPenWidths[199];
    PenStyle = TPenStyle(std::clamp(ChartObjectPenWidths[200], 0, 6));
    Ray0 = ChartObjectPenWidths[201] != 0;
    Ray1 = ChartObjectPenWidths[202] != 0;
}

uint8_t TEquidistantChannel::DefaultAlertMode() const {
    return uint8_t(std::clamp(ChartObjectPenWidths[243], 0, 2));
}

void TEquidistantChannel::UpdateAlertPrices() {
    if (Vertices.Count() < 2)
        return;
    SetLineAlertPrice(0, Vertices[0], Vertices[1], Ray0, Ray1);
    if (channel_ && channel_->Vertices.Count() >= 2)
        SetLineAlertPrice(1, channel_->Vertices[0], channel_->Vertices[1], channel_->Ray0, channel_->Ray1);
    else
        SetLineAlertPrice(1, Vertices[0], Vertices[1], Ray0, Ray1);
}

void TEquidistantChannel::PlaceChannelLine() {
    for (int i = 0; i < 2; ++i)
        channel_->Vertices[i] = {Vertices[i].x,
                                 PriceAxis()->PixelToValue(PriceAxis()->ValueToPixel(Vertices[i].y) - 20)};
}

void TEquidistantChannel::PaintExtras(TCanvas& canvas, const TPaintContext& context) {
    channel_->SetOwnLook(true);
    channel_->Color = GetColor();
    channel_->LineWidth = LineWidth;
    channel_->PenStyle = PenStyle;
    channel_->Ray0 = Ray0;
    channel_->Ray1 = Ray1;
    channel_->Paint(canvas, context);
}

void TEquidistantChannel::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    TPolyLine::PaintHandles(canvas, context);
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    try {
        const TPoint p = channel_->PixelOf(0);
        FrameHandle(canvas, HandleSquare(p.x, p.y));
    } catch (const EscaleException&) {
    }
}

void TEquidistantChannel::FollowMainLine(const TFPoint (&before)[2]) {
    for (int i = 0; i < 2 && i < channel_->Vertices.Count(); ++i)
        channel_->Vertices[i] = {channel_->Vertices[i].x + Vertices[i].x - before[i].x,
                                 channel_->Vertices[i].y + Vertices[i].y - before[i].y};
}

void TEquidistantChannel::PlaceByMouse(int action, double time, double price) {
    const TFPoint before[2] = {Vertices[0], Vertices[1]};
    TPolyLine::PlaceByMouse(action, time, price);
    FollowMainLine(before);
}

void TEquidistantChannel::MoveHandle(int handle, TPoint p) {
    const TFPoint before[2] = {Vertices[0], Vertices[1]};
    TPolyLine::MoveHandle(handle, p);
    FollowMainLine(before);
}

TBg* TEquidistantChannel::HitTest(TPoint p) {
    activePart_ = 0;
    if (channel_->HitTest(p)) {
        activePart_ = 2;
        return this;
    }
    activePart_ = 1;
    return TPolyLine::HitTest(p);
}

TBg* TEquidistantChannel::HitTestRect(const TRect& rect, bool flag) {
    if (TBg* hit = TPolyLine::HitTestRect(rect, flag))
        return hit;
    return channel_->HitTestRect(rect, flag) ? this : nullptr;
}

void TEquidistantChannel::MoveByPixels(TFPoint from, TFPoint to) {
    if (activePart_ == 1)
        TPolyLine::MoveByPixels(from, to);
    channel_->MoveByPixels(from, to);
}

std::optional<double> TEquidistantChannel::GetMinPrice() const {
    const auto b = GetBounds();
    return b ? std::optional(b->MinPrice) : std::nullopt;
}

std::optional<double> TEquidistantChannel::GetMaxPrice() const {
    const auto b = GetBounds();
    return b ? std::optional(b->MaxPrice) : std::nullopt;
}

std::optional<double> TEquidistantChannel::GetMinTime() const {
    const auto b = GetBounds();
    return b ? std::optional(b->MinTime) : std::nullopt;
}

std::optional<double> TEquidistantChannel::GetMaxTime() const {
    const auto b = GetBounds();
    return b ? std::optional(b->MaxTime) : std::nullopt;
}

std::optional<TBounds> TEquidistantChannel::GetBounds() const {
    const std::optional<TBounds> main = TPolyLine::GetBounds(), channel = channel_->GetBounds();
    if (!main || !channel)
        return main ? main : channel;
    return TBounds{std::min(main->MinTime, channel->MinTime), std::max(main->MaxTime, channel->MaxTime),
                   std::min(main->MinPrice, channel->MinPrice), std::max(main->MaxPrice, channel->MaxPrice)};
}

void TEquidistantChannel::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child("EquidistantChannel");
    TPolyLine::SaveToXML(e, corrector);
    channel_->SaveToXML(e.append_child("ChannelLine"), corrector);
}

void TEquidistantChannel::RemapTimes(IPrimitivProtertyCorrector* corrector) {
    TPolyLine::RemapTimes(corrector);
    channel_->RemapTimes(corrector);
}

void TEquidistantChannel::ShiftPrices(double delta) {
    // The channel keeps its width when the chart's prices shift.
    TPolyLine::ShiftPrices(delta);
    channel_->ShiftPrices(delta);
}

} // namespace korvane
