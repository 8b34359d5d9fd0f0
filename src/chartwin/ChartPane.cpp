/*
 * Implements the chart pane widget TGrFrame. The pane splits itself into a chart area, a price
 * scale and a narrow tool panel holding a vertical scroll bar, and paints the first two from
 * off-screen images that are rebuilt when their size no longer matches. Its contents are a logical
 * layer set of graphics sets, each with its own price axis; resizing, scrolling, zoom undo and
 * auto-size all end by measuring those axes against the chart area's height and rebuilding the
 * price grid. Host calls go through IPaneHost, which may be null; mouse, cross-hair and menu work
 * goes to roles_, and Mouse and CrossHair need it set.
 */
#include "chartwin/ChartPane.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LabeledLines.h"
#include "chart/Layers.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLines.h"
#include "chart/ScreenConstants.h"
#include "chart/SignalLabel.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/PaneHost.h"
#include "chartwin/PaneMouseGeometry.h"
#include "chartwin/PaneOverlays.h"
#include "chartwin/PaneRoles.h"
#include "chartwin/PriceAutoSize.h"
#include "chartwin/ScrollBarWidget.h"
#include "chartwin/TradeLineLooks.h"
#include "chartwin/TradeObjectSync.h"
#include "core/Rounding.h"
#include "core/ui/HandlerDetach.h"
#include "settings/DrawingGlobals.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QContextMenuEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace korvane {

namespace {
// Chart color indices for the pane border, passed to GetChartColor by whether the pane is active.
constexpr int ActiveBorder = 21, InactiveBorder = 22;
// Pixels added to the trend rows' height of a trading-system pane in FrameCanResize.
constexpr int TradingSystemRowExtra = 5;
// Tool panel width when no scroll bar shows; with the scroll bar shown, ShowVertScrollBar makes it
// 22.
constexpr int ToolPanelNarrow = 1;

// A positive minimum for screens taller than the constants cover.
constexpr int TallScreenMinHeight = 100;

} // namespace

bool IsPriceKind(uint32_t kind) {
    // Only the low 16 bits carry the pane kind; higher bits are ignored by every kind test in this
    // file.
    const uint32_t k = kind & 0xFFFF;
    return k == panekind::Price || k == panekind::Kagi || k == panekind::Renko ||
           k == panekind::PointAndFigure;
}

// The chart area: shows the pane's off-screen picture.
class TGrFrame::TChartArea : public QWidget {
public:
    explicit TChartArea(TGrFrame& pane) : QWidget(&pane), pane_(pane) {
        // The widget paints every pixel itself, so Qt skips erasing its background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The picture is rebuilt here only when its size no longer matches; otherwise the last
        // picture is reused, so changes of content must rebuild it elsewhere.
        if (pane_.buffer_.size() != size())
            pane_.PaintToBuffer(false, width(), height());
        QPainter painter(this);
        // Only the damaged parts (a cross-hair move repaints two thin strips).
        if (pane_.roles_)
            pane_.roles_->PaintChartArea(painter, pane_.buffer_, event->region());
        else
            painter.drawImage(0, 0, pane_.buffer_);
    }

private:
    TGrFrame& pane_;
};

// The price scale at the right edge.
class TGrFrame::TPriceScale : public QWidget {
public:
    explicit TPriceScale(TGrFrame& pane) : QWidget(&pane), pane_(pane) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // As with the chart area, the scale image is rebuilt only on a size change, while the
        // roles paint over it on every paint.
        if (pane_.scaleBuffer_.size() != size())
            pane_.PaintPriceScale(false, width(), height());
        QPainter painter(this);
        painter.drawImage(0, 0, pane_.scaleBuffer_);
        if (pane_.roles_) {
            TQtCanvas canvas(painter);
            pane_.roles_->PaintPriceScaleOver(canvas, width(), height());
        }
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (pane_.roles_)
            pane_.roles_->PriceScaleMenu(event->globalPos());
    }

private:
    TGrFrame& pane_;
};

TGrFrame::TGrFrame(IPaneHost* host, QWidget* parent, TLayerSet* layers,
                   std::unique_ptr<TLogicalLayerSet> contents)
    : QWidget(parent), host_(host), ownContents_(std::move(contents)), layers_(layers) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    mainPaint_ = new TChartArea(*this);
    rightPaint_ = new TPriceScale(*this);
    toolPanel_ = new QWidget(this);
    // The chart colors, numbers and fonts are read through the host's properties; without a host
    // the holder is null.
    chartProperties_.SetHolder(host_ ? &host_->Properties() : nullptr);
    // Three sets of two labels, one for orders and one for objects. The set equal to Below gets
    // bottom-edge labels, the one equal to Above gets top-edge labels, and any other set gets date
    // labels.
    const char* captions[3][2] = {{"lowest order: ", "lowest object: "},
                                  {"higest order: ", "higest object: "},
                                  {"orders: ", "objects: "}};
    for (int set = 0; set < 3; ++set)
        for (const char* caption : captions[set]) {
            TspravLabel& label = offRange_[set].Add(std::make_unique<TspravLabel>());
            label.Caption = caption;
            label.Kind = set == Below   ? TspravLabel::BottomEdge
                         : set == Above ? TspravLabel::TopEdge
                                        : TspravLabel::DateLabel;
            label.Provider = this;
        }
    // Shown while the pane keeps its own price scale: scrolls the prices of its models.
    auto* bar = new TScrollBarWidget(vScrollBar_, Qt::Vertical, toolPanel_);
    bar->setObjectName(QStringLiteral("VertScrollBar"));
    bar->hide();
    vScrollBarWidget_ = bar;
    // The end of a scroll is dropped; every other scroll code moves the prices.
    vScrollBar_.OnGrScroll = [this](TScrollCode code, int oldPosition, int& position) {
        if (code != TScrollCode::EndScroll) // the end of a scroll moves nothing
            VertScrollBarGrScroll(oldPosition, position);
    };
    // Each set's axis takes the new scroll position, then the grid is rebuilt for the chart area's
    // height less the bottom margin, and the pane is repainted.
    vScrollBar_.OnChange = [this] {
        if (!Contents())
            return;
        for (int i = 0; i < Contents()->Count(); ++i)
            Contents()->Items(i)->PriceAxis().ApplyScrollPosition();
        BuildPriceGrid(false, mainPaint_->height() - BottomMargin());
        FullRepaint();
    };
    // Default overlays always exist, so SetActive(true) can use them; SetOverlays ignores null to
    // keep it that way.
    overlays_ = std::make_unique<TPaneOverlays>(*this, *this, *this);
    if (ownContents_) {
        // Owned contents are tied to this pane's scroll bar and back-pointers; contents not owned
        // by the pane are left as they are.
        ownContents_->SetScrollBar(&vScrollBar_);
        SetContents(ownContents_.get());
        ownContents_->Pane = this;
        for (int i = 0; i < ownContents_->Count(); ++i)
            ownContents_->Items(i)->Pane = this;
    }
    SetActive(false);
}

TGrFrame::~TGrFrame() {
    // The roles' filters and handlers call into the pane: they come off before its members go.
    for (QObject* handler : findChildren<QObject*>())
        if (!handler->isWidgetType())
            DetachHandler(*handler, {mainPaint_, rightPaint_});
    // The hover pointer is cleared so the body holds no pointer to a pane that is gone.
    if (TGrFrameSet* body = Body(); body && body->HoveredPane() == this)
        body->SetHoveredPane(nullptr);
    if (!ownContents_)
        return;
    // Each set's pane pointer is cleared first. Sets other than their model's main set are then
    // removed from the model, while the main set stays with it.
    for (int i = 0; i < ownContents_->Count(); ++i) {
        TGraphicsSet* set = ownContents_->Items(i);
        set->Pane = nullptr;
        if (TGraphicsScreen* owner = set->Owner(); owner && set != &owner->MainSet())
            owner->RemoveGraphicsSet(set);
    }
}

void TGrFrame::SetOverlays(std::unique_ptr<TPaneOverlays> overlays) {
    if (overlays)
        overlays_ = std::move(overlays);
}

TPaneMouse& TGrFrame::Mouse() const {
    return roles_->Mouse();
}

TcrossDescriptor& TGrFrame::CrossHair() const {
    return roles_->CrossHair();
}

TGrFrameSet* TGrFrame::Body() const {
    return host_ ? host_->HostBody() : nullptr;
}

TGraphicsSet* TGrFrame::FirstGraphicsSet() const {
    return Contents() ? Contents()->FirstGraphicsSet() : nullptr;
}

TGraphicsView* TGrFrame::GetGraphicsView() const {
    TGraphicsSet* set = FirstGraphicsSet();
    return set && set->ViewCount() > 0 ? set->View(0) : nullptr;
}

void TGrFrame::SetActive(bool active) {
    TGridFrame::SetActive(active);
    if (active)
        overlays_->ShowItemInfo();
    else if (roles_)
        roles_->PaneDeactivated();
    FireChanged();
}

int TGrFrame::BottomMargin() const {
    return PaneBottomMargin(Kind());
}

int TGrFrame::GetMinHeight() const {
    // A screen constant that is zero or negative falls back to 100.
    const int constant = ScrnConst().PaneMinHeight;
    return constant > 0 ? constant : TallScreenMinHeight;
}

int TGrFrame::MinHeight() const {
    // A hidden pane asks for no height.
    return Visible ? GetMinHeight() : 0;
}

// Other kinds get at least the minimum height. A trading-system pane gets a height fixed by the
// price pane's trend systems and ignores the height asked for; example: 3 trend systems give 3 ×
// TrendRowHeight + 5. Without a host or a price pane it takes the height asked for.
int TGrFrame::FrameCanResize(int newHeight) const {
    if ((Kind() & 0xFFFF) != panekind::TradingSystem)
        return std::max(newHeight, GetMinHeight());
    if (host_ && host_->GetPricePane())
        // One row per trading system of the price pane that shows trends.
        return host_->GetPricePane()->TradingSystems().CountTrendSystems() * TrendRowHeight +
               TradingSystemRowExtra;
    return newHeight;
}

// True only when there is at least one set and every set's price axis has its range set.
bool TGrFrame::HasPriceRange() const {
    if (!Contents())
        return false;
    for (int i = 0; i < Contents()->Count(); ++i)
        if (!Contents()->Items(i)->PriceAxis().RangeSet())
            return false;
    return Contents()->Count() > 0;
}

void TGrFrame::UpdateBorderPanels(bool active) {
    // Borders show only when the host has more than one pane. The border color is kept as a widget
    // property for paintEvent.
    bordersShown_ = host_ && host_->GetPaneCount() > 1;
    setProperty("borderColor", static_cast<unsigned>(GetChartColor(active ? ActiveBorder : InactiveBorder)));
    PlaceChildren();
    update();
}

// Left to right: chart area, price scale, tool panel, inside a 1-pixel border when borders show.
// Example: width 400, scale 60, tool 22 gives inner 398, chart 316 at x 1, scale at x 317 and tool
// at x 377.
void TGrFrame::PlaceChildren() {
    const int border = bordersShown_ ? 1 : 0;
    const int scale = host_ ? host_->PriceScaleWidth() : 50;
    const int tool = toolPanel_->isVisible() ? toolPanel_->width() : 0;
    const int inner = std::max(0, width() - 2 * border);
    const int chartWidth = std::max(0, inner - scale - tool);
    const int h = std::max(0, height() - 2 * border);
    mainPaint_->setGeometry(border, border, chartWidth, h);
    rightPaint_->setGeometry(border + chartWidth, border, std::min(scale, inner), h);
    toolPanel_->setGeometry(border + chartWidth + scale, border, tool, h);
    // The scroll bar fills the tool panel; its coordinates are relative to the panel.
    vScrollBarWidget_->setGeometry(0, 0, tool, h);
}

void TGrFrame::ShowVertScrollBar(bool hasOwnScale, bool allAuto) {
    if (!host_)
        return;
    // The bar is hidden and the panel is 1 pixel wide for a trading-system pane, when every set
    // auto-sizes, or when the pane has no price scale of its own.
    const bool narrow = (Kind() & 0xFFFF) == panekind::TradingSystem || allAuto || !hasOwnScale;
    toolPanel_->setFixedWidth(narrow ? ToolPanelNarrow : 22);
    vScrollBarWidget_->setVisible(!narrow);
    PlaceChildren();
}

void TGrFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceChildren();
    FrameResize();
}

void TGrFrame::paintEvent(QPaintEvent*) {
    // Only the border color is painted here; the child widgets cover the rest.
    if (!bordersShown_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ChartQColor(property("borderColor").toUInt()));
}

void TGrFrame::ResetVerticalExtent() {
    if (!Contents())
        return;
    for (int i = 0; i < Contents()->Count(); ++i) {
        TVGridDescr& axis = Contents()->Items(i)->PriceAxis();
        axis.SetLength(PlotLength(mainPaint_->height() - BottomMargin(), axis));
    }
}

// Example: bottom 300 with a top margin of 10 gives 289; the result is never negative.
int TGrFrame::PlotLength(int bottom, const TVGridDescr& axis) {
    // The plot starts the axis' top margin down; its lowest row is the last above the bottom.
    return std::max(0, bottom - 1 - axis.TopMargin());
}

void TGrFrame::FrameResize() {
    if (!Contents())
        return;
    // The refresh flags are applied before the axes are re-measured and fitted.
    ApplyRefreshFlags(0x04);
    ResetVerticalExtent();
    FitPriceAxis();
}

// Builds a description of this pane's sets together with callbacks into the pane and its host,
// then hands it to the action; with no sets nothing runs. All three auto-size calls go through
// here.
void TGrFrame::WithAutoSizeTarget(const std::function<void(const TAutoSizePane&)>& action) {
    if (!Contents() || Contents()->Count() == 0)
        return;
    std::vector<TGraphicsSet*> sets;
    for (int i = 0; i < Contents()->Count(); ++i)
        sets.push_back(Contents()->Items(i));
    TAutoSizePane pane;
    pane.Sets = sets;
    pane.TradingSystemPane = (Kind() & 0xFFFF) == panekind::TradingSystem;
    pane.PricePane = host_ && host_->GetPricePane() == this;
    pane.Relayout = [this] { FitPriceAxis(); };
    pane.Repaint = [this] { FullRepaint(); };
    pane.ShowPriceScrollBar = [this](bool shown) { vScrollBarWidget_->setVisible(shown); };
    pane.OneToOne = [this](TAutoSizeStage stage) {
        if (host_)
            host_->Scale11AutoSizeHook(*this, stage);
    };
    pane.Toggled = [this] {
        if (host_)
            host_->HandleVSBvisible();
        FireChanged();
    };
    action(pane);
}

void TGrFrame::ToggleAutoSize() {
    WithAutoSizeTarget([](const TAutoSizePane& pane) { korvane::ToggleAutoSize(pane); });
}

void TGrFrame::AutoSizeOn() {
    WithAutoSizeTarget([](const TAutoSizePane& pane) { korvane::AutoSizeOn(pane); });
}

void TGrFrame::AutoSizeOff() {
    WithAutoSizeTarget([](const TAutoSizePane& pane) { korvane::AutoSizeOff(pane); });
}

bool TGrFrame::IsAutoSize() const {
    TGraphicsSet* first = FirstGraphicsSet();
    // Auto-size is read from the first set only.
    return first && first->Contents().AutoScale;
}

void TGrFrame::FitPriceAxis() {
    // The visible time span runs from the time axis's origin to origin plus span. A set whose
    // price range over that span comes back empty keeps its previous data range.
    if (!timeAxis_ || !Contents())
        return;
    const double from = timeAxis_->Origin();
    const double to = from + timeAxis_->Span();
    TGraphicsScreen* model = host_ ? host_->ChartModel() : nullptr;
    // Data is marked present only when the model's active view has candles and the time axis has
    // data.
    const bool hasBars =
        model && model->ActiveView() && model->ActiveView()->CandleCount() > 0 && timeAxis_->HasData;
    for (int i = 0; i < Contents()->Count(); ++i) {
        TGraphicsSet& set = *Contents()->Items(i);
        set.PriceAxis().HasData = hasBars;
        if (const auto range = set.GetPriceRange(from, to))
            set.PriceAxis().SetDataRange(false, range->first, range->second);
        set.PriceAxis().SetLength(PlotLength(mainPaint_->height() - BottomMargin(), set.PriceAxis()));
    }
    BuildPriceGrid(false, mainPaint_->height() - BottomMargin());
}

TColor TGrFrame::GetChartColor(int index) const {
    return chartProperties_.GetChartColor(index);
}

int32_t TGrFrame::GetChartInt(int index) const {
    return chartProperties_.GetChartInt(index);
}

const TFontDesc& TGrFrame::GetChartFont(int index) const {
    return chartProperties_.GetChartFont(index);
}

std::optional<TRect> TGrFrame::ChartAreaRect() const {
    // Always has a value: the chart area in its own coordinates.
    return TRect{0, 0, mainPaint_->width(), mainPaint_->height()};
}

void TGrFrame::AddRateBox() {
    // There is at most one "BuySell" box per pane.
    if (rateBoxes_.FindByName("BuySell"))
        return;
    auto box = std::make_unique<TchartWND>("BuySell", TchartWND::DefaultLeft, TchartWND::DefaultTop,
                                           TchartWND::DefaultRight - TchartWND::DefaultLeft,
                                           TchartWND::DefaultBottom - TchartWND::DefaultTop, this);
    box->DefaultPosition = true;
    rateBoxes_.Add(std::move(box));
}

void TGrFrame::PaintRateBoxes(TCanvas& canvas) {
    // A slot value of 0 hides every rate box.
    if (GetChartInt(ChartIntSlot::BSwndVisible) == 0)
        return;
    rateBoxes_.Paint(canvas, TPenMode::Copy, canvas.Surface());
}

// The first set's price axis is saved together with the time axis; UndoZoom pops them.
void TGrFrame::PushZoomState(bool timeZoom) {
    TGraphicsSet* set = FirstGraphicsSet();
    if (set && timeAxis_)
        zoomStates_.Push(set->PriceAxis(), *timeAxis_, timeZoom);
}

void TGrFrame::UndoZoom() {
    TGraphicsSet* set = FirstGraphicsSet();
    if (!set || !timeAxis_)
        return;
    // With an empty stack, nothing changes.
    const std::unique_ptr<TZoomStack::TState> state = zoomStates_.Pop();
    if (!state)
        return;
    // The price axis is restored and its grid rebuilt before the time axis is restored and
    // scrolled back. The host then decides what to repaint; without a host the whole pane is
    // repainted.
    set->PriceAxis().AssignFrom(state->Price);
    BuildPriceGrid(false, mainPaint_->height() - BottomMargin());
    timeAxis_->AssignFrom(state->Time);
    timeAxis_->ScrollToPosition(state->Time.SavedScrollPosition(), false);
    if (host_)
        host_->PaneZoomUndone(*this, state->TimeZoom);
    else
        FullRepaint();
}

void TGrFrame::ResetAllLabelPositions() {
    TGraphicsSet* first = FirstGraphicsSet();
    // Every labeled line among the first set's user objects puts its label back in its default
    // place.
    if (first)
        for (TBg* object : first->UserObjects().Members())
            if (auto* line = dynamic_cast<TlabeledOrtLine*>(object))
                line->Label().DefaultPlace = true;
    // The price lines' labels go back together when any of them was moved.
    if (TGraphicsView* view = host_ && host_->ChartModel() ? GetGraphicsView() : nullptr) {
        T_o_Label* labels[] = {&view->CurrentRateLine().Label(), &view->HighLine().Label(),
                               &view->LowLine().Label()};
        // The three price-line labels are reset together, and only when at least one of them was
        // moved.
        if (!labels[0]->DefaultPlace || !labels[1]->DefaultPlace || !labels[2]->DefaultPlace)
            for (T_o_Label* label : labels)
                label->DefaultPlace = true;
    }
    if (TLogicalLayerSet* sets = LogicalLayerSet())
        for (int s = 0; s < sets->Count(); ++s)
            for (int v = 0; v < sets->Items(s)->ViewCount(); ++v)
                if (TGraphicsView* view = sets->Items(s)->View(v); view->Active && view->Label())
                    view->Label()->DefaultPosition = true;
    if (TchartWND* box = RateBox())
        box->SetDefaultPosition();
    // The repaint comes before the trade-line looks are stored.
    FullRepaint();
    // The trade lines keep their default places across the next rebuild.
    if (first && first->Owner())
        StoreTradeLineLooks(*first->Owner(), first->UserObjects());
}

} // namespace korvane
