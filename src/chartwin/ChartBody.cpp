#include "chartwin/ChartBody.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chartwin/ToolSelector.h"

#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ScreenConstants.h"
#include "chart/SeriesItem.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneRefreshFlags.h"
#include "chartwin/ScrollBarWidget.h"
#include "core/DateTime.h"
#include "core/Rounding.h"
#include "core/ui/HandlerDetach.h"
#include "shell/ChartActionState.h"
#include "shell/WheelHook.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace korvane {

bool ChartWindowRebuilding = false;

namespace {
constexpr int VrulesSize = 10, HrulesSize = 11; // integer settings: price-scale width, time-rule height
constexpr int ScrollPanelHeight = 21;
constexpr int DefaultPaneHeight = 50;

TGrFrame* AsPane(TGridFrame* frame) {
    return static_cast<TGrFrame*>(frame);
}

bool LayerVisible(const TLayerSet& layers, const char* name) {
    try {
        return layers.GetLayer(name).IsVisible();
    } catch (const std::exception&) {
        return true; // the body's layer set always has the named layers
    }
}
} // namespace

int ChartBodyKind(TChartGraphType chartType) {
    switch (chartType) {
    case TChartGraphType::PointAndFigure:
        return 1;
    case TChartGraphType::Renko:
        return 2;
    case TChartGraphType::Kagi:
        return 3;
    default:
        return 0;
    }
}

TPriceKind PricePaneKind(TChartGraphType chartType) {
    switch (chartType) {
    case TChartGraphType::PointAndFigure:
        return {panekind::PointAndFigure, -1};
    case TChartGraphType::Renko:
        return {panekind::Renko, -3};
    case TChartGraphType::Kagi:
        return {panekind::Kagi, -6};
    default:
        return {panekind::Price, 0};
    }
}

// The splitter between two panes; dragging it gives the pane below the rows it gains.
class TGrFrameSet::TSplitterWidget : public QWidget {
public:
    TSplitterWidget(TGrFrameSet& body, QWidget* parent) : QWidget(parent), body_(body) {
        setCursor(Qt::SizeVerCursor);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::lightGray); // silver
        setPalette(p);
    }
    TGrSplit* Model = nullptr;

protected:
    // While dragging, a band where the bar would go; on release the panes take the move.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        pressY_ = e->globalPosition().toPoint().y();
        if (!band_)
            band_ = new QRubberBand(QRubberBand::Line, parentWidget());
        band_->setGeometry(geometry());
        band_->show();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (band_ && band_->isVisible())
            band_->setGeometry(geometry().translated(0, e->globalPosition().toPoint().y() - pressY_));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !band_ || !band_->isVisible())
            return;
        band_->hide();
        if (!Model)
            return;
        body_.ApplySplitMove(*Model, pressY_ - e->globalPosition().toPoint().y());
        body_.StorePaneHeightRatios();
        body_.RefreshDefault();
    }

private:
    TGrFrameSet& body_;
    QRubberBand* band_ = nullptr;
    int pressY_ = 0;
};

TGrFrameSet::TGrFrameSet(QWidget* parent, int kind)
    : QWidget(parent), kind_(kind), layers_([this](Tlayer& layer) { LayerClarityClick(layer); }) {
    properties_.CaptureGlobals();
    vertLines_ = std::make_unique<Tgroup>(TChartObjectContext{nullptr, nullptr, &timeAxis_, nullptr,
                                                              &layers_.GetLayer("VerticalLines"), &layers_});
    vertSelection_ = std::make_unique<Tgroup>(TChartObjectContext{
        nullptr, nullptr, &timeAxis_, nullptr, &layers_.GetLayer("VerticalLines"), &layers_});
    if (kind_ != 0)
        timeAxis_.RightAlign = false;
    timeAxis_.BindScrollBar(&timeScrollBar_);
    timeScrollBar_.OnChange = [this] { TimeScrollBarChange(); };
    timeScrollBar_.OnScroll = [this](TScrollCode code, int& requested) {
        if (timeScroller_.Scroll(timeScrollBar_, code, timeScrollBar_.Position(), requested))
            RefreshDefault();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grPanel_ = new QWidget;
    scroll->setWidget(grPanel_);
    scroll->viewport()->installEventFilter(this);
    grPanelScroll_ = scroll;
    layout->addWidget(scroll, 1);

    horRulesPanel_ = new QWidget(this);
    auto* rules = new QVBoxLayout(horRulesPanel_);
    rules->setContentsMargins(0, 0, 0, 0);
    rules->setSpacing(0);
    scrollPanel_ = new QWidget(horRulesPanel_);
    scrollPanel_->setFixedHeight(ScrollPanelHeight);
    auto* scrollLayout = new QHBoxLayout(scrollPanel_);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    auto* timeBar = new TScrollBarWidget(timeScrollBar_, Qt::Horizontal, scrollPanel_);
    timeBar->setObjectName(QStringLiteral("TimeScrollBar"));
    // The whole height of the panel, all the width the toolbar beside it leaves, and never less
    // than four arrow widths: a long toolbar shrinks to its chevron instead.
    timeBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    timeBar->setMinimumWidth(4 * ScrollPanelHeight);
    scrollLayout->addWidget(timeBar, 1);
    rules->addWidget(scrollPanel_);
    layout->addWidget(horRulesPanel_);

    ApplyRulerSizes();
    CreateToolSelector();
    BuildChartToolbar();
}

void TGrFrameSet::ApplyRulerSizes() {
    SetPriceScaleWidth(properties_.Integers[VrulesSize]);
    SetTimeRuleHeight(properties_.Integers[HrulesSize]);
}

TGrFrameSet::~TGrFrameSet() {
    DetachHandler(*this, {static_cast<QScrollArea*>(grPanelScroll_)->viewport()});
    ClearNavigatorLayers();       // a window that closes while active is not deactivated first
    vertSelection_->Clear(false); // the lines are vertLines_' to free
    // Panes first: they detach their models from the chart model, which outlives the body. Each
    // leaves the list before it goes, so that nothing a closing pane sets off finds a freed one.
    while (!Panes().empty()) {
        TGrFrame* pane = AsPane(Panes().front());
        Panes().erase(Panes().begin());
        delete pane;
    }
    Splitters().clear();
}

TGrFrame* TGrFrameSet::GetPane(int index) const {
    const auto& panes = Panes();
    return index >= 0 && index < static_cast<int>(panes.size()) ? AsPane(panes[index]) : nullptr;
}

TGrFrame* TGrFrameSet::GetPricePane() const {
    for (int i = 0; i < GetPaneCount(); ++i)
        if (IsPriceKind(GetPane(i)->Kind()))
            return GetPane(i);
    return nullptr;
}

TGrFrame* TGrFrameSet::GetLastPane() const {
    return GetPane(GetPaneCount() - 1);
}

TGrFrame* TGrFrameSet::AddPaneWithNewId(uint32_t kind, int16_t valueType,
                                        std::unique_ptr<TLogicalLayerSet> contents) {
    return AddPane(kind, valueType, std::move(contents), Now());
}

TGrFrame* TGrFrameSet::AddPane(uint32_t kind, int16_t valueType, std::unique_ptr<TLogicalLayerSet> contents,
                               double uniqueId) {
    auto* pane = new TGrFrame(this, grPanel_, &layers_, std::move(contents));
    pane->SetUniqueID(uniqueId);
    const uint32_t low = kind & 0xFFFF;
    if (low == panekind::TradingSystemOutput || low == panekind::TradingSystem)
        pane->Visible = LayerVisible(layers_, "TradingSystems");
    else if (low == panekind::Indicator)
        pane->Visible = LayerVisible(layers_, "Indicators");
    if (TGraphicsSet* set = pane->FirstGraphicsSet()) {
        set->UserObjects().SetCorrectorAll(pane);
        set->WorkingObjects().SetCorrectorAll(pane);
    }
    pane->SetKind(kind);
    pane->SetSignalValueType(valueType);
    if (IsPriceKind(kind))
        pane->AddRateBox();
    if (installRoles_)
        installRoles_(*pane);
    if (OnChange)
        pane->OnChanged = [this](TGridFrame&) { OnChange(*this); };
    pane->SetOwnerSet(this);

    // Heights: an indicator pane takes a share of the panel unless saved heights come back.
    pane->Height = DefaultPaneHeight;
    const int n = GetPaneCount();
    const int panel = grPanel_->height();
    if (kind != panekind::Price && !ChartWindowRebuilding) {
        auto autoHeight = [](TGrFrame* p, int h) {
            p->SetPaneHeight(h);
            p->SetAutoHeight(true);
        };
        if (n == 1) {
            autoHeight(pane, panel / 4);
        } else if (n == 2) {
            for (int i = 0; i < n; ++i)
                if (TGrFrame* p = GetPane(i); p->Kind() != panekind::Price && p->AutoHeight())
                    autoHeight(p, panel / 6);
            autoHeight(pane, panel / 6);
        } else if (n == 3) {
            bool allAuto = true;
            for (int i = 0; i < n; ++i)
                allAuto = allAuto && GetPane(i)->AutoHeight();
            if (allAuto)
                for (int i = 0; i < n; ++i)
                    if (TGrFrame* p = GetPane(i); p->Kind() != panekind::Price)
                        autoHeight(p, panel / 6);
            autoHeight(pane, panel / 6);
        }
    }
    pane->SetTimeAxis(&timeAxis_);

    auto& panes = Panes();
    const bool beforeSystemPane =
        panes.size() > 1 && (AsPane(panes.back())->Kind() & 0xFFFF) == panekind::TradingSystem;
    if (beforeSystemPane)
        panes.insert(panes.end() - 1, pane);
    else
        panes.push_back(pane);
    if (panes.size() >= 2) {
        auto splitter = std::make_unique<TGrSplit>();
        splitter->Height = std::max(1, ScrnConst().SplitterGap);
        splitter->PaneBelow = pane;
        auto& splitters = Splitters();
        if (beforeSystemPane) {
            splitter->PaneAbove = panes[panes.size() - 3];
            splitters.back()->PaneAbove = pane;
            splitters.insert(splitters.end() - 1, std::move(splitter));
        } else {
            splitter->PaneAbove = panes[panes.size() - 2];
            splitters.push_back(std::move(splitter));
        }
    }
    pane->setVisible(pane->Visible);
    AfterPanesChanged();
    StorePaneHeightRatios();
    if (panes.size() == 1)
        ApplyChartAreaBounds();
    QMetaObject::invokeMethod(
        this,
        [this] {
            ArrangePanes();
            RefreshDefault();
        },
        Qt::QueuedConnection);
    return pane;
}

TGrFrame* TGrFrameSet::AddPaneForNewModel(uint32_t kind, int16_t valueType, double uniqueId) {
    if (!GetPricePane() || !model_)
        return nullptr;
    auto set = std::make_unique<TGraphicsSet>(&timeAxis_, model_, layers_.FirstLayer());
    model_->GraphicsSets().Add(set.get());
    auto contents = std::make_unique<TLogicalLayerSet>();
    contents->Layers =
        GetPricePane()->LogicalLayerSet() ? GetPricePane()->LogicalLayerSet()->Layers : nullptr;
    set->LogicalLayer = contents->Layers ? contents->Layers->FirstLogicalLayer() : nullptr;
    contents->AddGraphicsSet(std::move(set));
    return AddPane(kind, valueType, std::move(contents), uniqueId);
}

int TGrFrameSet::RemovePane(TGrFrame* pane) {
    auto& panes = Panes();
    const int index = IndexOfPane(pane);
    if (index < 0 || panes.size() == 1 || pane->Kind() == 0 || pane->Kind() == 1)
        return -1;
    auto& splitters = Splitters();
    if (!splitters.empty()) {
        // The splitter above the pane goes (below it for the first pane); the one below bridges.
        const size_t gone = index == 0 ? 0 : static_cast<size_t>(index - 1);
        if (index > 0 && static_cast<size_t>(index) < splitters.size())
            splitters[index]->PaneAbove = panes[index - 1];
        splitters.erase(splitters.begin() + static_cast<std::ptrdiff_t>(gone));
    }
    if (active_ == pane)
        active_ = GetPane(index == 0 ? 1 : index - 1);
    if (std::vector<TSignalHolder*> instances = PaneInstances(*pane); !instances.empty())
        RemoveInstances(std::move(instances), true);
    panes.erase(panes.begin() + index);
    delete pane;
    if (active_)
        SetActivePane(active_);
    AfterPanesChanged();
    return 0;
}

int TGrFrameSet::IndexOfPaneById(double uniqueId) const {
    int found = -1;
    for (int i = 0; i < GetPaneCount(); ++i)
        if (GetPane(i)->UniqueID() == uniqueId)
            found = i;
    return found;
}

bool TGrFrameSet::HasTradingSystemPane() const {
    for (int i = 1; i < GetPaneCount(); ++i)
        if ((GetPane(i)->Kind() & 0xFFFF) == panekind::TradingSystem)
            return true;
    return false;
}

void TGrFrameSet::RemoveTradingSystemPane() {
    for (int i = GetPaneCount() - 1; i >= 1; --i)
        if ((GetPane(i)->Kind() & 0xFFFF) == panekind::TradingSystem) {
            RemovePane(GetPane(i));
            return;
        }
}

void TGrFrameSet::ArrangePanes() {
    auto& panes = Panes();
    if (panes.empty() || arranging_)
        return;
    arranging_ = true;
    const int gap = std::max(1, ScrnConst().SplitterGap);
    int needed = panes.front()->Visible ? AsPane(panes.front())->GetMinHeight() : 0;
    for (size_t i = 1; i < panes.size(); ++i)
        if (panes[i]->Visible)
            needed += panes[i]->Height;
    needed += static_cast<int>(panes.size() - 1) * gap;
    const QSize view = static_cast<QScrollArea*>(grPanelScroll_)->viewport()->size();
    const int clientWidth = view.width();
    const int clientHeight = std::max(view.height(), needed);
    if (grPanel_->size() != QSize(clientWidth, clientHeight))
        grPanel_->resize(clientWidth, clientHeight);
    auto& splitters = Splitters();
    int y = clientHeight;
    for (size_t i = panes.size() - 1; i >= 1; --i) {
        TGridFrame* pane = panes[i];
        if (!pane->Visible)
            continue;
        pane->Top = y - pane->Height;
        pane->Width = clientWidth;
        y = pane->Top;
        if (i - 1 < splitters.size()) {
            TGrSplit& s = *splitters[i - 1];
            s.Height = gap;
            s.Top = pane->Top - gap;
            s.Width = clientWidth;
            y = s.Top;
        }
    }
    TGridFrame* first = panes.front();
    first->Top = 0;
    first->Height = std::max(0, y);
    first->Width = clientWidth;
    for (TGridFrame* p : panes)
        AsPane(p)->setGeometry(0, p->Top, p->Width, p->Height);
    SyncSplitterWidgets();
    arranging_ = false;
}

void TGrFrameSet::ApplySplitMove(TGrSplit& split, int delta) {
    if (!split.PaneAbove || !split.PaneBelow)
        return;
    TGrFrame* above = AsPane(split.PaneAbove);
    TGrFrame* below = AsPane(split.PaneBelow);
    TGrFrame* shrinking = delta < 0 ? below : above;
    TGrFrame* growing = delta < 0 ? above : below;
    if (delta != 0) {
        const int old = shrinking->Height;
        shrinking->SetPaneHeight(std::min(old, shrinking->FrameCanResize(old - std::abs(delta))));
        growing->SetPaneHeight(growing->Height + old - shrinking->Height);
    }
    ArrangePanes();
}

void TGrFrameSet::SyncSplitterWidgets() {
    auto& splitters = Splitters();
    while (splitterWidgets_.size() > splitters.size()) {
        delete splitterWidgets_.back();
        splitterWidgets_.pop_back();
    }
    while (splitterWidgets_.size() < splitters.size()) {
        auto* w = new TSplitterWidget(*this, grPanel_);
        w->show();
        splitterWidgets_.push_back(w);
    }
    for (size_t i = 0; i < splitters.size(); ++i) {
        TGrSplit& s = *splitters[i];
        splitterWidgets_[i]->Model = &s;
        splitterWidgets_[i]->setGeometry(0, s.Top, s.Width, s.Height);
        splitterWidgets_[i]->setVisible(s.PaneBelow && s.PaneBelow->Visible);
    }
}

void TGrFrameSet::ArrangeTradingSystemPanes() {
    for (int i = 1; i < GetPaneCount(); ++i)
        if (TGrFrame* p = GetPane(i); (p->Kind() & 0xFFFF) == panekind::TradingSystem)
            p->Height = p->FrameCanResize(0);
    ArrangePanes();
}

void TGrFrameSet::SetActivePane(TGrFrame* pane) {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->SetActive(false);
    if (!pane)
        return;
    active_ = pane;
    pane->SetActive(true);
    UpdatePaneBorders();
}

void TGrFrameSet::UpdatePaneBorders() {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->UpdateBorderPanels(GetPane(i)->Active());
}

void TGrFrameSet::SetPriceScaleWidth(int width) {
    priceScaleWidth_ = std::max(0, width);
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->UpdateBorderPanels(GetPane(i)->Active());
    ApplyChartAreaBounds();
}

void TGrFrameSet::FitPriceScaleTo(int width) {
    if (width <= labelScaleWidth_)
        return;
    const int before = PriceScaleWidth();
    labelScaleWidth_ = width;
    if (PriceScaleWidth() != before)
        SetPriceScaleWidth(priceScaleWidth_);
}

void TGrFrameSet::SetTimeRuleHeight(int height) {
    horRulesPanel_->setFixedHeight(std::max(0, height) +
                                   (scrollPanel_->isHidden() ? 1 : scrollPanel_->height()));
}

void TGrFrameSet::SetScrollPanelVisible(bool visible) {
    if (visible == !scrollPanel_->isHidden())
        return;
    const int rule = horRulesPanel_->height() - (scrollPanel_->isHidden() ? 1 : scrollPanel_->height());
    if (visible) {
        scrollPanel_->setFixedHeight(scrollPanelHeight_);
        scrollPanel_->show();
        horRulesPanel_->setFixedHeight(rule + scrollPanelHeight_);
    } else {
        scrollPanelHeight_ = scrollPanel_->height();
        scrollPanel_->hide();
        horRulesPanel_->setFixedHeight(rule + 1);
    }
}

void TGrFrameSet::ResizePanePanel() {
    grPanel_->resize(static_cast<QScrollArea*>(grPanelScroll_)->viewport()->size());
    GrPanelResize();
}

void TGrFrameSet::GrPanelResize() {
    RestorePaneHeightRatios();
    ArrangePanes();
    ApplyChartAreaBounds();
    BuildTimeGrid();
    RepaintTimeRule();
}

void TGrFrameSet::ApplyChartAreaBounds() {
    TGrFrame* first = GetPane(0);
    if (!first)
        return;
    const QWidget* area = first->ChartArea();
    chartLeft_ = area->mapTo(this, QPoint(0, 0)).x();
    chartRight_ = chartLeft_ + area->width();
    if (chartRight_ - chartLeft_ != timeAxis_.Length())
        timeAxis_.SetLength(chartRight_ - chartLeft_);
}

void TGrFrameSet::AfterPanesChanged() {
    ArrangePanes();
    UpdatePaneBorders();
}

void TGrFrameSet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    GrPanelResize();
}

bool TGrFrameSet::eventFilter(QObject* watched, QEvent* event) {
    // The wheel scrolls time, not the pane stack.
    if (event->type() == QEvent::Wheel && watched == static_cast<QScrollArea*>(grPanelScroll_)->viewport()) {
        if (!WheelComesFromHook())
            WheelScroll(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    if (event->type() == QEvent::Resize && watched == static_cast<QScrollArea*>(grPanelScroll_)->viewport())
        ResizePanePanel();
    return QWidget::eventFilter(watched, event);
}

bool TGrFrameSet::WheelComesFromHook() const {
    return dynamic_cast<const IChartWindowState*>(window()) != nullptr;
}

void TGrFrameSet::wheelEvent(QWheelEvent* event) {
    if (!WheelComesFromHook())
        WheelScroll(event->angleDelta().y());
    event->accept();
}

bool TGrFrameSet::event(QEvent* event) {
    if (event->type() == TChartWheelEvent::EventType) {
        WheelScroll(static_cast<TChartWheelEvent*>(event)->AngleDelta.y());
        return true;
    }
    return QWidget::event(event);
}

void TGrFrameSet::RefreshPanes(uint8_t flags) {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->ApplyRefreshFlags(flags);
}

void TGrFrameSet::RepaintPanes(TPaneObjectLayer::TUse objects) {
    for (int i = 0; i < GetPaneCount(); ++i)
        if (TGrFrame* p = GetPane(i); p->Visible && p->HasPriceRange())
            objects == TPaneObjectLayer::TUse::KeepIfValid ? p->RepaintForRate() : p->FullRepaint();
}

void TGrFrameSet::SetPanesDragging(bool dragging) {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->ObjectsDragging = dragging;
}

void TGrFrameSet::FitPriceAxes() {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->FitPriceAxis();
}

void TGrFrameSet::SetTimeRule(IBodyTimeRule& rule) {
    timeRule_ = &rule;
    rule.Widget().setParent(horRulesPanel_);
    static_cast<QVBoxLayout*>(horRulesPanel_->layout())->insertWidget(0, &rule.Widget(), 1);
}

void TGrFrameSet::BuildTimeGrid() {
    if (timeRule_)
        timeRule_->BuildTimeGrid();
}

void TGrFrameSet::RepaintTimeRule() {
    if (timeRule_)
        timeRule_->Repaint();
}

void TGrFrameSet::DrawTimeTicks(TCanvas& canvas, TGrFrame& pane, int width, int height) {
    if (timeRule_)
        timeRule_->DrawTimeTicks(canvas, pane, width, height);
}

void TGrFrameSet::StorePaneHeightRatios() {
    const int panel = PanePanel()->height();
    for (int i = 0; i < GetPaneCount(); ++i) {
        TGrFrame* pane = GetPane(i);
        pane->HeightRateIsNull = panel <= 0;
        pane->HeightRate = panel > 0 ? double(pane->Height) / panel : 0.0;
    }
}

void TGrFrameSet::RestorePaneHeightRatios() {
    if (!KeepProportions)
        return;
    for (int i = 0; i < GetPaneCount(); ++i)
        if (GetPane(i)->HeightRateIsNull)
            return;
    const int panel = PanePanel()->height();
    // The first pane takes what the others leave.
    for (int i = GetPaneCount() - 1; i >= 1; --i) {
        TGrFrame* pane = GetPane(i);
        if (!pane->Visible)
            continue;
        const bool autoHeight = pane->AutoHeight();
        const int h = static_cast<int>(RoundHalfEven(panel * pane->HeightRate));
        pane->SetPaneHeight(std::max(h, pane->GetMinHeight()));
        pane->SetAutoHeight(autoHeight);
    }
}

} // namespace korvane
