#pragma once
#include "shell/ListWindows.h"

#include <memory>

namespace korvane {

class TAccountInformationWindow;
class TClosedPositionsWindow;
class TMessagesWindow;
class TOpenPositionsWindow;
class TOrderListWindow;
class TSpreadsheetWindow;
class TSummaryByOpenPositionWin;

// The grids' list windows: created hidden, in the start-up's order, each registered with the
// window manager as the one window of its class, so that a desktop node or a navigator action
// naming the class shows it. Owns them until FreeListWindows. Main thread.
class TListWindows : public IListWindows {
public:
    TListWindows();
    ~TListWindows() override;

    void CreateListWindows() override;
    void FreeListWindows() override;

    // Null before CreateListWindows and after FreeListWindows.
    TMessagesWindow* Messages() const { return messages_.get(); }
    TSpreadsheetWindow* Spreadsheet() const { return spreadsheet_.get(); }
    TOpenPositionsWindow* OpenPositions() const { return openPositions_.get(); }
    TOrderListWindow* Orders() const { return orders_.get(); }
    TAccountInformationWindow* Accounts() const { return accounts_.get(); }
    TSummaryByOpenPositionWin* Summary() const { return summary_.get(); }
    TClosedPositionsWindow* ClosedPositions() const { return closedPositions_.get(); }

private:
    std::unique_ptr<TMessagesWindow> messages_;
    std::unique_ptr<TSpreadsheetWindow> spreadsheet_;
    std::unique_ptr<TOpenPositionsWindow> openPositions_;
    std::unique_ptr<TOrderListWindow> orders_;
    std::unique_ptr<TAccountInformationWindow> accounts_;
    std::unique_ptr<TSummaryByOpenPositionWin> summary_;
    std::unique_ptr<TClosedPositionsWindow> closedPositions_;
};

} // namespace korvane
