#include "grids/ui/OpenPositionsFrame.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "gridbase/ColumnTexts.h"
#include "gridbase/GridFonts.h"
#include "grids/ui/GridFrameHelpers.h"
#include "market/AccountContainer.h"
#include "market/OpenPositionContainer.h"
#include "orders/ui/PositionCloseDialogs.h"
#include "orders/ui/Proposal_Win.h"
#include "orders/ui/SelectAccountWindow.h"
#include "orders/ui/StopLimitDialog.h"
#include "settings/ProgramOptions.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTreeView>

#include <algorithm>

namespace korvane {

namespace {

const TColumnTexts OpenColumns[] = {
    {"OpenPositionsFrame.HeaderTicket", "Ticket", "OpenPositionsWindow.ColHintTicket", "Ticket", "999999999"},
    {"OpenPositionsFrame.HeaderAccountN", "AccountN", "OpenPositionsWindow.ColHintAcctN", "Account N",
     "999999999"},
    {"OpenPositionsFrame.HeaderCur1", "Cur1", "OpenPositionsWindow.ColHintCur1", "Currency1", "EUR"},
    {"OpenPositionsFrame.HeaderCur2", "Cur2", "OpenPositionsWindow.ColHintCur2", "Currency2", "EUR"},
    {"OpenPositionsFrame.HeaderLot", "Lot", "OpenPositionsWindow.ColHintLot", "Lot", "999.9"},
    {"OpenPositionsFrame.HeaderBS", "B/S", "OpenPositionsWindow.ColHintB/S", "B/S", "B"},
    {"OpenPositionsFrame.HeaderOpen", "Open", "OpenPositionsWindow.ColHintOpen", "Open", "9.9999"},
    {"OpenPositionsFrame.HeaderClose", "Close", "OpenPositionsWindow.ColHintClose", "Close", "9.9999"},
    {"OpenPositionsFrame.HeaderStop", "Stop", "OpenPositionsWindow.ColHintStop", "Stop", "9.9999"},
    {"OpenPositionsFrame.HeaderLimit", "Limit", "OpenPositionsWindow.ColHintLimit", "Limit", "9.9999"},
    {"OpenPositionsFrame.HeaderPL", "P/L", "OpenPositionsWindow.ColHintP/L", "P/L", "9999"},
    {"OpenPositionsFrame.HeaderGrossPL", "GrossPL", "OpenPositionsWindow.ColHintGrossPL", "GrossPL",
     "999999.99"},
    {"OpenPositionsFrame.HeaderCom", "Com", "OpenPositionsWindow.ColHintCom", "Com", "9999"},
    {"OpenPositionsFrame.HeaderPrm", "Prm", "OpenPositionsWindow.ColHintPrm", "Prm", "9999"},
    {"OpenPositionsFrame.HeaderNetPL", "NetP/L", "OpenPositionsWindow.ColHintNet$P/L", "Net$P/L",
     "999999.99"},
    {"OpenPositionsFrame.HeaderTime", "Time", "OpenPositionsWindow.ColHintTimeOnly", "Time",
     "0000-00-00 00:00:00"},
};

} // namespace

TOpenPositionsFrame::TOpenPositionsFrame(QWidget* parent) : TTradeGridFrame("OpenPosition", parent) {
    positions_ = new TOpenPositionsModel(this);
    SetModel(positions_);
    SetAdvKeys({"OpenPosition_Font", "OpenPositionH_Font", "OpenPosition_cfColor"});
    SetCaption(Dictionary().GetText("OpenPositionsFrame.FrameCaption", "Open Position"));
    InitOpenPositionColumns(Layout());
    SetUpColumns(OpenPositionFields(), OpenColumns);
    VST()->setSelectionMode(QAbstractItemView::ExtendedSelection);

    Listen(AccountContainer().Waiters());
    Listen(OpenPositionContainer().Waiters());

    BuildMenu();
    FinishSetUp();

    Actions.Close = [](const TOpenPositionPtr& p) { ShowClosePositionDialog(p); };
    Actions.CloseWithHedge = [](const TOpenPositionPtr& p) { ShowCloseWithHedgeDialog(p); };
    Actions.StopOrLimit = [](const TOpenPositionPtr& p, bool isStop) {
        ShowStopLimitForPosition(p, isStop, -1);
    };
    Actions.CloseSelected = [](const std::vector<TOpenPositionPtr>& list) { ShowCloseSelectedDialog(list); };
    Actions.HedgeTrade = [this](const TOpenPositionPtr& p) {
        TProposal_Win dialog(window());
        dialog.ShowHedgeTrade(*p, window());
    };
}

TOpenPositionsFrame::~TOpenPositionsFrame() = default;

void TOpenPositionsFrame::BuildMenu() {
    QMenu* popup = CreatePopupMenu("OpenPositionPopupMenu");
    auto item = [popup](const char* name) { return AddNamedItem(popup, name, name); };
    PM_OrderRemove = item("PM_OrderRemove");
    PM_CloseSelected = item("PM_CloseSelected");
    PM_CloseWithHedge = item("PM_CloseWithHedge");
    PM_HedgeTrade = item("PM_HedgeTrade");
    PM_OrderStop = item("PM_OrderStop");
    PM_OrderLimit = item("PM_OrderLimit");
    popup->addSeparator();
    const TAccountTableItems& tail = AddAccountAndTableItems({"IDM_Selectedaccounts", "Properties", "DefCW"});
    IDM_Selectedaccounts = tail.SelectedAccounts;
    Properties = tail.Properties;
    DefCW = tail.DefaultWidths;

    auto onTrade = [this](QAction* a, auto&& run) {
        connect(a, &QAction::triggered, this, [this, run] {
            if (TOpenPositionPtr trade = LiveSelected())
                run(trade);
        });
    };
    onTrade(PM_OrderRemove, [this](const TOpenPositionPtr& t) {
        if (Actions.Close)
            Actions.Close(t);
    });
    onTrade(PM_CloseWithHedge, [this](const TOpenPositionPtr& t) {
        if (Actions.CloseWithHedge)
            Actions.CloseWithHedge(t);
    });
    onTrade(PM_HedgeTrade, [this](const TOpenPositionPtr& t) {
        if (Actions.HedgeTrade)
            Actions.HedgeTrade(t);
    });
    onTrade(PM_OrderStop, [this](const TOpenPositionPtr& t) {
        if (Actions.StopOrLimit)
            Actions.StopOrLimit(t, true);
    });
    onTrade(PM_OrderLimit, [this](const TOpenPositionPtr& t) {
        if (Actions.StopOrLimit)
            Actions.StopOrLimit(t, false);
    });
    connect(PM_CloseSelected, &QAction::triggered, this, [this] {
        if (Actions.CloseSelected)
            Actions.CloseSelected(SelectedPositions());
    });
    AttachPopupMenu(*this, popup, [this] { UpdatePopupMenu(); });
    connect(VST(), &QAbstractItemView::clicked, this, [this] { rememberedTradeId_ = SelectedTradeId(); });
}

void TOpenPositionsFrame::LocalizeCaptions() {
    const TDictionary& d = Dictionary();
    SetCaption(d.GetText("OpenPositionsFrame.FrameCaption", "Open Position"));
    LocalizeColumns();
    LocalizeItems(
        {TItemTerm{PM_OrderRemove, "OpenPositionsWindow.PM_OrderRemove", "Close"},
         TItemTerm{PM_CloseSelected, "OpenPositionsWindow.PM_CloseSelected", "Close Selected"},
         TItemTerm{PM_CloseWithHedge, "OpenPositionsWindow.PM_CloseWithHeigth", "Close with hedge"},
         TItemTerm{PM_HedgeTrade, "OpenPositionsWindow.PM_HedgeTrade", "Hedge Trade"},
         TItemTerm{PM_OrderStop, "OpenPositionsWindow.PM_OrderStop", "Stop"},
         TItemTerm{PM_OrderLimit, "OpenPositionsWindow.PM_OrderLimit", "Limit"},
         TItemTerm{IDM_Selectedaccounts, "OpenPositionsWindow.IDM_Selectedaccounts", "Selected accounts"},
         TItemTerm{IDM_AllAccounts, "OpenPositionsWindow.IDM_AllAccounts", "All accounts"},
         TItemTerm{PM_SelectAccount, "OpenPositionsWindow.PM_SelectAccount", "Select Account(s)"},
         TItemTerm{Properties, "OpenPositionsWindow.Properties", "Properties"},
         TItemTerm{ID_Tablefont->menuAction(), "OpenPositionsWindow.ID_Tablefont", "Table font"},
         TItemTerm{PMSetdefaultproperties, "PMSetDefaultProperties", "Set default properties"},
         TItemTerm{DefCW, "OpenPositionsWindow.DefCW", "Default column width"}});
    FitColumnsToHeaders(false);
}

void TOpenPositionsFrame::LoadDefaultProperties() {
    TBaseGrFrame::LoadDefaultProperties();
    TProgramOptions* options = ProgramOptions();
    for (int i = 0; i < RowTypes().Count(); ++i) {
        TOrderCondTypeModel& type = RowTypes().Items(i);
        try {
            type.ColorInGrid = options ? options->GetColor(type.OptionKey + "_BkColor") : type.ColorInGrid;
        } catch (const std::exception& e) {
            LogFailure("TOpenPositionsFrame.LoadDefaultProperties", e);
        }
    }
    LoadLayoutDefaults(DefaultOpenPositionColumns());
}

void TOpenPositionsFrame::UpdatePopupMenu() {
    if (!UpdateAccountAndTableItems()) {
        for (QAction* a : {PM_OrderRemove, PM_OrderStop, PM_OrderLimit, PM_HedgeTrade, PM_CloseWithHedge})
            a->setEnabled(false);
        return;
    }
    const std::vector<TOpenPositionPtr> selected = SelectedPositions();
    const TOpenPositionModel* one = selected.size() == 1 ? selected.front().get() : nullptr;
    if (one)
        rememberedTradeId_ = one->TradeId;
    const TTradeMenuState s = TradeMenuState(positions_->RowCount(), static_cast<int>(selected.size()), one);
    PM_OrderRemove->setEnabled(s.Close);
    PM_CloseSelected->setEnabled(s.CloseSelected);
    PM_CloseWithHedge->setEnabled(s.CloseWithHedge);
    PM_HedgeTrade->setEnabled(s.HedgeTrade);
    PM_OrderStop->setEnabled(s.Stop);
    PM_OrderLimit->setEnabled(s.Limit);
}

std::vector<TOpenPositionPtr> TOpenPositionsFrame::SelectedPositions() const {
    std::vector<TOpenPositionPtr> out;
    if (!VST()->selectionModel())
        return out;
    // In selection order.
    for (const QModelIndex& index : VST()->selectionModel()->selectedRows())
        out.push_back(positions_->Trade(positions_->SourceRow(index.row())));
    return out;
}

TOpenPositionPtr TOpenPositionsFrame::SelectedPosition() const {
    const std::vector<TOpenPositionPtr> selected = SelectedPositions();
    return selected.empty() ? nullptr : selected.front();
}

std::string TOpenPositionsFrame::SelectedTradeId() const {
    const TOpenPositionPtr p = SelectedPosition();
    return p ? p->TradeId : std::string();
}

TOpenPositionPtr TOpenPositionsFrame::LiveSelected() const {
    const std::string id = SelectedTradeId();
    return id.empty() ? nullptr : OpenPositionContainer().FindById(id);
}

int TOpenPositionsFrame::TakeSnapshot() {
    SetCaption(OpenPositionsCaption(showBySelected_));
    return positions_->TakeSnapshot(showBySelected_);
}

std::string TOpenPositionsFrame::RowKey(int sourceRow) const {
    return positions_->Trade(sourceRow)->TradeId;
}

void TOpenPositionsFrame::Rebuild(int32_t eventCode) {
    TBaseGrFrame::Rebuild(eventCode);
    if (rememberedTradeId_.empty())
        return;
    // After a reset only the remembered trade stays selected.
    for (int row = 0; row < positions_->RowCount(); ++row)
        if (positions_->Trade(positions_->SourceRow(row))->TradeId == rememberedTradeId_) {
            if (VST()->selectionModel()->selectedRows().size() != 1 ||
                VST()->selectionModel()->selectedRows().front().row() != row)
                VST()->setCurrentIndex(positions_->index(row, 0));
            break;
        }
}

void TOpenPositionsFrame::SelectionChanged() {
    const TOpenPositionPtr selected = SelectedPosition();
    if (!selected)
        return;
    QPalette palette = VST()->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, ToQColor(positions_->RowColor(*selected)));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
    VST()->setPalette(palette);
}

void TOpenPositionsFrame::LoadFromNode(pugi::xml_node element) {
    LoadGridNode(element);
}

pugi::xml_node TOpenPositionsFrame::SaveToNode(pugi::xml_node parent) {
    return SaveGridNode(parent);
}

} // namespace korvane
