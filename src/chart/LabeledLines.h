#pragma once
#include "chart/OrtLine.h"

#include <memory>
#include <string>

namespace korvane {

class TlabeledOrtLine;
class TOrderPropertyModel;

// The label of a labelled line: a framed box with the line's text, by default just above the
// line at the pane's left edge (or 5 pixels from the right edge when "labelsAlign" is 1), and a
// slanted connector from the box to the line ending in a round marker; the label of a stop or
// limit order has a second, steeper connector to the line it hangs on. A label the user moved
// keeps its pixel offset from the line, or its stored price when that lies nearer, and stays
// inside the chart area. Its rectangle, stored price, pixel offset and placement flag are saved
// with the line. Owned by its line; main thread.
class T_o_Label {
public:
    explicit T_o_Label(TlabeledOrtLine& owner) : owner_(owner) {}

    // Lays the box out from the line's text and row, then paints box and connectors.
    void Paint(TCanvas& canvas, const TPaintContext& context);
    // Whether the stacking found no place for the box on this paint's surface (see
    // StackDefaultLabels); such a box is emptied, so that no click finds it.
    bool CannotShow(TCanvas& canvas);
    // Places the box (see the class comment) and answers its right edge.
    int Layout(TCanvas& canvas);
    // The box moves by the pointer's move; the offset (and, with a vertical move, the stored
    // price) follows.
    void MoveBy(TPoint to, TPoint from);
    // The box follows a price change of the axis while a drag scrolls: down for direction 0.
    void ShiftPrice(int direction, double delta);
    // The point a connector to that line ends at before its slant.
    TPoint ConnectorEnd(const TlabeledOrtLine& line) const;
    // The connector's end x: slanted by 10 grads with the marker and 15 without, kept on the
    // canvas, and not left of a position line's start column.
    int ConnectorEndX(const TlabeledOrtLine& line, bool withMarker, const TRect& clip) const;
    bool HitTest(TPoint p) const;
    // The marker's rectangle: the line's tag.
    const TRect& TagRect() const { return Marker; }
    void ReleaseCorrector() { Provider = nullptr; }

    // Set by the line before each paint.
    IDrawingPropertyProvider* Provider = nullptr;
    TColor FrameColor = clBlack;
    TColor Background = clWhite;
    TColor LineColor = clBlack;
    int LineWidth = 0;
    uint32_t BackgroundPixel = 0;
    TFontDesc Font;
    // A position line in loss: its label shows these instead of the background and frame.
    TColor LossBackground = clWhite;
    TColor LossFrame = clBlack;
    bool InLoss = false;

    TRect Rect;             // the box, as last laid out
    TRect Marker;           // the connector's end on the own line
    double PriceValue = 0;  // the price at the box's bottom
    int32_t PixelShift = 0; // the line's label row less the box's bottom, less the text height and 2
    bool DefaultPlace = true;
    bool Dragged = false; // drawn only by the rubber band while dragged
    int TextWidth = 0, TextHeight = 0;
    // Pixels the default place moves along the edge, away from it, so that labels of lines at
    // one price sit side by side (set by the pane before each paint).
    int StackShift = 0;
    static constexpr int TextGap = 5; // the box is this much wider than its text
    // 1: the labels sit at the right edge (the chart setting), else at the left.
    int LabelsAlign() const;

private:
    // The label's top when it sits just above its line.
    int Base() const;
    void PaintConnector(TCanvas& canvas, const TPaintContext& context, const TlabeledOrtLine& target,
                        bool withMarker);

    TlabeledOrtLine& owner_;
};

// A horizontal line with a label at the pane edge: the base of price-alert, indicator-order,
// order, position and last-price lines. The label asks the line for its texts and rows through
// the operations below. Main thread.
class TlabeledOrtLine : public TOrtLine {
public:
    TlabeledOrtLine(const TChartObjectContext& context, double time, double price);
    ~TlabeledOrtLine() override;

    TChartObjectKind Kind() const override { return TChartObjectKind::LabeledOrtLine; }
    bool Is(TChartObjectKind kind) const override {
        return kind == TChartObjectKind::LabeledOrtLine || kind == TChartObjectKind::OrtLine;
    }
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestTag(TPoint p) override;
    TBg* HitTestInfoLabel(TPoint p) override { return label_->HitTest(p) ? this : nullptr; }
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    void ReleaseCorrector() override;

    virtual void SetLabelPrice(double price) { LabelPrice = price; }
    virtual std::string GetListCaption() const { return GetCaption(); }
    virtual std::string GetCaption() const { return "Labeled Line"; }
    virtual std::string GetSideCaption(int, bool) const { return GetCaption(); }
    virtual std::string GetModelId() const { return {}; }
    virtual int GetLabelY(int side) const;
    virtual int GetLineYAt(double time) const;
    virtual std::string GetElementName() const { return "LabeledOrtLine"; }
    virtual std::string GetInfoText() const { return {}; }
    // The line a second connector of the label runs to (a stop's or limit's trade line).
    virtual const TlabeledOrtLine* ConnectorTarget() const { return nullptr; }
    // A line starting at a time draws from that column; 0 from the left edge.
    virtual double LineStartTime() const { return 0; }
    // The marker is not drawn on price lines.
    virtual bool DrawsMarker() const { return true; }

    T_o_Label& Label() { return *label_; }
    double LabelPrice = 0;

    // The line's part and the label's saved place; EbadXMLobjectsFormat "Bad Ortline format".
    void ReadLabeledXML(const TChartObjectContext& context, const pugi::xml_node& node);

protected:
    // The full-width line at the price in the canvas pen, the label, the canvas's own pen and
    // brush back, then the comment.
    void PaintAcross(TCanvas& canvas, const TPaintContext& context, TColor color, const TPen& pen,
                     const TBrush& brush);
    // The "TOrderPropertyModel" child with the label's place.
    void WriteLabelPlace(pugi::xml_node element) const;
    // The element of a line shown for a model: the chart's instrument when the line has none,
    // the look, the place, the label and "modelID".
    void SaveWithModelId(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector);
    // Neither the line at that row nor its label would appear on the canvas, and it has no
    // comment: a pane's paint passes over the thousands of trades outside its price window.
    bool ShowsNothing(TCanvas& canvas, int row);
    // Hands the label its colours and font, then paints it.
    void PaintLabel(TCanvas& canvas, const TPaintContext& context, TColor lineColor);

private:
    std::unique_ptr<T_o_Label> label_;
};

// What a price-alert line shows of its alert (the alerts subsystem implements it).
class IPriceAlertModel {
public:
    virtual ~IPriceAlertModel() = default;
    virtual std::string Id() const = 0;
    virtual double Price() const = 0;
    virtual int Decimals() const = 0;
};

// What an indicator-order line shows of its indicator event.
class IIndicatorEventModel {
public:
    virtual ~IIndicatorEventModel() = default;
    virtual std::string Id() const = 0;
    virtual std::string Caption() const = 0;
};

// The models of stored lines: a new alert (or event) of that instrument with the stored id. The
// alerts subsystem implements it and the composition step binds it, read through
// Seam<IStoredLineModels>(); lines read while none is bound keep only the stored id. Main thread.
class IStoredLineModels {
public:
    virtual ~IStoredLineModels() = default;
    virtual std::unique_ptr<IPriceAlertModel> PriceAlert(int32_t instrument, const std::string& id) = 0;
    virtual std::unique_ptr<IIndicatorEventModel> IndicatorEvent(int32_t instrument, const std::string& id) = 0;
};

// A price alert's line ("Alert", layer "PriceAlerts"). It does not follow the mouse: the
// alert's price changes through the drag line and the alert dialog.
class TGrAlert : public TlabeledOrtLine {
public:
    using TlabeledOrtLine::TlabeledOrtLine;
    static std::unique_ptr<TGrAlert> CreateFromXML(const TChartObjectContext& context,
                                                   const pugi::xml_node& node);

    TChartObjectKind Kind() const override { return TChartObjectKind::OrderLine; }
    bool Is(TChartObjectKind kind) const override {
        return kind == TChartObjectKind::OrderLine || TlabeledOrtLine::Is(kind);
    }
    void ApplyDefaults() override;
    void MoveByPixels(TFPoint, TFPoint) override {}
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    // "Alert: " and the alert's price with its decimals.
    std::string GetCaption() const override;
    std::string GetModelId() const override { return alert_ ? alert_->Id() : ModelId; }
    std::string GetElementName() const override { return "Alert"; }

    void SetAlert(std::unique_ptr<IPriceAlertModel> alert) { alert_ = std::move(alert); }
    IPriceAlertModel* Alert() const { return alert_.get(); }
    std::string ModelId; // as stored, until an alert is attached

private:
    std::unique_ptr<IPriceAlertModel> alert_;
};

// An indicator order's or label's line ("IndicatorOrder", layer "IndicatorLabels").
class TGrIndicatorOrder : public TlabeledOrtLine {
public:
    using TlabeledOrtLine::TlabeledOrtLine;
    static std::unique_ptr<TGrIndicatorOrder> CreateFromXML(const TChartObjectContext& context,
                                                            const pugi::xml_node& node);

    TChartObjectKind Kind() const override { return TChartObjectKind::OrderLine; }
    bool Is(TChartObjectKind kind) const override {
        return kind == TChartObjectKind::OrderLine || TlabeledOrtLine::Is(kind);
    }
    void ApplyDefaults() override;
    void MoveByPixels(TFPoint, TFPoint) override {}
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    std::string GetCaption() const override { return event_ ? event_->Caption() : std::string(); }
    std::string GetModelId() const override { return event_ ? event_->Id() : ModelId; }
    std::string GetElementName() const override { return "IndicatorOrder"; }

    void SetEvent(std::unique_ptr<IIndicatorEventModel> event) { event_ = std::move(event); }
    std::string ModelId;

private:
    std::unique_ptr<IIndicatorEventModel> event_;
};

} // namespace korvane
