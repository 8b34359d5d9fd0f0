/*
 * Shows closed positions, for all accounts or only the marked ones, in a sortable grid. Rebuild
 * fills list_ from the closed-position container using the account filter and the begin_/end_
 * period. TClosedPositionsModel reads texts, comparisons and row colours back from list_ by field
 * name. Container notifications only post a refresh, while the frame's own requests also rebuild
 * at once. A rebuild keeps the selected trade and the scroll position across the refill. The popup
 * menu opens a report for the selected row's account.
 */
#include "grids/ui/ClosedPositionsFrame.h"

#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "gridbase/ColumnTexts.h"
#include "gridbase/GridFonts.h"
#include "grids/AccountFilter.h"
#include "grids/ui/GridFrameHelpers.h"
#include "market/AccountContainer.h"
#include "market/ClosedPositionContainer.h"
#include "market/ReportContainer.h"
#include "orders/ui/SelectAccountWindow.h"

#include <QMenu>
#include <QScrollBar>
#include <QTreeView>

namespace korvane {

namespace {

// Each entry holds a header dictionary key and its default, then a hint key and its default, and
// ends with a sample text for the column.
const TColumnTexts ClosedColumns[] = {
    {"ClosedPositionsFrame.HeaderTicket", "Ticket", "ClosedPositionsWindow.ColHintTicket", "Ticket",
     "999999999"},
    {"ClosedPositionsFrame.HeaderAccountN", "Acct ID", "ClosedPositionsWindow.ColHintAcctN", "Account N",
     "999999999"},
    {"ClosedPositionsFrame.HeaderCur1", "Cur1", "ClosedPositionsWindow.ColHintCur1", "Currency1", "EUR"},
    {"ClosedPositionsFrame.HeaderCur2", "Cur2", "ClosedPositionsWindow.ColHintCur2", "Currency2", "EUR"},
    {"ClosedPositionsFrame.HeaderLot", "Lot", "ClosedPositionsWindow.ColHintLot", "Lot", "999.9"},
    {"ClosedPositionsFrame.HeaderBS", "B/S", "ClosedPositionsWindow.ColHintB/S", "B/S", "B"},
    {"ClosedPositionsFrame.HeaderOpen", "Open", "ClosedPositionsWindow.ColHintOpen", "Open", "9.9999"},
    {"ClosedPositionsFrame.HeaderClose", "Close", "ClosedPositionsWindow.ColHintClose", "Close", "9.9999"},
    {"ClosedPositionsFrame.HeaderPL", "P/L", "ClosedPositionsWindow.ColHintP/L", "P/L", "9999"},
    {"ClosedPositionsFrame.HeaderGrossPL", "GrossPL", "ClosedPositionsWindow.ColHintGrossPL", "GrossPL",
     "999999.99"},
    {"ClosedPositionsFrame.HeaderCom", "Com", "ClosedPositionsWindow.ColHintCom", "Com", "9999"},
    {"ClosedPositionsFrame.HeaderPrm", "Prm", "ClosedPositionsWindow.ColHintPrm", "Prm", "9999"},
    {"ClosedPositionsFrame.HeaderNetPL", "NetP/L", "ClosedPositionsWindow.ColHintNet$P/L", "Net$P/L",
     "999999.99"},
    {"ClosedPositionsFrame.HeaderOpenTime", "Open Time", "ClosedPositionsWindow.ColHintOpenTime", "Open Time",
     "0000-00-00 00:00:00"},
    {"ClosedPositionsFrame.HeaderCloseTime", "Close Time", "ClosedPositionsWindow.ColHintCloseTime",
     "Close Time", "0000-00-00 00:00:00"},
    {"ClosedPositionsFrame", "AccCur", "ClosedPositionsFrame", "AccCur", "0000-00-00 00:00:00"},
};

} // namespace

// Holds no data of its own. Every call goes through the frame's list_, looked up by the field name
// of the view column, so moving columns never changes which field a column reads.
class TClosedPositionsModel : public TGridModel {
public:
    explicit TClosedPositionsModel(TClosedPositionsFrame& frame) : frame_(frame) {}

    std::string CellText(int row, int column) const override {
        return frame_.list_.CellText(row, Column(column).FieldName);
    }
    int CompareRows(int a, int b, int column) const override {
        // Passes the sort direction on to the list's Compare, which decides the order for the
        // field.
        return frame_.list_.Compare(a, b, Column(column).FieldName, SortOrder() == Qt::DescendingOrder);
    }
    QVariant CellDecoration(int row, int, int role) const override {
        // The colour is looked up by source row, so each trade keeps its colour when the sort
        // moves it.
        return role == Qt::BackgroundRole ? QVariant(ToQColor(frame_.RowColor(row))) : QVariant();
    }

private:
    TClosedPositionsFrame& frame_;
};

TClosedPositionsFrame::TClosedPositionsFrame(QWidget* parent) : TTradeGridFrame("ClosedPosition", parent) {
    rows_model_ = new TClosedPositionsModel(*this);
    SetModel(rows_model_);
    SetAdvKeys({"ClosedPosition_Font", "ClosedPositionH_Font", "ClosedPosition_cfColor"});
    SetCaption(Dictionary().GetText("ClosedPositionsFrame.FrameCaption", "Closed Position"));
    rowTypes_.InitClosedPositionTypes();
    InitClosedPositionColumns(Layout());
    SetUpColumns(ClosedPositionFields(), ClosedColumns);
    // Either container's waiter list can ask for a refresh: account changes change the filter and
    // caption, and closed-position changes change the rows.
    Listen(AccountContainer().Waiters());
    Listen(ClosedPositionContainer().Waiters());

    // The default report action. It can be replaced through Actions.
    Actions.OpenReport = [](const std::string& accountId, TDateTime begin, TDateTime end) {
        ReportContainer().OpenReport(accountId, begin, end);
    };
    BuildMenu();
    FinishSetUp();
}

TClosedPositionsFrame::~TClosedPositionsFrame() {
    ReleaseView(); // its model reads the rows
}

void TClosedPositionsFrame::BuildMenu() {
    QMenu* popup = CreatePopupMenu("ClosedPositionPopupMenu");
    IDM_CallReport = AddNamedItem(popup, "IDM_CallReport", "Report");
    popup->addSeparator();
    const TAccountTableItems& tail = AddAccountAndTableItems({"IDM_Selectedaccounts", "Properties", "DefCW"});
    IDM_Selectedaccounts = tail.SelectedAccounts;
    Properties = tail.Properties;
    DefCW = tail.DefaultWidths;

    connect(IDM_CallReport, &QAction::triggered, this, [this] {
        // Reads the selection at click time, so the report follows the row that is selected when
        // the menu is used.
        const QModelIndexList rows = VST()->selectionModel()->selectedRows();
        if (rows.isEmpty() || !Actions.OpenReport)
            return; // the rebuild leaves a row selected; without one there is no account to report
        const int row = Model()->SourceRow(rows.first().row());
        // With no period set (begin_ and end_ both 0), the report runs from Now() to Now() + 1.
        // Otherwise it uses the set period.
        const bool submitted = begin_ != 0 || end_ != 0;
        const TDateTime now = Now();
        // Source row 0 reports with an empty account id. Every other row uses its own account.
        Actions.OpenReport(row == 0 ? std::string() : list_.Row(row).AccountId, submitted ? begin_ : now,
                           submitted ? end_ : now + 1);
    });
    // Each time the popup opens, Properties is enabled or disabled by UpdateAccountAndTableItems.
    AttachPopupMenu(*this, popup, [this] { PopupMenuPopup(); });
}

void TClosedPositionsFrame::LocalizeCaptions() {
    const TDictionary& d = Dictionary();
    SetCaption(d.GetText("ClosedPositionsFrame.FrameCaption", "Closed Position"));
    allCaption_ = d.GetText("ClosedPositionsFrame.allAccountMSG", "Closed Positions for All Accounts");
    selectedTemplate_ =
        d.GetText("ClosedPositionsFrame.selAccountMSG", "Closed Positions for Account(s) %accounts%");
    LocalizeColumns();
    LocalizeItems(
        {TItemTerm{IDM_Selectedaccounts, "ClosedPositionsWindow.IDM_Selectedaccounts", "Selected accounts"},
         TItemTerm{IDM_AllAccounts, "ClosedPositionsWindow.IDM_AllAccounts", "All accounts"},
         TItemTerm{PM_SelectAccount, "ClosedPositionsWindow.PM_SelectAccount", "Select Account(s)"},
         TItemTerm{Properties, "ClosedPositionsWindow.Properties", "Properties"},
         TItemTerm{PMSetdefaultproperties, "PMSetDefaultProperties", "Set default properties"},
         TItemTerm{DefCW, "ClosedPositionsWindow.DefCW", "Adjust Column Width"}});
    // The font submenu is a QMenu and is not one of the items above, so its title is set on its
    // own.
    ID_Tablefont->setTitle(ToQ(d.GetText("ClosedPositionsWindow.ID_Tablefont", "Font")));
    // Header texts change with the language, so the column widths are fitted to them again.
    FitColumnsToHeaders(false);
}

void TClosedPositionsFrame::ApplyColumnProperties() {
    ApplyLayoutList();
    // Refreshes the accounts menu after the layout so both reflect the new settings.
    UpdateAccountsMenu();
}

void TClosedPositionsFrame::EditProperties() {
    TTradeGridFrame::EditProperties();
    // Sends the refresh as the frame itself, so the rows rebuild at once before the layout is
    // applied.
    RequestRefresh(this, 0);
    ApplyColumnProperties();
}

void TClosedPositionsFrame::RequestRefresh(void* sender, int32_t eventCode) {
    // A refresh is always posted. Only the frame's own requests also rebuild at once.
    PostRefresh(eventCode);
    // The frame's own requests (filter, account choice) show at once; container notifications
    // rebuild from the posted refresh, never inside the notification.
    if (sender == this)
        RefreshNow();
}

void TClosedPositionsFrame::Rebuild(int32_t) {
    // A hidden grid is not refilled, and its list keeps its last contents.
    if (!VST()->isVisible())
        return;
    SetCaption(AccountFilterCaption(AccountContainer(), showBySelected_, selectedTemplate_, allCaption_));
    // The selected trade and the scroll value are saved before Fill replaces the rows they refer
    // to.
    const std::string remembered = SelectedTradeNumber();
    const int scroll = VST()->verticalScrollBar() ? VST()->verticalScrollBar()->value() : 0;
    list_.Fill(ClosedPositionContainer(), {showBySelected_, begin_, end_});
    // When the row count is unchanged, the rows are only invalidated, so the view keeps its rows.
    // A new count resets them.
    if (Model()->RowCount() == list_.Count())
        Model()->InvalidateRows();
    else
        Model()->ResetRows(list_.Count());
    // Without a saved sort column the grid sorts by Ticket. A SortColMode of 1 means descending,
    // and any other value means ascending.
    const std::string sortName = Layout().SortColName.empty() ? "Ticket" : Layout().SortColName;
    SortBy(FindColumn(sortName), Layout().SortColMode == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Restored after sorting, so the view keeps its place despite the refill.
    VST()->verticalScrollBar()->setValue(scroll);
    // Selects the first displayed row holding the remembered trade number, if one is found.
    for (int row = 0; row < Model()->RowCount(); ++row) {
        const int source = Model()->SourceRow(row);
        if (list_.Row(source).TradeNumber != remembered)
            continue;
        VST()->setCurrentIndex(Model()->index(row, 0));
        // Only list row 0 is scrolled into view. Other matches keep the restored scroll position.
        if (source == 0)
            VST()->scrollTo(Model()->index(row, 0));
        break;
    }
    // Called after the caption and rows are final, so the listener reads the new caption.
    if (OnCaption)
        OnCaption(*this);
}

std::string TClosedPositionsFrame::SelectedTradeNumber() const {
    const QModelIndexList rows =
        VST()->selectionModel() ? VST()->selectionModel()->selectedRows() : QModelIndexList{};
    // Empty when there is no selection model, no selection, or an index past the current row
    // count.
    if (rows.isEmpty() || rows.first().row() >= Model()->RowCount())
        return {};
    return list_.Row(Model()->SourceRow(rows.first().row())).TradeNumber;
}

TColor TClosedPositionsFrame::RowColor(int sourceRow) const {
    // The list picks the colour type of each row. A type with no colour set up shows white.
    const int type = list_.ColorIndex(sourceRow);
    return type < rowTypes_.Count() ? rowTypes_.Items(type).ColorInGrid : clWhite;
}

void TClosedPositionsFrame::SelectionChanged() {
    const QModelIndexList rows =
        VST()->selectionModel() ? VST()->selectionModel()->selectedRows() : QModelIndexList{};
    if (rows.isEmpty())
        return;
    // The selected row's own colour becomes the selection colour used when the grid loses focus.
    SetUnfocusedSelectionColor(*this, ToQColor(RowColor(Model()->SourceRow(rows.first().row()))));
}

void TClosedPositionsFrame::PopupMenuPopup() {
    Properties->setEnabled(UpdateAccountAndTableItems());
}

void TClosedPositionsFrame::LoadDefaultProperties() {
    // Colours first, then the base defaults and fonts, then the default column layout, which
    // ApplyLayoutList puts into the view last.
    rowTypes_.LoadColorsFromOptions();
    TBaseGrFrame::LoadDefaultProperties();
    ApplyFonts();
    Layout().LoadDefaults(DefaultClosedPositionColumns());
    ApplyLayoutList();
}

void TClosedPositionsFrame::SaveToNode(pugi::xml_node windowNode) {
    // Saved through the shared grid node, the same format LoadFromNode reads.
    SaveGridNode(windowNode);
}

void TClosedPositionsFrame::LoadFromNode(const pugi::xml_node& element) {
    LoadGridNode(element);
}

} // namespace korvane
