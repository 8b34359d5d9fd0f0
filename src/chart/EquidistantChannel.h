#pragma once
#include "chart/PolyLine.h"

namespace korvane {

// Two parallel lines: the main line (this trend line) and a channel line that the user drags to
// set the channel's width. The channel line follows every change of the main line's vertices
// and takes its look and rays at every paint. A hit on the channel line makes a body drag move
// only it; any other hit test makes a drag move both. Its tool alert watches 2 prices (main
// line, channel line). Stored as "EquidistantChannel"; an unreadable channel line loads as a
// line at (0, 0). Main thread.
class TEquidistantChannel : public TPolyLine {
public:
    TEquidistantChannel(const TChartObjectContext& context, double time, double price);
    ~TEquidistantChannel() override;
    // A new channel with its alert for that chart, whose mode the options give.
    static std::unique_ptr<TEquidistantChannel> CreateAt(const TChartObjectContext& context,
                                                         int32_t instrumentId, int32_t interval,
                                                         TQuoteSide side, double time, double price);
    static std::unique_ptr<TEquidistantChannel> CreateFromXML(const TChartObjectContext& context,
                                                              const pugi::xml_node& node);

    // "eqdChannelExtendRight" is the begin ray (ray0), as its dialog names it.
    void ApplyDefaults() override;
    uint8_t DefaultAlertMode() const override;
    void UpdateAlertPrices() override;
    void PaintExtras(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    void PlaceByMouse(int action, double time, double price) override;
    void MoveHandle(int handle, TPoint p) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void MoveByPixels(TFPoint from, TFPoint to) override;
    std::optional<TBounds> GetBounds() const override;
    std::optional<double> GetMinPrice() const override;
    std::optional<double> GetMaxPrice() const override;
    std::optional<double> GetMinTime() const override;
    std::optional<double> GetMaxTime() const override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    void RemapTimes(IPrimitivProtertyCorrector* corrector) override;
    void ShiftPrices(double delta) override;

    // Right after creation: the channel line 20 pixels above the main line's vertices.
    void PlaceChannelLine();
    TPolyLine& ChannelLine() { return *channel_; }
    // 0 none, 1 the main line, 2 the channel line: what the last hit test found.
    int ActivePart() const { return activePart_; }

private:
    // Adds the main vertices' change since `before` to the channel line's vertices.
    void FollowMainLine(const TFPoint (&before)[2]);
    TChartObjectContext LineContext();

    std::unique_ptr<TPolyLine> channel_;
    int activePart_ = 0;
};

} // namespace korvane
