#pragma once
#include "chart/RegrLine.h"

namespace korvane {

// A regression line with a border line above and below it at a half-width its class computes
// from the fitted data after each fit. The borders follow the line (and its rays) at every
// paint; an invalid fit draws no borders. Its tool alert watches 3 prices: the regression line,
// the top line and the bottom line. The options' "…ExtendRight" sets the later ray (ray1) and
// "…ExtendLeft" the earlier one (ray0). Main thread.
class TBaseDeviationChannel : public TRegrLine {
public:
    TBaseDeviationChannel(const TChartObjectContext& context, double time, double price);
    ~TBaseDeviationChannel() override;

    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintExtras(TCanvas& canvas, const TPaintContext& context) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    std::optional<TBounds> GetBounds() const override;
    std::optional<double> GetMinPrice() const override;
    std::optional<double> GetMaxPrice() const override;
    void UpdateAlertPrices() override;
    uint8_t DefaultAlertMode() const override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    // Adds the typical (4) and median (5) prices to the regression line's fields.
    double CandlePrice(const Tcandle& candle) const override;

    double HalfWidth() const { return halfWidth_; }
    TPolyLine& TopLine() { return *top_; }
    TPolyLine& BottomLine() { return *bottom_; }

    double Units = 1.0; // "Units": the multiplier of the deviation or error

protected:
    struct TChannelSlots {
        int Color, Width, Style, ExtendRight, ExtendLeft, PriceField, Units, Alert;
    };
    virtual const TChannelSlots& Slots() const = 0;
    virtual const char* ElementName() const = 0;
    void ApplyChannelDefaults();
    void ReadChannelXML(const TChartObjectContext& context, const pugi::xml_node& node);
    // The data values in order, as ChannelWidth reads them.
    std::vector<double> Values() const;

    double halfWidth_ = 0;

private:
    TChartObjectContext LineContext();
    // The fresh line that stands for a missing or unreadable border.
    std::unique_ptr<TPolyLine> ReadBorder(const pugi::xml_node& holder);

    std::unique_ptr<TPolyLine> top_, bottom_;
};

// Borders at the data's standard deviation (population) times Units. Stored as
// "StandardDeviationChannel".
class TStandardDeviationChannel : public TBaseDeviationChannel {
public:
    using TBaseDeviationChannel::TBaseDeviationChannel;
    static std::unique_ptr<TStandardDeviationChannel> CreateAt(const TChartObjectContext& context,
                                                               int32_t instrumentId, int32_t interval,
                                                               TQuoteSide side, double time, double price);
    static std::unique_ptr<TStandardDeviationChannel> CreateFromXML(const TChartObjectContext& context,
                                                                    const pugi::xml_node& node);
    void ApplyDefaults() override { ApplyChannelDefaults(); }

protected:
    void ChannelWidth() override;
    const TChannelSlots& Slots() const override;
    const char* ElementName() const override { return "StandardDeviationChannel"; }
};

// Borders at the standard error of the regression times Units, as the script's STE computes it
// (0 where the residual variance is not positive); over two points the deviation times Units.
// Stored as "StandardErrorChannel".
class TStandardErrorChannel : public TBaseDeviationChannel {
public:
    using TBaseDeviationChannel::TBaseDeviationChannel;
    static std::unique_ptr<TStandardErrorChannel> CreateAt(const TChartObjectContext& context,
                                                           int32_t instrumentId, int32_t interval,
                                                           TQuoteSide side, double time, double price);
    static std::unique_ptr<TStandardErrorChannel> CreateFromXML(const TChartObjectContext& context,
                                                                const pugi::xml_node& node);
    void ApplyDefaults() override { ApplyChannelDefaults(); }

protected:
    void ChannelWidth() override;
    const TChannelSlots& Slots() const override;
    const char* ElementName() const override { return "StandardErrorChannel"; }
};

// Borders at the largest distance of a bar's low or high (an indicator's value) from the
// fitted line. Stored as "RaffRegressionChannel".
class TRaffRegressionChannel : public TBaseDeviationChannel {
public:
    using TBaseDeviationChannel::TBaseDeviationChannel;
    static std::unique_ptr<TRaffRegressionChannel> CreateAt(const TChartObjectContext& context,
                                                            int32_t instrumentId, int32_t interval,
                                                            TQuoteSide side, double time, double price);
    static std::unique_ptr<TRaffRegressionChannel> CreateFromXML(const TChartObjectContext& context,
                                                                 const pugi::xml_node& node);
    void ApplyDefaults() override { ApplyChannelDefaults(); }

protected:
    void ChannelWidth() override;
    const TChannelSlots& Slots() const override;
    const char* ElementName() const override { return "RaffRegressionChannel"; }
};

} // namespace korvane
