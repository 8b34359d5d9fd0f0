// The pane's main popup: its sections of items, priced captions and states, and the dotted line
// that blinks at the clicked row while it is open.
#include "chartwin/PaneMenu.h"

#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartGridFrames.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/PaneHistoryCommands.h"
#include "chartwin/PaneQuickLists.h"
#include "chartwin/PaneTrading.h"
#include "chartwin/PaneTradingSystemCommands.h"
#include "chartwin/TradeLineCommands.h"
#include "core/Dictionary.h"
#include "core/Seam.h"
#include "core/ui/QuestionDialogs.h"
#include "market/CandleIntervals.h"
#include "orders/EntryOrderRules.h"
#include "settings/DrawingGlobals.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace korvane {

namespace {
// The line toggles its visibility every 60 ms, so one on-off cycle takes 120 ms.
constexpr int BlinkMs = 60;
// Set as the menu's object name and passed to every AddPopupRuleItem call here.
const char* const P = "OrderMenu";

// The dotted line across the chart area at the clicked row, in the complement of the chart
// background; it blinks until the popup closes.
class TMenuLine : public QWidget {
public:
    // A child of the chart area, one pixel high across the area's width as it is at creation;
    // mouse events pass through it, so clicks reach the chart.
    TMenuLine(QWidget* area, int row, QColor color) : QWidget(area), color_(color) {
        setObjectName("PaneMenuLine");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, row, area->width(), 1);
        timer_.setInterval(BlinkMs);
        // The timer is a member, so deleting the widget stops the blinking.
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { setVisible(!isVisible()); });
        timer_.start();
        show();
    }

protected:
    // The widget is one pixel high, so the line is drawn along its only row.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(color_, 1, Qt::DotLine));
        painter.drawLine(0, 0, width(), 0);
    }

private:
    QColor color_;
    QTimer timer_;
};

std::string Text(const char* term, const char* def) {
    return Dictionary().GetText(term, def);
}
std::string TextById(int id, const char* def) {
    return Dictionary().TextById(id, def);
}

void SetState(QAction* a, bool visible, bool enabled) {
    a->setVisible(visible);
    a->setEnabled(enabled);
}
// Made checkable first, since Qt ignores setChecked on an action that is not checkable.
void SetCheck(QAction* a, bool checked) {
    a->setCheckable(true);
    a->setChecked(checked);
}

// Runs `f` with the pane while it lives.
template <class F> void OnTriggered(QAction* a, const QPointer<TGrFrame>& guard, F f) {
    // The action is the connection's context, so the connection ends with the action; the guard
    // skips the call when the pane has been deleted by the time the item fires.
    QObject::connect(a, &QAction::triggered, a, [guard, f] {
        if (guard)
            f(*guard);
    });
}
// The same with the pane's body, while both live.
template <class F> void OnTriggeredWithBody(QAction* a, const QPointer<TGrFrame>& guard, F f) {
    // The slot also receives the action's checked state, which the toggling items pass on.
    QObject::connect(a, &QAction::triggered, a, [guard, f](bool on) {
        if (guard && guard->Body())
            f(*guard->Body(), on);
    });
}

// An indicator view is one an indicator instance feeds; an indicator pane's kind is its
// instances' value type, so the kind alone does not tell.
bool HasShownIndicatorView(const TGrFrame& pane) {
    // Looks through every logical layer set, not only the first, for an active view fed by an
    // indicator instance.
    if (TLogicalLayerSet* sets = pane.LogicalLayerSet())
        for (int s = 0; s < sets->Count(); ++s)
            for (int v = 0; v < sets->Items(s)->ViewCount(); ++v)
                if (sets->Items(s)->View(v)->Active && sets->Items(s)->View(v)->SignalHolder())
                    return true;
    return false;
}

// Needs a body: it is called only from ApplyOpeningStates, which Build runs only when the pane has
// one. The entries are the intervals above the window's interval; with none, the item and its
// separator are hidden.
void FillHiLowSubmenu(TGrFrame& pane, QMenu& sub, QAction* item, QAction* separator) {
    TGrFrameSet* body = pane.Body();
    const std::string caption = TextById(70069, "Hi/Lo interval");
    std::vector<std::pair<std::string, const Tinterval*>> entries;
    IntervalsList().FillHigherIntervals(entries, body->WindowInterval());
    if (entries.empty()) {
        item->setVisible(false);
        separator->setVisible(false);
        return;
    }
    // An action group is exclusive by default, so at most one interval shows checked.
    auto* group = new QActionGroup(&sub);
    item->setText(QString::fromStdString(caption));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Tinterval* entry = entries[i].second;
        const int code = entry ? entry->code : -1;
        // An entry with a null interval gets code -1 and is always listed; any other only when its
        // interval's flag is set.
        if (code != -1 && !IntervalFlag(IntervalRow(code)))
            continue;
        // The code -1 entry takes its caption from the dictionary, with the list's own text as the
        // default.
        const std::string name = code == -1 ? TextById(70072, entries[i].first.c_str()) : entries[i].first;
        QAction* a = sub.addAction(QString::fromStdString(name));
        a->setObjectName(QStringLiteral("HiLo_%1").arg(code));
        a->setCheckable(true);
        group->addAction(a);
        // The body's current highest interval is checked and its name appended to the item's
        // caption, as "Hi/Lo interval (name)".
        if (code == body->GetHighestTimeInterval()) {
            a->setChecked(true);
            item->setText(QString::fromStdString(caption + " (" + name + ")"));
        }
        QPointer<TGrFrame> guard(&pane);
        // Captures the guard and the code by value, since the menu lives on after this call.
        QObject::connect(a, &QAction::triggered, a, [guard, code] {
            if (!guard || !guard->Body())
                return;
            guard->Body()->SetHighestTimeInterval(code);
            guard->ApplyRefreshFlags(4);
            guard->FullRepaint();
        });
    }
}
} // namespace

// Only the low 16 bits of the kind are compared; a price pane or a pane without a body is never
// deleted here.
void AskDeleteFrame(TGrFrame& pane) {
    if (!pane.Body() || (pane.Kind() & 0xFFFF) == panekind::Price)
        return;
    QPointer<TGrFrame> guard(&pane);
    // Answer 0 is the first button, "Delete"; any other answer leaves the pane.
    const int answer = TQyeryWindow::Execute(
        TextById(10183, "Delete frame"), TextById(10184, "Do your really want to delete this frame ?"), &pane,
        0, {TextById(10185, "Delete"), TextById(10186, "Cancel")});
    // The question waits in an event loop of its own; the chart may have gone meanwhile.
    if (answer == 0 && guard && guard->Body())
        guard->Body()->RemovePane(guard);
}

// The builder is a temporary; the connections made in this file capture copies of the guard and of
// values, not the builder.
std::unique_ptr<QMenu> BuildPaneMenu(TGrFrame& pane, QPoint click) {
    return TPaneMenu(pane, click).Build();
}

// Members initialise in declaration order, so digits_ relies on price_ being declared before it.
// Digits come from the trading side on price panes and from the pane's labels elsewhere.
TPaneMenu::TPaneMenu(TGrFrame& pane, QPoint click)
    : pane_(pane), click_(click), guard_(&pane), kind_(pane.Kind() & 0xFFFF),
      price_(IsPriceKind(pane.Kind())), clicked_(PanePriceAt(pane, click.y())),
      digits_(price_ ? TPaneTrading(pane).Digits() : pane.LabelDigits()) {}

// Items are added in display order and their states set afterwards. The states read the body, so
// without one the items keep their defaults and no line is drawn. menu_ is moved out, so Build
// runs once per builder.
std::unique_ptr<QMenu> TPaneMenu::Build() {
    menu_ = std::make_unique<QMenu>();
    menu_->setObjectName(P);
    AddTradingItems();
    AddChartSettingItems();
    AddFrameItems();
    AddIndicatorItems();
    AddTradingSystemItems();
    AddZoomItems();
    AddViewItems();
    AddHistoryItems();
    AddPrintItems();
    if (TGrFrameSet* body = pane_.Body()) {
        ApplyFrameStates(*body);
        ApplyKindStates(*body);
        ApplyOpeningStates(*body);
        StartMenuLine();
    }
    return std::move(menu_);
}

// Market and entry orders, the price alert and the indicator orders at the clicked price.
void TPaneMenu::AddTradingItems() {
    QMenu& m = *menu_;
    // Without live rates, or off a price pane, the captions carry no price and both market items
    // are disabled.
    const std::optional<TPaneRates> rates = price_ ? TPaneTrading(pane_).LiveRates() : std::nullopt;
    buy_ = AddNamedItem(
        m, "BuyMarketOrder",
        rates ? PricedCaption(Text("BuyMarketOrder_CaptionP", "Buy  price: "), rates->Buy, digits_)
              : Text("BuyMarketOrder_Caption", "Buy  "));
    sell_ = AddNamedItem(
        m, "SellMarketOrder",
        rates ? PricedCaption(Text("SellMarketOrder_CaptionP", "Sell price: "), rates->Sell, digits_)
              : Text("SellMarketOrder_Caption", "Sell "));
    buy_->setEnabled(rates.has_value());
    sell_->setEnabled(rates.has_value());
    OnTriggered(buy_, guard_, [](TGrFrame& pane) { TPaneTrading(pane).BuyAtMarket(); });
    OnTriggered(sell_, guard_, [](TGrFrame& pane) { TPaneTrading(pane).SellAtMarket(); });

    TEntryQuote quote;
    const bool quoted = price_ && LookUpEntryQuote(TPaneTrading(pane_).InstrumentId(), quote);
    // The class picks a limit ("L") or stop ("S") caption; an empty class, when there is no quote
    // or no price pane, leaves the item disabled.
    const std::string buyClass = quoted ? ClassifyEntryRate(quote, false, clicked_) : "";
    const std::string sellClass = quoted ? ClassifyEntryRate(quote, true, clicked_) : "";
    entryBuy_ = AddNamedItem(
        m, "NEWEntryBuy",
        buyClass == "L"
            ? PricedCaption(Text("NEWEntryBuy_captionL", "Entry Limit Buy price: "), clicked_, digits_)
        : buyClass == "S"
            ? PricedCaption(Text("NEWEntryBuy_captionS", "Entry Stop Buy  price: "), clicked_, digits_)
            : Text("NEWEntryBuy_captionD", "Entry Buy "));
    entrySell_ = AddNamedItem(
        m, "NEWEntrySell",
        sellClass == "L"
            ? PricedCaption(Text("NEWEntrySell_captionL", "Entry Limit Sell price: "), clicked_, digits_)
        : sellClass == "S"
            ? PricedCaption(Text("NEWEntrySell_captionS", "Entry Stop  Sell price: "), clicked_, digits_)
            : Text("NEWEntrySell_captionD", "Entry Sell "));
    entryBuy_->setEnabled(!buyClass.empty());
    entrySell_->setEnabled(!sellClass.empty());
    // Copied to a local so the lambdas capture the price itself rather than this.
    const double clicked = clicked_;
    OnTriggered(entryBuy_, guard_,
                [clicked](TGrFrame& pane) { TPaneTrading(pane).EntryOrderAt(TQuoteSide::Ask, clicked); });
    OnTriggered(entrySell_, guard_,
                [clicked](TGrFrame& pane) { TPaneTrading(pane).EntryOrderAt(TQuoteSide::Bid, clicked); });

    alert_ = AddNamedItem(m, "ALertItem",
                          PricedCaption(Text("OrderMenu_Alert", "Price Alert"), clicked_, digits_));
    BindPaneCommand(alert_, pane_, clicked_);
    ioBuy_ = AddNamedItem(m, "IndicatorsOrderBuyItem",
                          PricedCaption(TextById(10181, "Indicator's order Buy"), clicked_, digits_));
    ioSell_ = AddNamedItem(m, "IndicatorsOrderSellItem",
                           PricedCaption(TextById(10182, "Indicator's order Sell"), clicked_, digits_));
    // Enabled only with an indicator-order dialog bound; ApplyKindStates may disable them again
    // when no indicator view is shown.
    for (auto [item, side] : {std::pair{ioBuy_, "B"}, std::pair{ioSell_, "S"}}) {
        item->setEnabled(Seam<IIndicatorOrderDialog>() != nullptr);
        const std::string s = side;
        OnTriggered(item, guard_, [s, clicked](TGrFrame& pane) { IndicatorOrderAtPrice(pane, s, clicked); });
    }
    n2_ = AddNamedSeparator(m, "N2");
}

// The chart's properties, its default settings and the labels' default places.
void TPaneMenu::AddChartSettingItems() {
    QMenu& m = *menu_;
    BindChartPropertiesPage(AddPopupRuleItem(m, P, "crtPropMenuItem", "Chart properties"), pane_,
                            chartpropertiespage::Drawing);
    QAction* defaults = AddNamedItem(m, "DefaultChartProp",
                                     Text("OrderMenu_DefaultChartProp", "Set default chart properties"));
    // Enabled only while the body is not on its default settings; the handler checks again when
    // the item fires.
    defaults->setEnabled(pane_.Body() && !pane_.Body()->DefaultSettings);
    OnTriggeredWithBody(defaults, guard_, [](TGrFrameSet& body, bool) {
        if (!body.DefaultSettings) {
            body.DefaultSettings = true;
            body.ApplyProgramOptions();
        }
    });
    QAction* labels =
        AddPopupRuleItem(m, P, "Setdefaultpositionforalllabels1", "Set default position for all labels");
    OnTriggered(labels, guard_, [](TGrFrame& pane) { pane.ResetAllLabelPositions(); });
}

// The pane's place among the body's panes and the trend pane.
void TPaneMenu::AddFrameItems() {
    QMenu& m = *menu_;
    separator0_ = AddNamedSeparator(m, "separator0");
    up_ = AddPopupRuleItem(m, P, "MoveUpFrame", "Move up frame");
    down_ = AddPopupRuleItem(m, P, "MoveDownFrame", "Move down frame");
    del_ = AddPopupRuleItem(m, P, "DelFrame", "Delete frame");
    trend_ = AddNamedItem(m, "TrandFrameItem", TextById(10189, "Show Trend Frame"));
    OnTriggered(trend_, guard_, [](TGrFrame& pane) { ShowTrendPane(pane); });
}

void TPaneMenu::AddIndicatorItems() {
    QMenu& m = *menu_;
    n1_ = AddNamedSeparator(m, "N1");
    addIndicator_ = AddNamedItem(m, "NewAddIndicator", Text("OrderMenu_Addstudies", "Add Indicator"));
    BindPaneCommand(addIndicator_, pane_, clicked_);
    studies_ = AddNamedSubmenu(m, "Addstudies", Text("OrderMenu_AddstudiesNew", "Indicator QuickList"));
    FillIndicatorQuickList(*studies_, pane_, nullptr);
    edit_ = AddNamedItem(m, "Editstudies", TextById(10160, "Attached Indicators"));
    BindPaneCommand(edit_, pane_, clicked_);
    AddNamedSeparator(m, "N19");
}

void TPaneMenu::AddTradingSystemItems() {
    QMenu& m = *menu_;
    addTs_ = AddNamedItem(m, "AddTradingSystemsNew", TextById(10187, "Add Trading System"));
    BindPaneCommand(addTs_, pane_, clicked_);
    tsList_ = AddNamedSubmenu(m, "AddTradingSystems", TextById(101879, "Trading System QuickList"));
    FillTradingSystemQuickList(*tsList_, pane_);
    viewTs_ = AddNamedItem(m, "ViewTradingSystems", TextById(10188, "Atached Trading Systems"));
    BindPaneCommand(viewTs_, pane_, clicked_);
    // Added and hidden at once; nothing connects to it here.
    AddNamedItem(m, "TRADINGSYSTEMTEST", "#TRADING SYSTEM TEST#")->setVisible(false);
    n12_ = AddNamedSeparator(m, "N12");
    // Filled in ApplyOpeningStates, where the body is known to exist.
    hiLo_ = AddNamedSubmenu(m, "HiLowIntervalItem", TextById(70069, "Hi/Lo interval"));
}

// The price and time zoom, the auto-scroll and the default scales. The menu keeps the price and
// vertical zoom steps hidden; they still do what they say.
void TPaneMenu::AddZoomItems() {
    QMenu& m = *menu_;
    n7_ = AddNamedSeparator(m, "N7");
    zoomInY_ = AddPopupRuleItem(m, P, "ZoomInY", "Zoom in price");
    zoomOutPrice_ = AddPopupRuleItem(m, P, "ZoomOutPrice", "Zoom out price");
    hZoomIn_ = AddNamedItem(m, "HzoomIn", TextById(10210, "Vertical Zoom In"));
    hZoomOut_ = AddNamedItem(m, "HzoomOut", TextById(10211, "Vertical Zoom Out"));
    autoScroll_ = AddNamedItem(m, "AutoScrollItem", TextById(10219, "Auto-Scroll to Current Time"));
    autoZoom_ = AddPopupRuleItem(m, P, "AutoZoom", "Auto zoom price");
    restore_ = AddNamedItem(m, "RestoreImage1", TextById(10203, "Default Vertical Scale"));
    QAction* defaultHorZoom = AddNamedItem(m, "DefaultHorZoom", TextById(10192, "Default Horizontal Scale"));
    QAction* defaultScales = AddNamedItem(m, "DefaultScaleAll", TextById(10204, "Default Scales"));
    // Enabled only when the pane has a zoom step to take back.
    QAction* undoZoom = AddNamedItem(m, "UndoZoom", TextById(10207, "Undo Zoom"));

    defaultHorZoom->setEnabled(pane_.Body() != nullptr);
    OnTriggeredWithBody(defaultHorZoom, guard_,
                        [](TGrFrameSet& body, bool) { body.DefaultHorizontalScale(); });
    // Both scales: the pane's price axis back to autosize, then the body's time scale.
    OnTriggered(defaultScales, guard_, [](TGrFrame& pane) {
        pane.AutoSizeOn();
        if (pane.Body())
            pane.Body()->DefaultHorizontalScale();
    });
    undoZoom->setEnabled(pane_.ZoomStates().Count() > 0);
    OnTriggered(undoZoom, guard_, [](TGrFrame& pane) { pane.UndoZoom(); });
    OnTriggered(zoomInY_, guard_, [](TGrFrame& pane) { pane.ZoomInPriceAxis(); });
    OnTriggered(zoomOutPrice_, guard_, [](TGrFrame& pane) { pane.ZoomOutPriceAxis(); });
    OnTriggeredWithBody(hZoomIn_, guard_, [](TGrFrameSet& body, bool) { body.ZoomInTime(); });
    OnTriggeredWithBody(hZoomOut_, guard_, [](TGrFrameSet& body, bool) { body.ZoomOutTime(); });
    AddNamedSeparator(m, "N5");
}

// What the chart shows around its panes: the grid, the scroll panel, the status line and the
// supplemental tabs.
void TPaneMenu::AddViewItems() {
    QMenu& m = *menu_;
    grid_ = AddPopupRuleItem(m, P, "OnOffGrimMenuItem", "Show grid");
    scrollPanel_ = AddNamedItem(m, "showScrollPanelItem", TextById(10161, "Show scroll panel"));
    statusLine_ = AddNamedItem(m, "ShowstatuslineItem", TextById(10162, "Show status line"));
    // Flips the chart setting between 0 and 1 and applies it through the body. It also clears
    // DefaultSettings, so "Set default chart properties" is enabled again on the next popup.
    QObject::connect(statusLine_, &QAction::triggered, statusLine_, [guard = guard_] {
        TGrFrameSet* body = guard ? guard->Body() : nullptr;
        if (!body)
            return;
        guard->SetChartInt(ChartIntSlot::StatusLineVisible,
                           guard->GetChartInt(ChartIntSlot::StatusLineVisible) != 0 ? 0 : 1);
        body->ApplyStatusLineSetting();
        body->DefaultSettings = false;
    });
    addFrame_ = AddNamedItem(m, "AddFrame", TextById(10222, "Show Supplemental Tabs"));
    // Needs a body with an owner window and a bound IChartGridFrames; ApplyOpeningStates also
    // hides the item while it is disabled.
    addFrame_->setEnabled(pane_.Body() && pane_.Body()->OwnerWindow() && Seam<IChartGridFrames>());
    QObject::connect(addFrame_, &QAction::triggered, addFrame_, [guard = guard_] {
        // The dialog opens once the menu has gone.
        QTimer::singleShot(0, [guard] {
            if (TGrFrameSet* body = guard ? guard->Body() : nullptr)
                body->SelectAddonFrames();
        });
    });
    AddNamedSeparator(m, "N6");
}

void TPaneMenu::AddHistoryItems() {
    QMenu& m = *menu_;
    QAction* copyHistory =
        AddNamedItem(m, "CopyAllChartHistoryData", TextById(10232, "Copy All Chart History Data"));
    OnTriggered(copyHistory, guard_, [](TGrFrame& pane) { CopyAllChartHistory(pane); });
    QAction* flushHistory = AddNamedItem(m, "FlushHistory", "Delete Cached Chart History Data");
    OnTriggered(flushHistory, guard_, [](TGrFrame& pane) { FlushChartHistoryCache(pane); });
    AddNamedSeparator(m, "N18");
}

void TPaneMenu::AddPrintItems() {
    QMenu& m = *menu_;
    QMenu* print = AddNamedSubmenu(m, "PrintItemRoot", TextById(10221, "Print"));
    BindPaneCommand(AddPopupRuleItem(*print, P, "Pagesetup1", "Page setup"), pane_, clicked_);
    BindPaneCommand(AddPopupRuleItem(*print, P, "Preview", "Preview"), pane_, clicked_);
    BindPaneCommand(AddPopupRuleItem(*print, P, "Print", "Print"), pane_, clicked_);
    n9_ = AddNamedSeparator(m, "N9");
    trendSelector_ = AddNamedItem(m, "showTrandFrameSelector", TextById(10190, "Auto show trend frame"));
}

// Moving and deleting the pane, and its price scale's fit.
void TPaneMenu::ApplyFrameStates(TGrFrameSet& body) {
    // index is -1 for a pane the body does not list, which disables both moves; with 3 panes,
    // index 2 can only move up.
    const int index = body.IndexOfPane(&pane_);
    up_->setEnabled(index > 0);
    down_->setEnabled(index >= 0 && index < body.GetPaneCount() - 1);
    QObject::connect(up_, &QAction::triggered, up_, [guard = guard_] {
        // Only a non-negative result from the move rearranges the panes.
        if (guard && guard->Body() && guard->Body()->MovePaneUp(guard) >= 0)
            guard->Body()->ArrangePanes();
    });
    QObject::connect(down_, &QAction::triggered, down_, [guard = guard_] {
        if (guard && guard->Body() && guard->Body()->MovePaneDown(guard) >= 0)
            guard->Body()->ArrangePanes();
    });
    OnTriggered(del_, guard_, [](TGrFrame& pane) { AskDeleteFrame(pane); });

    // The default vertical scale needs autosize on; the auto zoom item shows that same state as
    // its check.
    const bool autoSize = pane_.IsAutoSize();
    restore_->setEnabled(autoSize);
    SetCheck(autoZoom_, autoSize);
    OnTriggered(restore_, guard_, [](TGrFrame& pane) {
        pane.FitPriceAxis();
        pane.FullRepaint();
    });
}

// Trading on price panes only; box charts and trading systems without indicators, frames and
// trading systems of their own.
void TPaneMenu::ApplyKindStates(TGrFrameSet& body) {
    // Price panes, judged by IsPriceKind on the full kind, get the delete item hidden and
    // disabled.
    SetState(del_, !price_, !price_);
    for (QAction* a : {buy_, sell_, entryBuy_, entrySell_, alert_})
        a->setVisible(price_);
    // Shown here and hidden again just below for box and trading-system kinds, so this order
    // matters.
    n2_->setVisible(true);
    const bool boxOrSystem = kind_ == panekind::PointAndFigure || kind_ == panekind::Renko ||
                             kind_ == panekind::TradingSystem || kind_ == panekind::Kagi;
    for (QAction* a : {ioBuy_, ioSell_, n2_, up_, down_, trend_, separator0_, n1_, studies_->menuAction(),
                       tsList_->menuAction(), viewTs_, edit_, n12_, hiLo_->menuAction(), n7_, addIndicator_,
                       addTs_, trendSelector_})
        a->setVisible(!boxOrSystem);
    // The trend-frame selector's check is read only for the kinds that show it.
    if (boxOrSystem)
        del_->setVisible(false);
    else
        SetCheck(trendSelector_, pane_.GetChartInt(ChartIntSlot::ShowTrendFrame) != 0);
    autoZoom_->setEnabled(kind_ != panekind::TradingSystem);
    const TGrFrame* pricePane = body.GetPricePane();
    // The trend pane can be shown only when the body has no trading-system pane and its price pane
    // has at least one trend system.
    trend_->setEnabled(!body.HasTradingSystemPane() && pricePane &&
                       pricePane->TradingSystems().CountTrendSystems() > 0);
    // Trading systems are offered only on the plain price kind, even where the box-kind check
    // above left them visible.
    if (kind_ != panekind::Price)
        for (QAction* a : {tsList_->menuAction(), addTs_, viewTs_})
            a->setVisible(false);
    SetCheck(grid_, body.ShowGrid);
    OnTriggeredWithBody(grid_, guard_, [](TGrFrameSet& b, bool) { b.ToggleGrid(); });
    // A trading system's output pane gets neither the delete item nor the indicator orders.
    if (kind_ == panekind::TradingSystemOutput) {
        SetState(del_, false, false);
        ioBuy_->setVisible(false);
        ioSell_->setVisible(false);
    }
    // Indicator orders also need a shown indicator view; this can override the seam-based enabling
    // made when the items were added.
    if (!HasShownIndicatorView(pane_)) {
        ioBuy_->setEnabled(false);
        ioSell_->setEnabled(false);
    }
    SetCheck(autoScroll_, body.TimeAxis().Autoscroll);
    OnTriggeredWithBody(autoScroll_, guard_, [](TGrFrameSet& b, bool on) { b.SetAutoScroll(on); });
    // Runs last in this method, so these items end hidden whatever the kind checks above set.
    for (QAction* a : {zoomInY_, zoomOutPrice_, hZoomIn_, hZoomOut_, autoZoom_, trendSelector_})
        a->setVisible(false);
}

// The states read as the popup opens: the supplemental tabs, the Hi/Lo intervals, the status line
// and the scroll panel.
void TPaneMenu::ApplyOpeningStates(TGrFrameSet& body) {
    // The supplemental-tabs item and its separator appear only while the item is enabled.
    addFrame_->setVisible(addFrame_->isEnabled());
    n9_->setVisible(addFrame_->isEnabled());
    if (kind_ != panekind::Price) {
        hiLo_->menuAction()->setVisible(false);
        n12_->setVisible(false);
    } else {
        // A std::exception while listing intervals hides the submenu and its separator instead of
        // failing the popup.
        try {
            FillHiLowSubmenu(pane_, *hiLo_, hiLo_->menuAction(), n12_);
        } catch (const std::exception&) {
            hiLo_->menuAction()->setVisible(false);
            n12_->setVisible(false);
        }
    }
    SetCheck(statusLine_, pane_.GetChartInt(ChartIntSlot::StatusLineVisible) != 0);
    // Checked only when the body has a scroll panel that is not hidden.
    SetCheck(scrollPanel_, body.ScrollPanel() && !body.ScrollPanel()->isHidden());
    OnTriggeredWithBody(scrollPanel_, guard_, [](TGrFrameSet& b, bool on) { b.SetScrollPanelVisible(on); });
}

// The menu line blinks at the clicked row until the popup closes.
void TPaneMenu::StartMenuLine() {
    // The line's colour is the background's complement: ~rgb & 0xFFFFFF flips each channel, so
    // white 0xFFFFFF gives black and 0x000080 gives 0xFFFF7F. A QColor built from an RGB value is
    // fully opaque.
    QColor background = ChartQColor(pane_.GetChartColor(ChartColorSlot::BackColor));
    QPointer<TMenuLine> line =
        new TMenuLine(pane_.ChartArea(), click_.y(), QColor(~background.rgb() & 0xFFFFFF));
    // Both aboutToHide and destroyed can fire. After the first delete the QPointer is null, and
    // deleting null does nothing. The line is also the connections' context, so they end with it.
    const auto stop = [line] { delete line.data(); };
    QObject::connect(menu_.get(), &QMenu::aboutToHide, line, stop);
    QObject::connect(menu_.get(), &QObject::destroyed, line, stop);
}

} // namespace korvane
