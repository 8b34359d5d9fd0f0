// The pane's main popup and the rate box's popup: items, priced captions and states, and the
// dotted line that blinks at the clicked row while a popup is open.
#include "chartwin/PaneMenu.h"

#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/VGridDescr.h"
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
#include "core/FloatText.h"
#include "core/Seam.h"
#include "core/ui/QuestionDialogs.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "orders/EntryOrderRules.h"
#include "orders/ui/OrderRequestWinEx.h"
#include "settings/DrawingGlobals.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace korvane {

namespace {
constexpr int BlinkMs = 60;

// The dotted line across the chart area at the clicked row, in the complement of the chart
// background; it blinks until the popup closes.
class TMenuLine : public QWidget {
public:
    TMenuLine(QWidget* area, int row, QColor color) : QWidget(area), color_(color) {
        setObjectName("PaneMenuLine");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, row, area->width(), 1);
        timer_.setInterval(BlinkMs);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { setVisible(!isVisible()); });
        timer_.start();
        show();
    }

protected:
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

QAction* AddItem(QMenu& menu, const char* name, const std::string& caption) {
    QAction* a = menu.addAction(QString::fromStdString(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}
// An item captioned by the rule: the popup's name, "_", the item's name; the design caption.
QAction* AddRuleItem(QMenu& menu, const char* popup, const char* name, const char* def) {
    return AddItem(menu, name, Text((std::string(popup) + "_" + name).c_str(), def));
}
QAction* AddSeparator(QMenu& menu, const char* name) {
    QAction* a = menu.addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}
QMenu* AddPaneSubmenu(QMenu& menu, const char* name, const std::string& caption) {
    QMenu* sub = menu.addMenu(QString::fromStdString(caption));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

void SetState(QAction* a, bool visible, bool enabled) {
    a->setVisible(visible);
    a->setEnabled(enabled);
}
void SetCheck(QAction* a, bool checked) {
    a->setCheckable(true);
    a->setChecked(checked);
}

int32_t PaneInstrument(const TGrFrame& pane) {
    return pane.Host() ? pane.Host()->WindowInstrumentId() : -1;
}

int InstrumentDigits(const TGrFrame& pane) {
    const TInstrumentModel* instrument = InstrumentContainer().FindById(PaneInstrument(pane));
    return instrument ? instrument->Digits() : 5;
}

// Prefix, a blank, the value in parentheses.
std::string Priced(const std::string& prefix, double value, int digits) {
    return prefix + " (" + FormatFixed(value, 15, digits) + ")";
}

// An item runs a registered command, or stays disabled without one.
void BindCommand(QAction* a, TGrFrame& pane, double price) {
    const auto it = PaneMenuCommands().find(a->objectName().toStdString());
    if (it == PaneMenuCommands().end() || !it->second) {
        a->setEnabled(false);
        return;
    }
    QPointer<TGrFrame> guard(&pane);
    TPaneCommand command = it->second;
    QObject::connect(a, &QAction::triggered, a, [guard, command, price] {
        if (guard)
            command(*guard, price);
    });
}

// The ask buys, the bid sells.
void OpenEntryOrder(TGrFrame& pane, TQuoteSide side, double rate) {
    TOrderRequestWinEx dialog(pane.window());
    dialog.ShowRequestWindow(PaneInstrument(pane), side, pane.window(), rate);
}

void OpenDefaultEntryOrder(TGrFrame& pane, TQuoteSide side, const std::string& kind) {
    TOrderRequestWinEx dialog(pane.window());
    dialog.ShowEntryOrder(PaneInstrument(pane), side, pane.window(), kind);
}

// An indicator view is one an indicator instance feeds; an indicator pane's kind is its
// instances' value type, so the kind alone does not tell.
bool HasShownIndicatorView(const TGrFrame& pane) {
    if (TLogicalLayerSet* sets = pane.LogicalLayerSet())
        for (int s = 0; s < sets->Count(); ++s)
            for (int v = 0; v < sets->Items(s)->ViewCount(); ++v)
                if (sets->Items(s)->View(v)->Active && sets->Items(s)->View(v)->SignalHolder())
                    return true;
    return false;
}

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
    auto* group = new QActionGroup(&sub);
    item->setText(QString::fromStdString(caption));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Tinterval* entry = entries[i].second;
        const int code = entry ? entry->code : -1;
        if (code != -1 && !IntervalFlag(IntervalRow(code)))
            continue;
        const std::string name = code == -1 ? TextById(70072, entries[i].first.c_str()) : entries[i].first;
        QAction* a = sub.addAction(QString::fromStdString(name));
        a->setObjectName(QStringLiteral("HiLo_%1").arg(code));
        a->setCheckable(true);
        group->addAction(a);
        if (code == body->GetHighestTimeInterval()) {
            a->setChecked(true);
            item->setText(QString::fromStdString(caption + " (" + name + ")"));
        }
        QPointer<TGrFrame> guard(&pane);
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

namespace {
void ConnectZoomItems(TGrFrame& pane, QAction* defaultHorZoom, QAction* defaultScales, QAction* undoZoom) {
    QPointer<TGrFrame> guard(&pane);
    defaultHorZoom->setEnabled(pane.Body() != nullptr);
    QObject::connect(defaultHorZoom, &QAction::triggered, defaultHorZoom, [guard] {
        if (guard && guard->Body())
            guard->Body()->DefaultHorizontalScale();
    });
    QObject::connect(defaultScales, &QAction::triggered, defaultScales, [guard] {
        if (!guard)
            return;
        guard->AutoSizeOn();
        if (guard && guard->Body())
            guard->Body()->DefaultHorizontalScale();
    });
    undoZoom->setEnabled(pane.ZoomStates().Count() > 0);
    QObject::connect(undoZoom, &QAction::triggered, undoZoom, [guard] {
        if (guard)
            guard->UndoZoom();
    });
}

// The menu keeps these items hidden; they still do what they say.
void ConnectPriceZoomItems(TGrFrame& pane, QAction* zoomInY, QAction* zoomOutPrice, QAction* hZoomIn,
                           QAction* hZoomOut) {
    QPointer<TGrFrame> guard(&pane);
    QObject::connect(zoomInY, &QAction::triggered, zoomInY, [guard] {
        if (guard)
            guard->ZoomInPriceAxis();
    });
    QObject::connect(zoomOutPrice, &QAction::triggered, zoomOutPrice, [guard] {
        if (guard)
            guard->ZoomOutPriceAxis();
    });
    for (auto [item, in] : {std::pair{hZoomIn, true}, std::pair{hZoomOut, false}})
        QObject::connect(item, &QAction::triggered, item, [guard, in = in] {
            if (!guard || !guard->Body())
                return;
            if (in)
                guard->Body()->ZoomInTime();
            else
                guard->Body()->ZoomOutTime();
        });
}
} // namespace

void AskDeleteFrame(TGrFrame& pane) {
    if (!pane.Body() || (pane.Kind() & 0xFFFF) == panekind::Price)
        return;
    QPointer<TGrFrame> guard(&pane);
    const int answer = TQyeryWindow::Execute(
        TextById(10183, "Delete frame"), TextById(10184, "Do your really want to delete this frame ?"), &pane,
        0, {TextById(10185, "Delete"), TextById(10186, "Cancel")});
    // The question waits in an event loop of its own; the chart may have gone meanwhile.
    if (answer == 0 && guard && guard->Body())
        guard->Body()->RemovePane(guard);
}

std::map<std::string, TPaneCommand>& PaneMenuCommands() {
    static std::map<std::string, TPaneCommand> commands;
    return commands;
}

double PanePriceAt(const TGrFrame& pane, int y) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    return set ? set->PriceAxis().PixelToValueF(y) : 0;
}

QAction* PaneMenuItem(const QMenu& menu, const char* name) {
    for (QAction* a : menu.findChildren<QAction*>())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

std::unique_ptr<QMenu> BuildPaneMenu(TGrFrame& pane, QPoint click) {
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName("OrderMenu");
    QMenu& m = *menu;
    const char* P = "OrderMenu";
    const uint32_t kind = pane.Kind() & 0xFFFF;
    const bool price = IsPriceKind(pane.Kind());
    const double clicked = PanePriceAt(pane, click.y());
    const int digits = price ? InstrumentDigits(pane) : pane.LabelDigits();

    // Trading at the clicked price.
    const std::optional<TPaneRates> rates = price ? PaneLiveRates(pane) : std::nullopt;
    QAction* buy = AddItem(m, "BuyMarketOrder",
                           rates ? Priced(Text("BuyMarketOrder_CaptionP", "Buy  price: "), rates->Buy, digits)
                                 : Text("BuyMarketOrder_Caption", "Buy  "));
    QAction* sell =
        AddItem(m, "SellMarketOrder",
                rates ? Priced(Text("SellMarketOrder_CaptionP", "Sell price: "), rates->Sell, digits)
                      : Text("SellMarketOrder_Caption", "Sell "));
    buy->setEnabled(rates.has_value());
    sell->setEnabled(rates.has_value());
    QPointer<TGrFrame> guard(&pane);
    QObject::connect(buy, &QAction::triggered, buy, [guard] {
        if (guard)
            BuyMarketOrder(*guard);
    });
    QObject::connect(sell, &QAction::triggered, sell, [guard] {
        if (guard)
            SellMarketOrder(*guard);
    });

    TEntryQuote quote;
    const bool quoted = price && LookUpEntryQuote(PaneInstrument(pane), quote);
    const std::string buyClass = quoted ? ClassifyEntryRate(quote, false, clicked) : "";
    const std::string sellClass = quoted ? ClassifyEntryRate(quote, true, clicked) : "";
    QAction* entryBuy = AddItem(
        m, "NEWEntryBuy",
        buyClass == "L"   ? Priced(Text("NEWEntryBuy_captionL", "Entry Limit Buy price: "), clicked, digits)
        : buyClass == "S" ? Priced(Text("NEWEntryBuy_captionS", "Entry Stop Buy  price: "), clicked, digits)
                          : Text("NEWEntryBuy_captionD", "Entry Buy "));
    QAction* entrySell = AddItem(
        m, "NEWEntrySell",
        sellClass == "L" ? Priced(Text("NEWEntrySell_captionL", "Entry Limit Sell price: "), clicked, digits)
        : sellClass == "S"
            ? Priced(Text("NEWEntrySell_captionS", "Entry Stop  Sell price: "), clicked, digits)
            : Text("NEWEntrySell_captionD", "Entry Sell "));
    entryBuy->setEnabled(!buyClass.empty());
    entrySell->setEnabled(!sellClass.empty());
    QObject::connect(entryBuy, &QAction::triggered, entryBuy, [guard, clicked] {
        if (guard)
            OpenEntryOrder(*guard, TQuoteSide::Ask, clicked);
    });
    QObject::connect(entrySell, &QAction::triggered, entrySell, [guard, clicked] {
        if (guard)
            OpenEntryOrder(*guard, TQuoteSide::Bid, clicked);
    });

    QAction* alert = AddItem(m, "ALertItem", Priced(Text("OrderMenu_Alert", "Price Alert"), clicked, digits));
    BindCommand(alert, pane, clicked);
    QAction* ioBuy = AddItem(m, "IndicatorsOrderBuyItem",
                             Priced(TextById(10181, "Indicator's order Buy"), clicked, digits));
    QAction* ioSell = AddItem(m, "IndicatorsOrderSellItem",
                              Priced(TextById(10182, "Indicator's order Sell"), clicked, digits));
    for (auto [item, side] : {std::pair{ioBuy, TTradeSide::Buy}, std::pair{ioSell, TTradeSide::Sell}}) {
        item->setEnabled(Seam<IIndicatorOrderDialog>() != nullptr);
        const TTradeSide s = side;
        QObject::connect(item, &QAction::triggered, item, [guard, s, clicked] {
            if (guard)
                IndicatorOrderAtPrice(*guard, s, clicked);
        });
    }
    QAction* n2 = AddSeparator(m, "N2");

    BindChartPropertiesPage(AddRuleItem(m, P, "crtPropMenuItem", "Chart properties"), pane,
                            chartpropertiespage::Drawing);
    QAction* defaults =
        AddItem(m, "DefaultChartProp", Text("OrderMenu_DefaultChartProp", "Set default chart properties"));
    defaults->setEnabled(pane.Body() && !pane.Body()->DefaultSettings);
    QObject::connect(defaults, &QAction::triggered, defaults, [guard] {
        if (guard && guard->Body() && !guard->Body()->DefaultSettings) {
            guard->Body()->DefaultSettings = true;
            guard->Body()->ApplyProgramOptions();
        }
    });
    QAction* labels =
        AddRuleItem(m, P, "Setdefaultpositionforalllabels1", "Set default position for all labels");
    QObject::connect(labels, &QAction::triggered, labels, [guard] {
        if (guard)
            guard->ResetAllLabelPositions();
    });
    QAction* separator0 = AddSeparator(m, "separator0");
    QAction* up = AddRuleItem(m, P, "MoveUpFrame", "Move up frame");
    QAction* down = AddRuleItem(m, P, "MoveDownFrame", "Move down frame");
    QAction* del = AddRuleItem(m, P, "DelFrame", "Delete frame");
    QAction* trend = AddItem(m, "TrandFrameItem", TextById(10189, "Show Trend Frame"));
    QObject::connect(trend, &QAction::triggered, trend, [guard] {
        if (guard)
            ShowTrendPane(*guard);
    });
    QAction* n1 = AddSeparator(m, "N1");
    QAction* addIndicator = AddItem(m, "NewAddIndicator", Text("OrderMenu_Addstudies", "Add Indicator"));
    BindCommand(addIndicator, pane, clicked);
    QMenu* studies = AddPaneSubmenu(m, "Addstudies", Text("OrderMenu_AddstudiesNew", "Indicator QuickList"));
    FillIndicatorQuickList(*studies, pane, nullptr);
    QAction* edit = AddItem(m, "Editstudies", TextById(10160, "Attached Indicators"));
    BindCommand(edit, pane, clicked);
    AddSeparator(m, "N19");
    QAction* addTs = AddItem(m, "AddTradingSystemsNew", TextById(10187, "Add Trading System"));
    BindCommand(addTs, pane, clicked);
    QMenu* tsList = AddPaneSubmenu(m, "AddTradingSystems", TextById(101879, "Trading System QuickList"));
    FillTradingSystemQuickList(*tsList, pane);
    QAction* viewTs = AddItem(m, "ViewTradingSystems", TextById(10188, "Atached Trading Systems"));
    BindCommand(viewTs, pane, clicked);
    AddItem(m, "TRADINGSYSTEMTEST", "#TRADING SYSTEM TEST#")->setVisible(false);
    QAction* n12 = AddSeparator(m, "N12");
    QMenu* hiLo = AddPaneSubmenu(m, "HiLowIntervalItem", TextById(70069, "Hi/Lo interval"));
    QAction* n7 = AddSeparator(m, "N7");
    QAction* zoomInY = AddRuleItem(m, P, "ZoomInY", "Zoom in price");
    QAction* zoomOutPrice = AddRuleItem(m, P, "ZoomOutPrice", "Zoom out price");
    QAction* hZoomIn = AddItem(m, "HzoomIn", TextById(10210, "Vertical Zoom In"));
    QAction* hZoomOut = AddItem(m, "HzoomOut", TextById(10211, "Vertical Zoom Out"));
    QAction* autoScroll = AddItem(m, "AutoScrollItem", TextById(10219, "Auto-Scroll to Current Time"));
    QAction* autoZoom = AddRuleItem(m, P, "AutoZoom", "Auto zoom price");
    QAction* restore = AddItem(m, "RestoreImage1", TextById(10203, "Default Vertical Scale"));
    QAction* defaultHorZoom = AddItem(m, "DefaultHorZoom", TextById(10192, "Default Horizontal Scale"));
    QAction* defaultScales = AddItem(m, "DefaultScaleAll", TextById(10204, "Default Scales"));
    QAction* undoZoom = AddItem(m, "UndoZoom", TextById(10207, "Undo Zoom"));
    ConnectZoomItems(pane, defaultHorZoom, defaultScales, undoZoom);
    ConnectPriceZoomItems(pane, zoomInY, zoomOutPrice, hZoomIn, hZoomOut);
    AddSeparator(m, "N5");
    QAction* grid = AddRuleItem(m, P, "OnOffGrimMenuItem", "Show grid");
    QAction* scrollPanel = AddItem(m, "showScrollPanelItem", TextById(10161, "Show scroll panel"));
    QAction* statusLine = AddItem(m, "ShowstatuslineItem", TextById(10162, "Show status line"));
    QObject::connect(statusLine, &QAction::triggered, statusLine, [guard] {
        TGrFrameSet* body = guard ? guard->Body() : nullptr;
        if (!body)
            return;
        guard->SetChartInt(ChartIntSlot::StatusLineVisible,
                           guard->GetChartInt(ChartIntSlot::StatusLineVisible) != 0 ? 0 : 1);
        body->ApplyStatusLineSetting();
        body->DefaultSettings = false;
    });
    QAction* addFrame = AddItem(m, "AddFrame", TextById(10222, "Show Supplemental Tabs"));
    addFrame->setEnabled(pane.Body() && pane.Body()->OwnerWindow() && Seam<IChartGridFrames>());
    QObject::connect(addFrame, &QAction::triggered, addFrame, [guard] {
        // The dialog opens once the menu has gone.
        QTimer::singleShot(0, [guard] {
            if (TGrFrameSet* body = guard ? guard->Body() : nullptr)
                body->SelectAddonFrames();
        });
    });
    AddSeparator(m, "N6");
    QAction* copyHistory =
        AddItem(m, "CopyAllChartHistoryData", TextById(10232, "Copy All Chart History Data"));
    QObject::connect(copyHistory, &QAction::triggered, copyHistory, [guard] {
        if (guard)
            CopyAllChartHistory(*guard);
    });
    QAction* flushHistory = AddItem(m, "FlushHistory", "Delete Cached Chart History Data");
    QObject::connect(flushHistory, &QAction::triggered, flushHistory, [guard] {
        if (guard)
            FlushChartHistoryCache(*guard);
    });
    AddSeparator(m, "N18");
    QMenu* print = AddPaneSubmenu(m, "PrintItemRoot", TextById(10221, "Print"));
    BindCommand(AddRuleItem(*print, P, "Pagesetup1", "Page setup"), pane, clicked);
    BindCommand(AddRuleItem(*print, P, "Preview", "Preview"), pane, clicked);
    BindCommand(AddRuleItem(*print, P, "Print", "Print"), pane, clicked);
    QAction* n9 = AddSeparator(m, "N9");
    QAction* trendSelector = AddItem(m, "showTrandFrameSelector", TextById(10190, "Auto show trend frame"));

    TGrFrameSet* body = pane.Body();
    if (!body)
        return menu;

    // Pane order.
    const int index = body->IndexOfPane(&pane);
    up->setEnabled(index > 0);
    down->setEnabled(index >= 0 && index < body->GetPaneCount() - 1);
    QObject::connect(up, &QAction::triggered, up, [guard] {
        if (guard && guard->Body() && guard->Body()->MovePaneUp(guard) >= 0)
            guard->Body()->ArrangePanes();
    });
    QObject::connect(down, &QAction::triggered, down, [guard] {
        if (guard && guard->Body() && guard->Body()->MovePaneDown(guard) >= 0)
            guard->Body()->ArrangePanes();
    });
    QObject::connect(del, &QAction::triggered, del, [guard] {
        if (guard)
            AskDeleteFrame(*guard);
    });

    const bool autoSize = pane.IsAutoSize();
    restore->setEnabled(autoSize);
    SetCheck(autoZoom, autoSize);
    QObject::connect(restore, &QAction::triggered, restore, [guard] {
        if (guard)
            guard->FitPriceAxis(), guard->FullRepaint();
    });

    // By pane kind.
    SetState(del, !price, !price);
    for (QAction* a : {buy, sell, entryBuy, entrySell, alert})
        a->setVisible(price);
    n2->setVisible(true);
    const bool boxOrSystem = kind == panekind::PointAndFigure || kind == panekind::Renko ||
                             kind == panekind::TradingSystem || kind == panekind::Kagi;
    for (QAction* a :
         {ioBuy, ioSell, n2, up, down, trend, separator0, n1, studies->menuAction(), tsList->menuAction(),
          viewTs, edit, n12, hiLo->menuAction(), n7, addIndicator, addTs, trendSelector})
        a->setVisible(!boxOrSystem);
    if (boxOrSystem)
        del->setVisible(false);
    else
        SetCheck(trendSelector, pane.GetChartInt(ChartIntSlot::ShowTrendFrame) != 0);
    autoZoom->setEnabled(kind != panekind::TradingSystem);
    const TGrFrame* pricePane = body->GetPricePane();
    trend->setEnabled(!body->HasTradingSystemPane() && pricePane &&
                      pricePane->TradingSystems().CountTrendSystems() > 0);
    if (kind != panekind::Price)
        for (QAction* a : {tsList->menuAction(), addTs, viewTs})
            a->setVisible(false);
    SetCheck(grid, body->ShowGrid);
    QObject::connect(grid, &QAction::triggered, grid, [guard] {
        if (guard && guard->Body())
            guard->Body()->ToggleGrid();
    });
    if (kind == panekind::TradingSystemOutput) {
        SetState(del, false, false);
        ioBuy->setVisible(false);
        ioSell->setVisible(false);
    }
    if (!HasShownIndicatorView(pane)) {
        ioBuy->setEnabled(false);
        ioSell->setEnabled(false);
    }
    SetCheck(autoScroll, body->TimeAxis().Autoscroll);
    QObject::connect(autoScroll, &QAction::triggered, autoScroll, [guard](bool on) {
        if (guard && guard->Body())
            guard->Body()->SetAutoScroll(on);
    });
    for (QAction* a : {zoomInY, zoomOutPrice, hZoomIn, hZoomOut, autoZoom, trendSelector})
        a->setVisible(false);

    // On opening.
    addFrame->setVisible(addFrame->isEnabled());
    n9->setVisible(addFrame->isEnabled());
    if (kind != panekind::Price) {
        hiLo->menuAction()->setVisible(false);
        n12->setVisible(false);
    } else {
        try {
            FillHiLowSubmenu(pane, *hiLo, hiLo->menuAction(), n12);
        } catch (const std::exception&) {
            hiLo->menuAction()->setVisible(false);
            n12->setVisible(false);
        }
    }
    SetCheck(statusLine, pane.GetChartInt(ChartIntSlot::StatusLineVisible) != 0);
    SetCheck(scrollPanel, body->ScrollPanel() && !body->ScrollPanel()->isHidden());
    QObject::connect(scrollPanel, &QAction::triggered, scrollPanel, [guard](bool on) {
        if (guard && guard->Body())
            guard->Body()->SetScrollPanelVisible(on);
    });

    // The menu line blinks at the clicked row until the popup closes.
    QColor background = ChartQColor(pane.GetChartColor(ChartColorSlot::BackColor));
    QPointer<TMenuLine> line =
        new TMenuLine(pane.ChartArea(), click.y(), QColor(~background.rgb() & 0xFFFFFF));
    const auto stop = [line] { delete line.data(); };
    QObject::connect(menu.get(), &QMenu::aboutToHide, line, stop);
    QObject::connect(menu.get(), &QObject::destroyed, line, stop);
    return menu;
}

std::unique_ptr<QMenu> BuildRateBoxMenu(TGrFrame& pane, QPoint click) {
    if (!IsPriceKind(pane.Kind()) || pane.GetChartInt(ChartIntSlot::BSwndVisible) == 0)
        return nullptr;
    TchartWND* box = pane.RateBoxes().FindAt(click.x(), click.y());
    if (!box || box != pane.RateBox())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName("BSWNDPopupMenu");
    QMenu& m = *menu;
    const char* P = "BSWNDPopupMenu";
    const int digits = InstrumentDigits(pane);
    const std::optional<TPaneRates> rates = PaneLiveRates(pane);
    QPointer<TGrFrame> guard(&pane);

    QAction* buy = AddRuleItem(m, P, "Buy1", "Buy");
    QAction* sell = AddRuleItem(m, P, "Sell1", "Sell");
    buy->setText(QString::fromStdString(
        rates ? Priced(Text("BuyMarketOrder_CaptionP", "Buy  price: "), rates->Buy, digits)
              : Text("BuyMarketOrder_Caption", "Buy  ")));
    sell->setText(QString::fromStdString(
        rates ? Priced(Text("SellMarketOrder_CaptionP", "Sell price: "), rates->Sell, digits)
              : Text("SellMarketOrder_Caption", "Sell ")));
    buy->setEnabled(rates.has_value());
    sell->setEnabled(rates.has_value());
    QObject::connect(buy, &QAction::triggered, buy, [guard] {
        if (guard)
            BuyMarketOrder(*guard);
    });
    QObject::connect(sell, &QAction::triggered, sell, [guard] {
        if (guard)
            SellMarketOrder(*guard);
    });
    AddRuleItem(m, P, "EntryBuy1", "Entry Buy")->setVisible(false);
    AddRuleItem(m, P, "EntrySell1", "Entry Sell")->setVisible(false);

    struct TEntry {
        const char* Name;
        TQuoteSide Side;
        const char* Kind;
        const char* Term;
        const char* Default;
    };
    const int32_t instrument = PaneInstrument(pane);
    for (const TEntry& e :
         {TEntry{"EntryStopBuy", TQuoteSide::Ask, "S", "NEWEntryBuy_captionS", "Entry Stop Buy  price: "},
          TEntry{"EntryLimitBuy", TQuoteSide::Ask, "L", "NEWEntryBuy_captionL", "Entry Limit Buy price: "},
          TEntry{"EntryStopSell", TQuoteSide::Bid, "S", "NEWEntrySell_captionS", "Entry Stop  Sell price: "},
          TEntry{"EntryLimitSell", TQuoteSide::Bid, "L", "NEWEntrySell_captionL",
                 "Entry Limit Sell price: "}}) {
        const double rate = DefaultEntryRate(instrument, e.Side, std::string(e.Kind) == "S");
        QAction* a = AddItem(m, e.Name, Priced(Text(e.Term, e.Default), rate, digits));
        const bool sellSide = e.Side == TQuoteSide::Bid;
        a->setVisible(sellSide ? box->InSellArea(click.x(), click.y())
                               : box->InBuyArea(click.x(), click.y()));
        const TQuoteSide side = e.Side;
        const std::string kind = e.Kind;
        QObject::connect(a, &QAction::triggered, a, [guard, side, kind] {
            if (guard)
                OpenDefaultEntryOrder(*guard, side, kind);
        });
    }
    BindChartPropertiesPage(AddRuleItem(m, P, "BSWNDProperties", "Properties"), pane,
                            chartpropertiespage::CurrencyBoard);
    QAction* defPos = AddRuleItem(m, P, "BSWNDSetDefPos", "Set default position");
    defPos->setEnabled(!box->DefaultPosition);
    QObject::connect(defPos, &QAction::triggered, defPos, [guard] {
        if (guard && guard->RateBox()) {
            guard->RateBox()->SetDefaultPosition();
            guard->FullRepaint();
        }
    });
    // Hidden for this chart until its properties show the box again.
    QAction* hide = AddRuleItem(m, P, "BSWNDHid", "Hide");
    QObject::connect(hide, &QAction::triggered, hide, [guard] {
        if (guard) {
            guard->SetChartInt(ChartIntSlot::BSwndVisible, 0);
            guard->FullRepaint();
        }
    });
    return menu;
}

void BindChartPropertiesPage(QAction* a, TGrFrame& pane, int page) {
    a->setEnabled(Seam<IChartPropertiesDialog>() != nullptr && pane.Body());
    QPointer<TGrFrame> guard(&pane);
    QObject::connect(a, &QAction::triggered, a, [guard, page] {
        if (guard)
            OpenChartPropertiesPage(*guard, page);
    });
}

void OpenChartPropertiesPage(TGrFrame& pane, int page) {
    IChartPropertiesDialog* dialog = Seam<IChartPropertiesDialog>();
    if (!pane.Body() || !dialog)
        return;
    if (dialog->ShowChartParams(*pane.Body(), page))
        pane.Body()->DefaultSettings = false;
    pane.Body()->RepaintPanes();
}

void PopupPaneMenu(std::unique_ptr<QMenu> menu, const TGrFrame& pane, int x, int y) {
    QMenu* shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(pane.ChartArea()->mapToGlobal(QPoint(x, y)));
}

QAction* AddNamedItem(QMenu& menu, const char* name, const std::string& caption) {
    return AddItem(menu, name, caption);
}

QAction* AddPopupRuleItem(QMenu& menu, const char* popup, const char* name, const char* caption) {
    return AddRuleItem(menu, popup, name, caption);
}

QAction* AddNamedSeparator(QMenu& menu, const char* name) {
    return AddSeparator(menu, name);
}

} // namespace korvane
