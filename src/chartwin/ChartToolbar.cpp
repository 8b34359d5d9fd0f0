// The chart body's toolbar beside the time scroll bar: the chart's instrument, interval, side
// and type, then the board, inspect, clone, zoom, scale, grid and auto items.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/DataWindow.h"
#include "chartwin/MarginCallRates.h"
#include "core/Dictionary.h"
#include "core/Seam.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/QtText.h"
#include "core/ui/ToolbarItems.h"
#include "market/AccountContainer.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "settings/DrawingGlobals.h"
#include "shell/ToolbarLayout.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <string_view>

namespace korvane {

namespace {

// One item of the default layout. Name is both the action's object name and the key into
// BuildChartToolbar's command map. A null Name stands for a separator.
struct TToolbarItem {
    const char* Name;
    int Image; // in "ToolsImageList"; -1: the item shows its caption
    int Term;  // the hint's dictionary term; 0: by key
    // The dictionary key that HintOf uses when Term is 0.
    const char* Key;
    // The fallback text shown when the dictionary has no entry.
    const char* Hint;
};

// The items of the default layout that the body commands itself, in their order, after the
// chart, account and margin-call rates submenus.
constexpr TToolbarItem Items[] = {
    {"AutoSCroll_TTBItemEh", toolimage::AutoScroll, 10220, nullptr, "Auto-Scroll to Current Time"},
    {"AutoZoomV_TTBItemEh", toolimage::FitToY, 10214, nullptr, "Autosize Vertically"},
    {"ShowGridTBItem", toolimage::Grid, 0, "NavigatorWHintGridOffOn", "Show Grid"},
    {"ShowCrossHairTBItem", toolimage::CrossHair, 1350, nullptr, "Show Cross Hair"},
    {"HSwnd_TTBItemEh", -1, 0, "GrFrameSet.HSwndSpeedButton.Hint", "Currency board"},
    {nullptr, -1, 0, nullptr, nullptr},
    {"Inspect_TTBItemEh", toolimage::Inspect, 0, "GrFrameSet.InspectSpeedButton.Hint", "Inspect"},
    {"clone_TTBItemEh", toolimage::Clone, 0, "GrFrameSet.cloneSpeedButton.Hint", "Clone chart"},
    {nullptr, -1, 0, nullptr, nullptr},
    {"Zoom_TTBItemEh", toolimage::ZoomRect, 10228, nullptr, "Zoom"},
    {"ZoomOut_TTBItemEh", toolimage::ZoomOutTime, 10216, nullptr, "Horizontal Zoom Out"},
    {"ZoomIn_TTBItemEh", toolimage::ZoomInTime, 10215, nullptr, "Horizontal Zoom In"},
    {"VzoomIn_TTBItemEh", toolimage::ZoomInPrice, 10212, nullptr, "Vertical Zoom In"},
    {"VzoomOut_TTBItemEh", toolimage::ZoomOutPrice, 10213, nullptr, "Vertical Zoom Out"},
    {"UndoZoom_TTBItemEh", toolimage::UndoZoom, 10227, nullptr, "Undo Zoom"},
    {nullptr, -1, 0, nullptr, nullptr},
    {"DefaultVertScale_TTBItemEh", toolimage::DefaultPriceScale, 10224, nullptr, "Default Vertical Scale"},
    {"DefaultHorScale_TTBItemEh", toolimage::DefaultTimeScale, 10225, nullptr, "Default Horizontal Scale"},
    {"DefaultScales_TTBItemEh", toolimage::DefaultScales, 10226, nullptr, "Default Scales"},
};

// A nonzero Term looks the text up by id; otherwise Key is used. For example, the grid item has
// Term 0, so its hint comes from key "NavigatorWHintGridOffOn" with "Show Grid" as the fallback.
std::string HintOf(const TToolbarItem& item) {
    return item.Term ? Dictionary().TextById(item.Term, item.Hint)
                     : Dictionary().GetText(item.Key, item.Hint);
}

// Code is compared with the window's ChartType() and passed to SetGraphType; the array order is
// the menu order, not the code order.
struct TChartTypeItem {
    int Code;
    const char* Key; // by name; null: by term
    int Term;
    const char* Text;
    const char* Label; // the short text the toolbar shows for the current type
};
// The labels are Qt action text, so "P&&F" shows as a single ampersand rather than marking a
// mnemonic.
constexpr TChartTypeItem ChartTypeItems[] = {
    {0, "CandlTypePopupMenu_CandlesticksItem", 0, "Candlesticks (filled)", "\u25AE"},
    {5, "CandlTypePopupMenu_eCandlesticksItem", 0, "Candlesticks", "\u25AF"},
    {1, "CandlTypePopupMenu_BarsHLOCItem", 0, "Bars (high,low,close)", "HLC"},
    {2, "CandlTypePopupMenu_BarsItem", 0, "Bars", "OHLC"},
    {3, "CandlTypePopupMenu_CloseConnectedItem", 0, "Close connected", "\u2571"},
    {7, nullptr, 10236, "Heikin-Ashi Candlesticks", "HA"},
    {6, nullptr, 10223, "PointFigure", "P&&F"},
    {8, nullptr, -1, "Renko", "Rk"},
};

// The key lookup comes first, then the term. Renko has Term −1, so it always shows the literal
// "Renko".
std::string ChartTypeText(const TChartTypeItem& item) {
    if (item.Key)
        return Dictionary().GetText(item.Key, item.Text);
    return item.Term > 0 ? Dictionary().TextById(item.Term, item.Text) : item.Text;
}

// A submenu item of the toolbar: a drop-down button whose menu is filled as it opens.
QAction* AddSubmenu(QToolBar& bar, const char* name, const std::string& hint,
                    const std::function<void(QMenu&, QAction&)>& fill) {
    // The menu and the action are children of the bar and are destroyed with it.
    auto* menu = new QMenu(&bar);
    auto* action = new QAction(&bar);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(ToQ(hint));
    action->setMenu(menu);
    bar.addAction(action);
    // An instant popup opens the menu on any press of the button, so the action itself is never
    // triggered by a click.
    if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action)))
        button->setPopupMode(QToolButton::InstantPopup);
    // The menu is emptied and refilled on each opening, so checks and captions reflect the state
    // at that moment. fill is captured by value, so it outlives the caller's argument.
    QObject::connect(menu, &QMenu::aboutToShow, action, [menu, action, fill] {
        menu->clear();
        fill(*menu, *action);
    });
    fill(*menu, *action); // sets the caption
    return action;
}

} // namespace

// Modes outside 0..2 give an empty caption. Example: marked accounts with mode 1 gives "Selected
// Accounts/Summary" when the dictionary falls back to the defaults.
std::string AccountDisplayCaption(const TTradeLineSettings& settings) {
    const std::pair<int, const char*> modes[] = {
        {10229, "Position"}, {10230, "Summary"}, {10260, "Consolidated"}};
    if (settings.DisplayMode < 0 || settings.DisplayMode > 2)
        return {};
    const std::string who = settings.AllAccounts ? Dictionary().TextById(10109, "All Accounts")
                                                 : Dictionary().TextById(10110, "Selected Accounts");
    return who + "/" +
           Dictionary().TextById(modes[settings.DisplayMode].first, modes[settings.DisplayMode].second);
}

// Picture index in the account image list. Every account maps modes 0..2 to 0, 1, 5; marked
// accounts map them to 2, 3, 4. For example, marked with mode 2 gives 4. Out-of-range modes give
// −1.
int AccountDisplayImageIndex(const TTradeLineSettings& settings) {
    if (settings.DisplayMode < 0 || settings.DisplayMode > 2)
        return -1;
    constexpr int all[] = {0, 1, 5}, marked[] = {2, 3, 4};
    return settings.AllAccounts ? all[settings.DisplayMode] : marked[settings.DisplayMode];
}

// Refuses only to unmark the last marked account, so at least one mark always remains. An unmarked
// account is always marked. Example: with two marks, unmarking one succeeds; with one, unmarking
// it returns false and changes nothing.
bool FlipAccountMark(TAccountModel& account) {
    int marked = 0;
    for (int i = 0; i < AccountContainer().Count(); ++i)
        marked += AccountContainer().Items(i).Selected() ? 1 : 0;
    if (account.Selected() && marked == 1)
        return false;
    account.SetSelected(!account.Selected());
    return true;
}

namespace {

// The action belongs to the menu, so the menu's clear() on refill removes it.
QAction* AddCheckedItem(QMenu& menu, const std::string& caption, bool checked) {
    QAction* item = menu.addAction(ToQ(caption));
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

} // namespace

// The instrument, interval, side and chart-type submenus: each change goes through the chart
// window, which replaces itself for another instrument, interval or side. A click acts once the
// menu has closed, so the window may go, and only when the chart may change.
void TGrFrameSet::BuildChartSubmenus(QToolBar& bar) {
    // The guard turns null when the body is destroyed, which lets every deferred or menu callback
    // below test it first.
    QPointer<TGrFrameSet> guard(this);
    // Defers the change to a zero-delay timer so it runs after the menu has closed.
    // skipIndicatorOrders is passed through to CanChangeChart.
    const auto later = [guard](std::function<void(TGraphBase_Window&)> change, bool skipIndicatorOrders = false) {
        QTimer::singleShot(0, [guard, change, skipIndicatorOrders] {
            // Gives up when the body, its window or the permission check is missing.
            if (!guard || !guard->OwnerWindow() || !guard->CanChangeChart(skipIndicatorOrders))
                return;
            // The warnings run their own event loops: the chart may have gone meanwhile.
            if (guard && guard->OwnerWindow())
                change(*guard->OwnerWindow());
        });
    };
    // Lists every instrument. The current one, matched against the body's own InstrumentId, gets a
    // check and the caption, and no click handler.
    AddSubmenu(bar, "instrument_TBItem",
               Dictionary().GetText("GrFrameSet.instrumentSpeedButton.Hint", "Instrument"),
               [guard, later](QMenu& menu, QAction& submenu) {
                   // Without a window the loop adds nothing and the caption stays as it was.
                   const TGraphBase_Window* window = guard ? guard->OwnerWindow() : nullptr;
                   for (int i = 0; window && i < InstrumentContainer().Count(); ++i) {
                       const TInstrumentModel& instrument = InstrumentContainer().Items(i);
                       const int32_t id = instrument.InstrumentId();
                       const bool current = id == guard->InstrumentId();
                       QAction* item = AddCheckedItem(menu, instrument.Name(), current);
                       if (current)
                           submenu.setText(ToQ(instrument.Name()));
                       else
                           QObject::connect(item, &QAction::triggered, item, [later, id] {
                               // The id is captured by value, because the item and the menu are
                               // gone by the time the timer fires.
                               later([id](auto& w) { w.ChangeInstrument(id); });
                           });
                   }
               });
    // Lists the intervals in IntervalCodes order, marking the window's current one and making it
    // the caption.
    AddSubmenu(bar, "interval_TBSubmenuItem",
               Dictionary().GetText("GrFrameSet.intervalSpeedButton.Hint", "Change interval"),
               [guard, later](QMenu& menu, QAction& submenu) {
                   const TGraphBase_Window* window = guard ? guard->OwnerWindow() : nullptr;
                   // Only the intervals the server keeps history for.
                   for (int code : IntervalCodes) {
                       if (!window)
                           break;
                       if (!IntervalFlag(IntervalRow(code)))
                           continue;
                       // Only the window's current interval is checked; every other shown interval
                       // switches on click.
                       const bool current = code == window->Interval();
                       QAction* item = AddCheckedItem(menu, IntervalShortName(code), current);
                       if (current)
                           submenu.setText(ToQ(IntervalShortName(code)));
                       else
                           QObject::connect(item, &QAction::triggered, item, [later, code] {
                               later([code](auto& w) { w.ChangeTimeInterval(code); });
                           });
                   }
               });
    // The caption always reads BID or ASK.
    AddSubmenu(bar, "BidAsk_TBSubmenuItem",
               Dictionary().GetText("GrFrameSet.BidAskSpeedButton.Hint", "Bid/Ask"),
               [guard, later](QMenu& menu, QAction& submenu) {
                   const TGraphBase_Window* window = guard ? guard->OwnerWindow() : nullptr;
                   // Without a window the side counts as Bid. Both items are still listed, and a
                   // click is dropped by the deferred check.
                   const bool ask = window && window->Side() == TQuoteSide::Ask;
                   submenu.setText(ask ? QStringLiteral("ASK") : QStringLiteral("BID"));
                   for (const TQuoteSide side : {TQuoteSide::Bid, TQuoteSide::Ask}) {
                       // An item is current when its side being Ask matches the window's side
                       // being Ask.
                       const bool current = (side == TQuoteSide::Ask) == ask;
                       QAction* item = AddCheckedItem(menu, side == TQuoteSide::Ask ? "ASK" : "BID", current);
                       if (!current)
                           QObject::connect(item, &QAction::triggered, item, [later, side] {
                               later([side](auto& w) { w.ChangeSide(side); });
                           });
                   }
               });
    // Lists the chart types in ChartTypeItems order, showing the current type's short label as the
    // caption.
    AddSubmenu(bar, "chartType_TBSubmenuItem",
               Dictionary().GetText("GrFrameSet.CandlTypeSpeedButton.Hint", "Change candle type"),
               [guard, later](QMenu& menu, QAction& submenu) {
                   const TGraphBase_Window* window = guard ? guard->OwnerWindow() : nullptr;
                   for (const TChartTypeItem& type : ChartTypeItems) {
                       if (!window)
                           break;
                       const bool current = type.Code == window->ChartType();
                       QAction* item = AddCheckedItem(menu, ChartTypeText(type), current);
                       if (current)
                           submenu.setText(QString::fromUtf8(type.Label));
                       else
                           QObject::connect(item, &QAction::triggered, item, [later, code = type.Code] {
                               // Only point & figure and Renko charts lose the indicator orders.
                               later(
                                   [code](auto& w) {
                                       // AlreadyAsked is passed because the deferred callback has
                                       // already run CanChangeChart before this call.
                                       w.SetGraphType(code, TGraphBase_Window::TChangeCheck::AlreadyAsked);
                                   },
                                   code != 6 && code != 8);
                           });
                   }
               });
    // Separates the four chart submenus from the items that follow.
    bar.addSeparator();
}

// Whose trades the price pane shows (every account or the marked ones) and how; the marks are
// the accounts' own, shared by every chart. The trade lines follow through the accounts' change
// notice.
void TGrFrameSet::BuildAccountMenu(QToolBar& bar) {
    // The account settings are the body's own TradeLineSettings, while the marks are shared by
    // every chart through the account container.
    QPointer<TGrFrameSet> guard(this);
    QAction* accounts = AddSubmenu(
        bar, "accounts_TBSubmenuItem", Dictionary().TextById(10231, "Select account"),
        [guard](QMenu& menu, QAction& submenu) {
            // A destroyed body leaves the menu empty.
            if (!guard)
                return;
            // Read at each opening, so the checks follow changes made from elsewhere.
            const TTradeLineSettings& settings = guard->TradeLineSettings;
            // The picture and the hint say whose trades show and how.
            submenu.setText(ToQ(Dictionary().TextById(10231, "Select account")));
            // The icon index comes from AccountDisplayImageIndex, so it changes with both the
            // all/marked choice and the mode.
            submenu.setIcon(ImageListIcon(QStringLiteral("ScrollPanel_26_13_ImageList"),
                                          AccountDisplayImageIndex(settings)));
            submenu.setToolTip(ToQ(AccountDisplayCaption(settings)));
            // The accounts' listeners hear of it; this chart's trade lines follow at once.
            const auto changed = [guard] {
                AccountContainer().NotifyChanged(0xFFFF);
                if (guard)
                    guard->RefreshDefault();
            };
            // An exclusive action group, which makes "all" and "selected" behave as a radio pair.
            // The group is a child of the menu.
            auto* selectors = new QActionGroup(&menu);
            for (const bool all : {true, false}) {
                const std::string text = all ? Dictionary().TextById(10109, "All accounts")
                                             : Dictionary().TextById(10110, "Selected");
                QAction* item = AddCheckedItem(menu, text, settings.AllAccounts == all);
                selectors->addAction(item);
                // Setting AllAccounts alone is enough; the marks are left as they are.
                QObject::connect(item, &QAction::triggered, item, [guard, all, changed] {
                    if (guard)
                        guard->TradeLineSettings.AllAccounts = all;
                    changed();
                });
            }
            menu.addSeparator();
            // The three display modes form a second exclusive group.
            auto* modes = new QActionGroup(&menu);
            const std::pair<int, const char*> modeTexts[] = {
                {10229, "Position"}, {10230, "Summary"}, {10260, "PAM"}};
            // Mode indexes 0..2 are the range that AccountDisplayCaption and
            // AccountDisplayImageIndex accept.
            for (int mode = 0; mode < 3; ++mode) {
                const auto& [term, text] = modeTexts[mode];
                QAction* item =
                    AddCheckedItem(menu, Dictionary().TextById(term, text), settings.DisplayMode == mode);
                modes->addAction(item);
                QObject::connect(item, &QAction::triggered, item, [guard, mode, changed] {
                    if (guard)
                        guard->TradeLineSettings.DisplayMode = mode;
                    changed();
                });
            }
            menu.addSeparator();
            // With every account shown the marks are kept but cannot be changed here.
            for (int i = 0; i < AccountContainer().Count(); ++i) {
                const TAccountModel& account = AccountContainer().Items(i);
                QAction* item = AddCheckedItem(menu, account.acct_n, account.Selected());
                // While every account is shown, the marks can be seen but not toggled here.
                item->setEnabled(!settings.AllAccounts);
                // Captures the account id rather than a reference, and looks the account up again
                // on click, so an account removed meanwhile ends the handler.
                QObject::connect(item, &QAction::triggered, item, [guard, id = account.acct_id, changed] {
                    TAccountModel* marked = AccountContainer().FindAccountById(id);
                    if (!guard || !marked)
                        return;
                    // Clicking a mark switches the chart to marked accounts before the mark itself
                    // flips.
                    guard->TradeLineSettings.AllAccounts = false;
                    // Unmarking the last marked account is refused with an error box, and no
                    // change notice goes out.
                    if (!FlipAccountMark(*marked)) {
                        QMessageBox::critical(guard, {},
                                              QStringLiteral("At least one account must be selected!"));
                        return;
                    }
                    changed();
                });
            }
        });
    // Its pictures are wider than the toolbar's.
    if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(accounts)))
        button->setIconSize(QSize(26, 13));
}

// The margin-call rates of the accounts whose trades the chart shows, in a small table under the
// item; the item's caption shows the one rate that matters when there is one.
void TGrFrameSet::BuildRatesItem(QToolBar& bar) {
    // The item opens a menu holding a grid. ratesItem_ and ratesGrid_ are kept so that
    // UpdateAccountsRatesItem can refresh them later.
    auto* menu = new QMenu(&bar);
    ratesItem_ = new QAction(QStringLiteral("MC/Rates"), &bar);
    ratesItem_->setObjectName(QStringLiteral("MCRates_TBSubmenuItem"));
    ratesItem_->setToolTip(ToQ(Dictionary().GetText("GrFrameSet.MCRatesSpeedButton.Hint", "MCRates")));
    ratesItem_->setMenu(menu);
    ratesGrid_ = new TTBGridItemEh(menu);
    ratesGrid_->setObjectName(QStringLiteral("MCRatesGrid"));
    // Column 0 holds the account and column 1 its rate; row 0 is the header.
    ratesGrid_->SetColCount(2);
    menu->addAction(ratesGrid_);
    bar.addAction(ratesItem_);
    if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(ratesItem_)))
        button->setPopupMode(QToolButton::InstantPopup);
    // Fills the caption and grid right away, so the item is not empty before the first update.
    UpdateAccountsRatesItem();
}

void TGrFrameSet::UpdateAccountsRatesItem() {
    // Does nothing until the item is built and the body has a window.
    if (!ratesItem_ || !ratesGrid_ || !window_)
        return;
    // The rates follow the chart's all/marked choice and the window's instrument.
    const TMarginCallRates rates = MarginCallRatesOf(TradeLineSettings.AllAccounts, window_->InstrumentId());
    // The caption is set only when it changes.
    if (const QString caption = ToQ(rates.Caption); ratesItem_->text() != caption)
        ratesItem_->setText(caption);
    QFont bold = QApplication::font();
    bold.setBold(true);
    // Column widths come from a bold "W": if that is 10 pixels, the columns are 66 and 62 wide.
    const int w = QFontMetrics(bold).horizontalAdvance(QLatin1Char('W'));
    // One row per account, plus the header.
    ratesGrid_->SetRowCount(static_cast<int>(rates.Rows.size()) + 1);
    ratesGrid_->SetColWidth(0, 6 * w + 6);
    ratesGrid_->SetColWidth(1, 6 * w + 2);
    // A cell is set only when it changes: the views repaint on every set.
    const auto set = [this](int col, int row, const std::string& text) {
        if (const QString shown = ToQ(text); ratesGrid_->Cell(col, row) != shown)
            ratesGrid_->SetCell(col, row, shown);
    };
    set(0, 0, "Account");
    set(1, 0, "MC Rates");
    for (size_t i = 0; i < rates.Rows.size(); ++i) {
        set(0, static_cast<int>(i) + 1, rates.Rows[i].first);
        set(1, static_cast<int>(i) + 1, rates.Rows[i].second);
    }
}

// Emitting aboutToShow runs each submenu's fill function, so captions, checks and icons refresh
// without the menus opening.
void TGrFrameSet::RebuildToolbarMenus() {
    for (const char* name : {"instrument_TBItem", "interval_TBSubmenuItem", "BidAsk_TBSubmenuItem",
                             "chartType_TBSubmenuItem", "accounts_TBSubmenuItem"})
        if (QAction* submenu = findChild<QAction*>(QString::fromLatin1(name)); submenu && submenu->menu())
            emit submenu->menu()->aboutToShow();
    // A tick chart has no chart types.
    if (QAction* types = findChild<QAction*>(QStringLiteral("chartType_TBSubmenuItem")))
        types->setVisible(!window_ || window_->Interval() != 0);
    // The grid item is checked only when there is a price pane and the grid is on.
    if (QAction* grid = findChild<QAction*>(QStringLiteral("ShowGridTBItem")))
        grid->setChecked(GetPricePane() && ShowGrid);
}

// The build order matters: the chart submenus come first, then the default items, the account and
// rates items, then the tool selector inserted before Inspect. The layout is applied last.
void TGrFrameSet::BuildChartToolbar() {
    auto* bar = new QToolBar(scrollPanel_);
    bar->setObjectName(QStringLiteral("ChartToolsTBToolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly); // items without a picture show their caption
    bar->setIconSize(QSize(16, 16));
    BuildChartSubmenus(*bar);
    QPointer<TGrFrameSet> guard(this);
    // Looks the price pane up at click time through the guard, since panes can come and go after
    // the toolbar is built.
    const auto price = [guard]() -> TGrFrame* { return guard ? guard->GetPricePane() : nullptr; };
    // Commands are keyed by item name. Every item created below needs an entry, because at()
    // throws std::out_of_range otherwise. The zoom item has no entry, so it has to exist already
    // as a child action.
    const std::map<std::string, std::function<void()>> commands = {
        {"AutoSCroll_TTBItemEh", [this] { SetAutoScroll(!timeAxis_.Autoscroll); }},
        {"AutoZoomV_TTBItemEh",
         [price] {
             // Toggles the price pane's auto size only when a price pane exists.
             if (TGrFrame* pane = price())
                 pane->ToggleAutoSize();
         }},
        {"ShowGridTBItem", [this] { ToggleGrid(); }},
        {"ShowCrossHairTBItem", [this] { ToggleCrossHairItem(); }},
        {"HSwnd_TTBItemEh",
         [price] {
             // The board is toggled only when the pane has a rate box. The XOR flips the stored
             // flag between 0 and 1.
             if (TGrFrame* pane = price(); pane && pane->RateBox()) {
                 pane->SetChartInt(ChartIntSlot::BSwndVisible,
                                   pane->GetChartInt(ChartIntSlot::BSwndVisible) ^ 1);
                 // Redraws the whole pane, because the board's visibility changed.
                 pane->FullRepaint();
             }
         }},
        {"Inspect_TTBItemEh", [this] { ToggleDataWindow(); }},
        {"clone_TTBItemEh",
         [this] {
             // Cloning goes through the window; a body without one does nothing.
             if (window_)
                 window_->CloneChart();
         }},
        {"ZoomOut_TTBItemEh", [this] { ZoomOutTime(); }},
        {"ZoomIn_TTBItemEh", [this] { ZoomInTime(); }},
        {"VzoomIn_TTBItemEh", [this] { ZoomInPrice(); }},
        {"VzoomOut_TTBItemEh", [this] { ZoomOutPrice(); }},
        {"UndoZoom_TTBItemEh", [this] { UndoZoom(); }},
        {"DefaultVertScale_TTBItemEh",
         [price] {
             // The default vertical scale puts the price pane back on auto size.
             if (TGrFrame* pane = price())
                 pane->AutoSizeOn();
         }},
        {"DefaultHorScale_TTBItemEh", [this] { DefaultHorizontalScale(); }},
        {"DefaultScales_TTBItemEh",
         [this, price] {
             // The default scales do both the vertical reset (when a price pane exists) and the
             // horizontal reset.
             if (TGrFrame* pane = price())
                 pane->AutoSizeOn();
             DefaultHorizontalScale();
         }},
    };
    // Items are added in array order; a null name becomes a separator.
    for (const TToolbarItem& item : Items) {
        if (!item.Name) {
            bar->addSeparator();
            continue;
        }
        // The zoom tool's item is the one the tool selector keeps checked.
        QAction* action = findChild<QAction*>(QString::fromLatin1(item.Name));
        // Only an action created here is connected to its command; a found action keeps whatever
        // it was already connected to.
        if (!action) {
            action = new QAction(bar);
            action->setObjectName(QString::fromLatin1(item.Name));
            connect(action, &QAction::triggered, this, commands.at(item.Name));
        }
        // The cross-hair item starts checked from the body's cross-hair state.
        if (std::string_view(item.Name) == "ShowCrossHairTBItem") {
            action->setCheckable(true);
            action->setChecked(crossHairOn_);
        }
        // The grid item shows whether the panes show the grid.
        if (std::string_view(item.Name) == "ShowGridTBItem") {
            action->setCheckable(true);
            action->setChecked(ShowGrid);
            // This runs after the command, because the command was connected first, so the check
            // always matches ShowGrid. If ToggleGrid changed nothing, the check reverts.
            connect(action, &QAction::triggered, this, [this, action] { action->setChecked(ShowGrid); });
        }
        // A picture's caption names it in the customisation dialog; the board item shows its caption.
        const QString hint = ToQ(HintOf(item));
        // Only the board item has no picture, so it alone shows the short caption from term 10156.
        action->setText(item.Image >= 0 ? hint : ToQ(Dictionary().TextById(10156, "Q")));
        action->setIcon(ImageListIcon(QStringLiteral("ToolsImageList"), item.Image));
        action->setProperty("ImageIndex", item.Image);
        action->setToolTip(hint);
        if (std::string_view(item.Name) == "Inspect_TTBItemEh")
            action->setEnabled(Seam<IDataWindow>() != nullptr);
        bar->addAction(action);
    }
    // The account and rates items follow after a separator.
    bar->addSeparator();
    BuildAccountMenu(*bar);
    BuildRatesItem(*bar);
    // The drawing-tool selector is an item like the others, before "Inspect".
    if (toolsButton_) {
        QAction* tools = bar->insertWidget(findChild<QAction*>(QStringLiteral("Inspect_TTBItemEh")), toolsButton_);
        tools->setObjectName(QStringLiteral("tools_TBSubmenuItem"));
        tools->setText(ToQ(Dictionary().GetText("GrFrameSet.HSelecttoolSpeedButton.Hint", "Select tool")));
    }
    // The toolbar leads the panel, the scroll bar takes the rest.
    if (auto* layout = qobject_cast<QBoxLayout*>(scrollPanel_->layout()))
        layout->insertWidget(0, bar);
    // toolbar_ is set before the layout is applied.
    toolbar_ = bar;
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking the bar opens a one-item popup; exec blocks until the popup closes.
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("ChartToolsPopupMenu"));
        QAction* customize = menu.addAction(ToQ(Dictionary().TextById(1349, "Customize...")));
        customize->setObjectName(QStringLiteral("CustomizeTBItem"));
        // Customize is enabled only when a toolbar layout manager can be found.
        customize->setEnabled(FindToolbarLayoutManager() != nullptr);
        // The dialog opens once the popup has gone.
        connect(customize, &QAction::triggered, this,
                [this] { QTimer::singleShot(0, this, [this] { CustomizeToolbar(); }); });
        menu.exec(bar->mapToGlobal(at));
    });
    // Runs after every item, submenu and the tool selector are on the bar.
    ApplyChartToolbarLayout();
}

} // namespace korvane
