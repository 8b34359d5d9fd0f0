/*
 * Keeps a list of trading-system alerts. AddAlert queues alerts under queueLock_ and posts at most
 * one main-thread call per batch, and TakeQueuedAlerts moves each batch into shown_ and into the
 * list, showing the window when it is hidden. Row i of shown_ is always top-level item i of the
 * list. A press in the check box area flips Notify for every row of the same instance and output
 * variable and passes the new state to the set. The alive_ flag, cleared by the destructor, stops
 * a call that is still posted from touching a destroyed window.
 */
#include "alerts/ui/TradingSystemsAlerts.h"

#include "alerts/TradingSystemsSet.h"
#include "core/MainThread.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "shell/WindowManager.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QTreeWidget>

namespace korvane {

namespace {

// A press whose x is at most this many pixels from the viewport's left edge counts as a hit on the
// check box.
constexpr int CheckBoxWidth = 14;
// Window height in pixels used by PlaceAtBottom.
constexpr int PlacedHeight = 100;
// Widths of the six columns, in header order.
constexpr int ColumnWidths[] = {100, 80, 60, 60, 80, 250};

} // namespace

TfmTradingSystemsAlerts::TfmTradingSystemsAlerts(TTradingSystemsSet& set, QWidget* parent)
    : TBase_Window("TfmTradingSystemsAlerts", parent), set_(set) {
    setObjectName(QStringLiteral("fmTradingSystemsAlerts"));
    AlertsListView = new QTreeWidget(this);
    AlertsListView->setObjectName(QStringLiteral("AlertsListView"));
    AlertsListView->setRootIsDecorated(false);
    AlertsListView->setUniformRowHeights(true);
    AlertsListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    AlertsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AlertsListView->setColumnCount(6);
    for (int i = 0; i < 6; ++i)
        AlertsListView->setColumnWidth(i, ColumnWidths[i]);
    // The list's own clicks are replaced: a press selects, and toggles on the check box.
    AlertsListView->viewport()->installEventFilter(this);
    setCentralWidget(AlertsListView);
    Localize();
}

// Clearing the flag makes any call that AddAlert has already posted return without using this
// window.
TfmTradingSystemsAlerts::~TfmTradingSystemsAlerts() {
    *alive_ = false;
}

void TfmTradingSystemsAlerts::Localize() {
    TBase_Window::Localize();
    SetFontRecursive(this, "KOArial");
    SetWindowCaption(FromQ(Term(85045, "Trading systems alerts")));
    AlertsListView->setHeaderLabels({Term(85046, "Date"), Term(85047, "Instrument"), Term(85048, "Interval"),
                                     Term(85095, "Buy/Sell"), Term(85050, "Name"), Term(85051, "Message")});
}

void TfmTradingSystemsAlerts::AddAlert(TTrSytemAlertMsg alert) {
    std::lock_guard g(queueLock_);
    queue_.push_back(std::move(alert));
    // posted_ lets one posted call serve every alert queued before it runs. For example, three
    // alerts added before the main thread gets to the call are all taken by that single call.
    if (posted_)
        return;
    posted_ = true;
    // The lambda holds its own copy of alive_ and checks it before it uses this.
    PostToMainThread([this, alive = alive_] {
        if (*alive)
            TakeQueuedAlerts();
    });
}

void TfmTradingSystemsAlerts::TakeQueuedAlerts() {
    std::vector<TTrSytemAlertMsg> taken;
    {
        std::lock_guard g(queueLock_);
        // Swapping and clearing posted_ in the same locked section means that an alert added
        // afterwards posts a new call and is not left in the queue.
        taken.swap(queue_);
        posted_ = false;
    }
    if (taken.empty())
        return;
    for (TTrSytemAlertMsg& alert : taken) {
        // Texts are looked up only when the alert is taken, just before its row is drawn.
        alert.LookUpTexts();
        shown_.push_back(std::move(alert));
        // The new row is the last index, so ShowRow finds no item there and appends one.
        ShowRow(static_cast<int>(shown_.size()) - 1);
    }
    // A hidden window is moved to the bottom only when PlacedFromDesktop is false. It is then
    // registered on its first showing, or restored if it was minimized.
    if (isHidden()) {
        if (!PlacedFromDesktop())
            PlaceAtBottom();
        if (!WindowManager().IsRegistered(this))
            WindowManager().RegisterWindow(this);
        else if (isMinimized())
            showNormal();
        ShowAndBringToFront();
    }
    // The newest alert becomes the current item and is scrolled into view.
    QTreeWidgetItem* last = AlertsListView->topLevelItem(AlertsListView->topLevelItemCount() - 1);
    AlertsListView->setCurrentItem(last);
    AlertsListView->scrollToItem(last);
}

void TfmTradingSystemsAlerts::ShowRow(int row) {
    QTreeWidgetItem* item = AlertsListView->topLevelItem(row);
    if (!item)
        item = new QTreeWidgetItem(AlertsListView);
    // Requires row < shown_.size().
    const TTrSytemAlertMsg& line = shown_[static_cast<size_t>(row)];
    item->setText(0, ToQ(line.TimeText));
    item->setText(1, ToQ(line.InstrumentName));
    item->setText(2, ToQ(line.IntervalName));
    item->setText(3, ToQ(line.SideWord));
    item->setText(4, ToQ(line.SystemName));
    item->setText(5, ToQ(line.Message));
    item->setData(0, Qt::CheckStateRole, line.Notify ? Qt::Checked : Qt::Unchecked);
}

void TfmTradingSystemsAlerts::PlaceAtBottom() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const int left = WindowManager().WorkAreaLeft();
    // Example: a work area with top 0, height 1040 and width 1920, and WorkAreaLeft of 200, gives
    // x 200, y 940, width 1720 and height 100.
    setGeometry(left, work.top() + work.height() - PlacedHeight, work.width() - left, PlacedHeight);
}

void TfmTradingSystemsAlerts::ListMouseDown(QPoint position) {
    QTreeWidgetItem* item = AlertsListView->itemAt(position);
    if (!item)
        return;
    AlertsListView->setCurrentItem(item);
    // Presses to the right of the check box only select the row.
    if (position.x() > CheckBoxWidth)
        return;
    // The item's index is also its row in shown_, because both keep the same order.
    const TTrSytemAlertMsg& clicked = shown_[static_cast<size_t>(AlertsListView->indexOfTopLevelItem(item))];
    const uint8_t notify = clicked.Notify ? 0 : 1;
    // The keys are copied so they stay fixed while the matching rows are rewritten.
    const std::string instanceId = clicked.InstanceId, variable = clicked.OutputVariable;
    set_.SetAlertEnabled(instanceId, variable, notify != 0);
    // Every row of the same instance and output variable takes the new state, not only the row
    // that was clicked.
    for (size_t row = 0; row < shown_.size(); ++row)
        if (shown_[row].InstanceId == instanceId && shown_[row].OutputVariable == variable) {
            shown_[row].Notify = notify;
            ShowRow(static_cast<int>(row));
        }
}

bool TfmTradingSystemsAlerts::eventFilter(QObject* watched, QEvent* event) {
    // Events of other watched objects go to the base window.
    if (watched != AlertsListView->viewport())
        return TBase_Window::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ListMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Returning true keeps the view's own press handling from running.
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true; // a double click does nothing
    default:
        // All other viewport events reach the list unchanged.
        return false;
    }
}

void TfmTradingSystemsAlerts::closeEvent(QCloseEvent* event) {
    TBase_Window::closeEvent(event);
    // When the base window refuses to close, the rows are kept.
    if (!event->isAccepted())
        return;
    // Closing drops every shown alert, so the next alert starts a new list.
    shown_.clear();
    AlertsListView->clear();
}

} // namespace korvane
