/*
 * Creates the grids' seven list windows in a fixed order, registers each with the window manager
 * under its WindowClassName, and destroys them in reverse. CreateListWindows does nothing while
 * the first window exists, and FreeListWindows resets pointers that may already be null, so each
 * call can repeat.
 */
#include "grids/ui/ListWindows.h"

#include "grids/ui/AccountInformationWindow.h"
#include "grids/ui/ClosedPositionsWindow.h"
#include "grids/ui/MessagesWindow.h"
#include "grids/ui/OpenPositionsWindow.h"
#include "grids/ui/OrderListWindow.h"
#include "grids/ui/SpreadsheetWindow.h"
#include "grids/ui/SummaryByOpenPositionWin.h"
#include "shell/WindowManager.h"

namespace korvane {

TListWindows::TListWindows() = default;

// The windows are freed in reverse order here even when the owner never called FreeListWindows.
TListWindows::~TListWindows() {
    FreeListWindows();
}

void TListWindows::CreateListWindows() {
    // The messages window is made first and freed last, so its presence means the whole set
    // exists; after FreeListWindows the set can be built again.
    if (messages_)
        return;
    TWindowManager& manager = WindowManager();
    messages_ = std::make_unique<TMessagesWindow>();
    // Each window is registered right after it is made, under the class name the window itself
    // reports.
    manager.RegisterSingleInstance(messages_->WindowClassName(), messages_.get());
    spreadsheet_ = std::make_unique<TSpreadsheetWindow>();
    manager.RegisterSingleInstance(spreadsheet_->WindowClassName(), spreadsheet_.get());
    accounts_ = std::make_unique<TAccountInformationWindow>();
    manager.RegisterSingleInstance(accounts_->WindowClassName(), accounts_.get());
    openPositions_ = std::make_unique<TOpenPositionsWindow>();
    manager.RegisterSingleInstance(openPositions_->WindowClassName(), openPositions_.get());
    orders_ = std::make_unique<TOrderListWindow>();
    manager.RegisterSingleInstance(orders_->WindowClassName(), orders_.get());
    summary_ = std::make_unique<TSummaryByOpenPositionWin>();
    manager.RegisterSingleInstance(summary_->WindowClassName(), summary_.get());
    closedPositions_ = std::make_unique<TClosedPositionsWindow>();
    manager.RegisterSingleInstance(closedPositions_->WindowClassName(), closedPositions_.get());
}

void TListWindows::FreeListWindows() {
    // The reverse order of creation; each window leaves the window manager as it goes.
    closedPositions_.reset();
    summary_.reset();
    orders_.reset();
    openPositions_.reset();
    accounts_.reset();
    spreadsheet_.reset();
    // The messages window goes last, so CreateListWindows' guard sees null only once every window
    // is gone.
    messages_.reset();
}

} // namespace korvane
