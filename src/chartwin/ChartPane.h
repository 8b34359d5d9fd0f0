#pragma once
#include "chart/ChartObject.h"
#include "chart/EdgeLabels.h"
#include "chart/FrameBases.h"
#include "chart/GrScrollBar.h"
#include "chart/GridDescriptor.h"
#include "chart/RateBox.h"
#include "chartwin/PaneChartProperties.h"
#include "chartwin/PaneObjectLayer.h"
#include "chartwin/PaneTradingSystems.h"
#include "chartwin/PriceAutoSize.h"
#include "chartwin/ZoomStack.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class IPaneHost;
class IPaneRoles;
class TGrFrameSet;
class TGraphicsSet;
class TGraphicsView;
class TLayerSet;
class TLogicalLayerSet;
class TVGridDescr;
class TCanvas;
class TPaneOverlays;
class TPaneMouse;
class TcrossDescriptor;
struct TFontDesc;
struct TAutoSizePane;

// Pane kinds (ChartPaneKind; only the low 16 bits count).
namespace panekind {
constexpr uint32_t Price = 0;
constexpr uint32_t PointAndFigure = 0xFFFF;
constexpr uint32_t Renko = 0xFFFD;
constexpr uint32_t Kagi = 0xFFFA;
constexpr uint32_t TradingSystem = 0xFFFE;
constexpr uint32_t Indicator = 254;
constexpr uint32_t TradingSystemOutput = 23;
} // namespace panekind
bool IsPriceKind(uint32_t kind);

class T_o_Label;
// The children of a pane's "Labels" element and the seven attributes of a label's place.
inline constexpr const char* PriceLabelNames[] = {"LastPay", "HiPay", "LowPay"};
void WriteLabelPosition(pugi::xml_node node, const T_o_Label& label);
// EXMLError (or a number error) for a missing or bad attribute; the label is left as it was.
void ReadLabelPosition(const pugi::xml_node& node, T_o_Label& label);

// One price-grid line of a pane's price axis.
struct TPaneGridItem {
    int Row = 0;
    double Value = 0;
    std::string Label;
    bool Major = false;
    bool MinorTick = false, MajorTick = false, ShowLabel = false, GridLine = false;
};

// The grid step of a visible price range: top and bottom rounded outwards, minor step 10^Exponent.
struct TPriceGridStep {
    double Top = 0, Bottom = 0, MinorStep = 0;
    int Exponent = 0;
};
TPriceGridStep ComputePriceGridStep(double visibleMin, double visibleMax);

class TGrFrame;
// The price-scale width that shows the pane's price labels whole: its grid labels (from x = 2)
// and its last-price box (after the long tick and the box border), every digit counted as the
// font's widest, so that the width holds while the prices move. 0 without labels.
int PriceScaleWidthForLabels(const TGrFrame& pane);

// A chart pane: one band of a chart body showing one logical layer set (its pane models) on the
// body's shared time axis, with the price scale at its right edge. It paints its chart area
// into an off-screen image and copies it in one step. Created, placed and freed by its body,
// which it reaches through the host interface; frees its logical layer set. Main thread only.
struct TTradeLineModels;
struct TTradeLinePass;

class TGrFrame : public QWidget, public TGridFrame, public IDrawingPropertyProvider {
    Q_OBJECT
public:
    TGrFrame(IPaneHost* host, QWidget* parent, TLayerSet* layers,
             std::unique_ptr<TLogicalLayerSet> contents);
    ~TGrFrame() override;

    // Value type as the body set it (the kind is the model base's).
    int16_t SignalValueType() const { return valueType_; }
    void SetSignalValueType(int16_t type) { valueType_ = type; }
    double UniqueID() const { return uniqueId_; }
    void SetUniqueID(double id) { uniqueId_ = id; }
    // The user objects' revision, the newest bar's time and the tools' alert changes when every
    // alert of the pane was last found starting at that bar: a rate need not look again.
    struct TAlertStartsStamp {
        uint64_t Members = 0;
        double LastBarTime = 0;
        uint64_t AlertChanges = 0;
        bool operator==(const TAlertStartsStamp&) const = default;
    };
    TAlertStartsStamp AlertStartsFor;
    // The body the pane stands in (through its host); null for a pane without one.
    IPaneHost* Host() const { return host_; }
    TGrFrameSet* Body() const;
    TLogicalLayerSet* LogicalLayerSet() const { return Contents(); }
    // The chart window's layers; null outside a body.
    TLayerSet* Layers() const { return layers_; }
    // The pane's first pane model and its first view (the price view on a price pane); null when none.
    TGraphicsSet* FirstGraphicsSet() const;
    TGraphicsView* GetGraphicsView() const;
    TGridDescriptor* TimeAxis() const { return timeAxis_; }

    // TGridFrame
    void SetActive(bool active) override;
    void SetTimeAxis(TGridDescriptor* axis) override { timeAxis_ = axis; }
    int MinHeight() const override;
    void FullRepaint() override;
    bool HasPriceRange() const override;

    // Sizing and price scale.
    int GetMinHeight() const;
    // The height the pane accepts (raised to the minimum; a trading-system pane has its own).
    int FrameCanResize(int newHeight) const;
    void FrameResize();
    void ResetVerticalExtent();
    void FitPriceAxis();
    void UpdateBorderPanels(bool active);
    void BuildPriceGrid(bool print, int height);
    const std::vector<TPaneGridItem>& PriceGrid() const { return grid_; }
    // The top row of a grid item's label on a price scale `height` rows high: centred on the
    // item's row, moved inside at the scale's ends; none when the row is off the scale.
    std::optional<int> PriceLabelTop(const TPaneGridItem& item, int height) const;
    int PriceLabelHeight() const { return textHeight_; }
    int LabelDigits() const { return labelDigits_; }
    void PaintPriceScale(bool print, int width, int height);
    void RepaintPriceScale();
    void ShowVertScrollBar(bool hasOwnScale, bool allAuto);
    // Price-axis autosize on the pane's models (the window's fit-to-height command); off keeps
    // the scale with the vertical scroll bar. A trading-system pane always fits.
    void ToggleAutoSize();
    void AutoSizeOn();
    void AutoSizeOff();
    bool IsAutoSize() const;
    TGrScrollBar& VertScrollBar() { return vScrollBar_; }
    // The labels at the bottom, top and left edges that tell of objects beyond them (index 0 for
    // trade lines, 1 for other objects), filled on every paint; and their clicks, which bring
    // those objects into view. The clicks answer whether they were on a shown label.
    enum TOffRangeSet { Below = 0, Above = 1, Before = 2 };
    TspravLabelSet& OffRangeLabels(TOffRangeSet set) { return offRange_[set]; }
    void UpdateOffRangeLabels(TCanvas& canvas, bool tradeLines);
    void PaintOffRangeLabels(TCanvas& canvas);
    bool OffRangePriceLabelClick(int x, int y);
    bool OffRangeTimeLabelClick(int x, int y);
    int BottomMargin() const;
    // The price axis' pixel length for a chart area whose data ends at `bottom` (its height less
    // the bottom margin): the whole fitted range shows inside it.
    static int PlotLength(int bottom, const TVGridDescr& axis);

    // Painting (the chart area). A rate that changed no object may keep the objects' picture.
    void PaintToBuffer(bool print, int width, int height,
                       TPaneObjectLayer::TUse objects = TPaneObjectLayer::TUse::Rebuild);
    // The repaint after a rate whose refresh changed no object: what the rate moves is painted
    // again, the objects' picture is reused while the axes, the size and the objects hold.
    void RepaintForRate();
    const TPaneObjectLayer& ObjectLayer() const { return objectLayer_; }
    void ApplyRefreshFlags(uint8_t flags);
    // The trade lines, price-alert lines and tool alerts the flags name (price pane only). A pass
    // makes a slice of the trade lines and leaves the rest to later turns of the event loop (the
    // last one refreshes the chart), so that thousands of new trades never hold the loop for long.
    void SyncTradeObjects(uint8_t flags);
    // New trade lines a turn.
    static constexpr size_t TradeLinesPerTurn = 4000;
    const QImage& ChartBuffer() const { return buffer_; }
    const QImage& PriceScaleBuffer() const { return scaleBuffer_; }
    QWidget* ChartArea() const { return mainPaint_; }
    QWidget* PriceScale() const { return rightPaint_; }
    bool Printing() const { return chartProperties_.Printing(); }
    // The overlay passes of the paint and refresh steps; replaceable.
    TPaneOverlays& Overlays() { return *overlays_; }
    void SetOverlays(std::unique_ptr<TPaneOverlays> overlays);

    // Chart settings through the body's property holder (the program tables without a body).
    TColor GetChartColor(int index) const;
    int32_t GetChartInt(int index) const;
    // Changes the chart window's own value (nothing without a body).
    void SetChartInt(int index, int32_t value) { chartProperties_.SetChartInt(index, value); }
    const TFontDesc& GetChartFont(int index) const;

    // IDrawingPropertyProvider
    int PrintMode() const override { return chartProperties_.PrintMode(); }
    TColor ColorSetting(int index) const override { return GetChartColor(index); }
    int32_t IntSetting(int index) const override { return GetChartInt(index); }
    std::optional<TRect> ChartAreaRect() const override;
    const TFontDesc* FontSetting(int index) const override { return &GetChartFont(index); }

    // The pane's "grRrame" element under the parent: kind, identity, size and its boxes. Reading
    // takes the boxes' places from the parent's "grRrame" (nothing without one or without a body).
    // Reading applies, each part on its own (a damaged part is logged and skipped): the height
    // and share, the price scale (autosize or kept scale, which opens with a thirtieth of its
    // span free above), the three price labels' places, the boxes and the objects.
    void SaveToXML(pugi::xml_node parent) const;
    void LoadFromXML(const pugi::xml_node& parent);
    // The places of the indicator labels kept in their instances, which save them.
    void StoreIndicatorLabelPositions() const;
    void RestoreIndicatorLabelPositions();
    // The labels of the last-price line and of the period highest and lowest lines, in the
    // order of the "Labels" element; null where the pane has none.
    using TPriceLabels = std::array<T_o_Label*, 3>;
    TPriceLabels PriceLabels() const;
    // The pane's share of the pane panel's height, kept while the body keeps proportions.
    double HeightRate = 0;
    bool HeightRateIsNull = true;
    // The drawings of both object groups (live first, then those waiting for their instrument)
    // and the chart's layers. Read objects wait in the second group until the data has loaded;
    // a damaged element is skipped.
    void SaveUserObjects(pugi::xml_node node, IPrimitivProtertyCorrector* corrector) const;
    void LoadUserObjects(const pugi::xml_node& node, IPrimitivProtertyCorrector* corrector);

    // The trading systems attached to a price pane, saved with its objects.
    TPaneTradingSystems& TradingSystems() { return tradingSystems_; }
    const TPaneTradingSystems& TradingSystems() const { return tradingSystems_; }

    // The Sell/Buy rate box and its kin, painted over the chart while "BSwndVisible" is on.
    TwndList& RateBoxes() { return rateBoxes_; }
    TchartWND* RateBox() const { return rateBoxes_.FindByName("BuySell"); }
    void AddRateBox();
    void PaintRateBoxes(TCanvas& canvas);
    bool LoadingObjects() const override { return ObjectLoading; }

    // Every label of the pane back to its default place: trade, alert and indicator-order
    // lines, the price lines (all three when any was moved), the indicator labels and the box;
    // the trade lines' looks are stored so that the places survive their rebuild.
    void ResetAllLabelPositions();

    // A tool just drawn here gets its alert for this chart (instrument, side, interval), the
    // options' alert mode once, and the newest bar's time as its alert start. Objects that carry
    // no alert, and panes outside a chart window, are left alone.
    // Count is the number of prices the tool's alert watches.
    void ArmDrawnTool(TBg& object, int32_t count = 1);
    // After a drop: every selected object that carries a tool alert (a horizontal Fibonacci's
    // level alert among them) registers it again at its new prices.
    void RefreshSelectedAlerts();

    // The roles installed on the pane (InstallPaneRoles), once, right after it is made; a child
    // object of the pane. Until then the pane shows its picture alone.
    void SetRoles(IPaneRoles* roles) { roles_ = roles; }
    bool HasRoles() const { return roles_ != nullptr; }
    // The mouse modes, selection and hover of the chart area (the pane must have its roles).
    TPaneMouse& Mouse() const;
    // The cross-hair lines and the measuring tag over the chart area (likewise).
    TcrossDescriptor& CrossHair() const;

    // Zoom undo: copies of the price and time axes pushed before a zoom (marked when a time
    // zoom pushed them on every pane) and taken back step by step.
    void PushZoomState(bool timeZoom);
    void UndoZoom();
    bool DropLastTimeZoomState() { return zoomStates_.DropLastTimeZoom(); }
    void ClearZoomStates() { zoomStates_.Clear(); }
    const TZoomStack& ZoomStates() const { return zoomStates_; }
    // Price zoom steps of the pane's own axis, each saved on the zoom stacks first: an axis in
    // autosize widens or narrows its extensions (ZoomAutosizeRange); one with its own scale
    // doubles or halves its price per pixel, a zoom in only while the axis stays sane.
    void ZoomOutPriceAxis();
    void ZoomInPriceAxis();
    // One step of the autosize extensions, also the chart body's vertical zoom; no push.
    void ZoomAutosizeRange(bool out);
    // The price-scale drag from one chart-area row to another, saved on the zoom stacks: down
    // zooms out, up zooms in. Nothing when the rows are equal. A price per pixel that is not
    // positive or would leave the axis insane is refused; the axis is laid out again all the same.
    void DragZoomPriceAxis(int startRow, int endRow);

    bool ObjectLoading = false;   // on while the pane reads its saved objects
    bool ObjectsDragging = false; // objects of this chart are being dragged (painted apart in not-xor)

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class TChartArea;
    class TPriceScale;
    void PaintGridLines(TCanvas& canvas, bool print, int width, int height);
    void PaintPriceTicks(TCanvas& canvas, bool print, int width, int height);
    void PaintObjects(QPainter& painter, TCanvas& canvas, TPaneObjectLayer::TUse use);
    TPaneObjectLayer::TKey ObjectLayerKey() const;
    void Repaint(TPaneObjectLayer::TUse objects);
    void PlaceChildren();
    void LoadSize(const pugi::xml_node& node);
    void LoadPriceScale(const pugi::xml_node& node);
    // The vertical scroll bar's scroll: held at either end of a scale of its own, it shows a
    // thirtieth more of empty prices beyond the data on each event.
    void VertScrollBarGrScroll(int oldPosition, int position);
    // The pane models and the pane's steps around an autosize switch.
    void WithAutoSizeTarget(const std::function<void(const TAutoSizePane&)>& action);

    IPaneHost* host_;
    std::unique_ptr<TLogicalLayerSet> ownContents_;
    TLayerSet* layers_;
    TGridDescriptor* timeAxis_ = nullptr;
    int16_t valueType_ = 0;
    double uniqueId_ = 0;
    int labelDigits_ = 4;
    bool bordersShown_ = false;
    std::vector<TPaneGridItem> grid_;
    int textHalf_ = 0, textHeight_ = 0;
    QWidget* mainPaint_;  // a TChartArea
    QWidget* rightPaint_; // a TPriceScale
    QWidget* toolPanel_;
    QImage buffer_, scaleBuffer_;
    // The price scale's background and grid labels, and what they were drawn from: a rate that
    // moves no label repaints only the boxes over them.
    QImage scaleBase_;
    std::string scaleBaseKey_;
    TPaneObjectLayer objectLayer_;
    TDrawnOffRangeLabels drawnOffRange_{false}, tradeOffRange_{true};
    std::unique_ptr<TPaneOverlays> overlays_;
    TPaneChartProperties chartProperties_;
    TGrScrollBar vScrollBar_{TScrollBarKind::Vertical};
    QWidget* vScrollBarWidget_;
    std::array<TspravLabelSet, 3> offRange_;
    TZoomStack zoomStates_;
    IPaneRoles* roles_ = nullptr; // a child object
    std::unique_ptr<TTradeLineModels> tradeModels_; // kept between trade-line passes
    std::unique_ptr<TTradeLinePass> tradePass_;     // where the last pass stopped
    bool tradeLinesQueued_ = false; // a later turn makes the lines a pass left
    // The bars and members the trade lines' start columns were last worked out for.
    struct TBarsStamp {
        uint64_t Members = 0;
        int Count = -1;
        std::array<double, 4> Times{}; // the first and last bars' times and axis times
        bool operator==(const TBarsStamp&) const = default;
    };
    static TBarsStamp BarsStampOf(const TGraphicsView& view, uint64_t members);
    TBarsStamp startTimesFor_;
    void QueueTradeLines();
    TwndList rateBoxes_;
    TPaneTradingSystems tradingSystems_{*this};
};

} // namespace korvane
