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

#include <QActionGroup>
#include <QMenu>
#include <QScrollBar>
#include <QTreeView>

namespace korvane {

namespace {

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

class TClosedPositionsModel : public TGridModel {
public:
    explicit TClosedPositionsModel(TClosedPositionsFrame& frame) : frame_(frame) {}

    std::string CellText(int row, int column) const override {
        return frame_.list_.CellText(row, Column(column).FieldName);
    }
    int CompareRows(int a, int b, int column) const override {
        return frame_.list_.Compare(a, b, Column(column).FieldName, SortOrder() == Qt::DescendingOrder);
    }
    QVariant CellDecoration(int row, int, int role) const override {
        return role == Qt::BackgroundRole ? QVariant(ToQColor(frame_.RowColor(row))) : QVariant();
    }

private:
    TClosedPositionsFrame& frame_;
};

TClosedPositionsFrame::TClosedPositionsFrame(QWidget* parent) : TBaseGrFrame(parent) {
    rows_model_ = new TClosedPositionsModel(*this);
    SetModel(rows_model_);
    SetAdvKeys({"ClosedPosition_Font", "ClosedPositionH_Font", "ClosedPosition_cfColor"});
    SetCaption(Dictionary().GetText("ClosedPositionsFrame.FrameCaption", "Closed Position"));
    rowTypes_.InitClosedPositionTypes();
    std::vector<std::string> captions, samples;
    for (const TColumnTexts& c : ClosedColumns) {
        captions.emplace_back(c.headerDefault);
        samples.emplace_back(c.sample);
    }
    VSTSetColumns(ClosedPositionFields());
    VSTSetColumnCaptions(captions);
    Listen(AccountContainer().Waiters());
    Listen(ClosedPositionContainer().Waiters());

    InitClosedPositionColumns(layout_);
    UseColumnLayout(*this, layout_);
    Actions.SelectAccounts = [](QWidget* owner) { ShowSelectAccountWindow(owner); };
    Actions.OpenReport = [](const std::string& accountId, TDateTime begin, TDateTime end) {
        ReportContainer().OpenReport(accountId, begin, end);
    };
    BuildMenu();
    LoadDefaultProperties();
    VSTSetWidthMasks(samples);
    FitColumnsToHeaders(false);
    UpdateAccountsMenu();
}

TClosedPositionsFrame::~TClosedPositionsFrame() {
    ReleaseView(); // its model reads the rows
}

void TClosedPositionsFrame::BuildMenu() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("ClosedPositionPopupMenu"));
    auto item = [this](const char* name, const char* caption) { return AddNamedItem(popup_, name, caption); };
    IDM_CallReport = item("IDM_CallReport", "Report");
    popup_->addSeparator();
    IDM_Selectedaccounts = item("IDM_Selectedaccounts", "Selected accounts");
    IDM_AllAccounts = item("IDM_AllAccounts", "All accounts");
    auto* group = new QActionGroup(this);
    for (QAction* a : {IDM_Selectedaccounts, IDM_AllAccounts}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    PM_SelectAccount = item("PM_SelectAccount", "Select Account(s)");
    popup_->addSeparator();
    Properties = item("Properties", "Properties");
    PMSetdefaultproperties = item("PMSetdefaultproperties", "Set default properties");
    DefCW = item("DefCW", "Adjust Column Width");
    ID_Tablefont = popup_->addMenu(QStringLiteral("Font"));
    ID_Tablefont->setObjectName(QStringLiteral("ID_Tablefont"));
    SetTableFontMenu(ID_Tablefont);

    connect(IDM_CallReport, &QAction::triggered, this, [this] {
        const QModelIndexList rows = VST()->selectionModel()->selectedRows();
        if (rows.isEmpty() || !Actions.OpenReport)
            return; // the rebuild leaves a row selected; without one there is no account to report
        const int row = Model()->SourceRow(rows.first().row());
        const bool submitted = begin_ != 0 || end_ != 0;
        const TDateTime now = Now();
        Actions.OpenReport(row == 0 ? std::string() : list_.Row(row).AccountId, submitted ? begin_ : now,
                           submitted ? end_ : now + 1);
    });
    connect(IDM_Selectedaccounts, &QAction::triggered, this, [this] { SetShowBySelectedAccount(true); });
    connect(IDM_AllAccounts, &QAction::triggered, this, [this] { SetShowBySelectedAccount(false); });
    connect(PM_SelectAccount, &QAction::triggered, this, [this] {
        if (Actions.SelectAccounts)
            Actions.SelectAccounts(window());
        RequestRefresh(this, 0);
    });
    connect(Properties, &QAction::triggered, this, [this] {
        EditTableProperties(&rowTypes_, &layout_, 2);
        RequestRefresh(this, 0);
        ApplyColumnProperties();
    });
    connect(PMSetdefaultproperties, &QAction::triggered, this, [this] {
        RestoreDefaultProperties();
        rowTypes_.LoadColorsFromOptions();
    });
    connect(DefCW, &QAction::triggered, this, [this] { AutoFitColumns(true); });

    AttachPopupMenu(*this, popup_, [this] { PopupMenuPopup(); });
}

void TClosedPositionsFrame::LocalizeCaptions() {
    const TDictionary& d = Dictionary();
    SetCaption(d.GetText("ClosedPositionsFrame.FrameCaption", "Closed Position"));
    allCaption_ = d.GetText("ClosedPositionsFrame.allAccountMSG", "Closed Positions for All Accounts");
    selectedTemplate_ =
        d.GetText("ClosedPositionsFrame.selAccountMSG", "Closed Positions for Account(s) %accounts%");
    int i = 0;
    for (const TColumnTexts& c : ClosedColumns) {
        const std::string caption = d.GetText(c.headerTerm, c.headerDefault);
        TGridColProperty& entry = layout_.FindOrAdd(Model()->Column(i).FieldName);
        entry.Caption = caption;
        entry.Hint = d.GetText(c.hintTerm, c.hintDefault);
        Model()->Column(i).DisplayName = caption;
        ++i;
    }
    emit Model()->headerDataChanged(Qt::Horizontal, 0, Model()->ColumnCount() - 1);
    LocalizeItems(
        {TItemTerm{IDM_Selectedaccounts, "ClosedPositionsWindow.IDM_Selectedaccounts", "Selected accounts"},
         TItemTerm{IDM_AllAccounts, "ClosedPositionsWindow.IDM_AllAccounts", "All accounts"},
         TItemTerm{PM_SelectAccount, "ClosedPositionsWindow.PM_SelectAccount", "Select Account(s)"},
         TItemTerm{Properties, "ClosedPositionsWindow.Properties", "Properties"},
         TItemTerm{PMSetdefaultproperties, "PMSetDefaultProperties", "Set default properties"},
         TItemTerm{DefCW, "ClosedPositionsWindow.DefCW", "Adjust Column Width"}});
    ID_Tablefont->setTitle(ToQ(d.GetText("ClosedPositionsWindow.ID_Tablefont", "Font")));
    FitColumnsToHeaders(false);
}

void TClosedPositionsFrame::ApplyColumnProperties() {
    ApplyLayoutList();
    UpdateAccountsMenu();
}

void TClosedPositionsFrame::UpdateAccountsMenu() {
    IDM_Selectedaccounts->setChecked(showBySelected_);
    IDM_AllAccounts->setChecked(!showBySelected_);
}

void TClosedPositionsFrame::SetShowBySelectedAccount(bool on) {
    showBySelected_ = on;
    UpdateAccountsMenu();
    RequestRefresh(this, 0);
}

void TClosedPositionsFrame::RequestRefresh(void* sender, int32_t eventCode) {
    PostRefresh(eventCode);
    // The frame's own requests (filter, account choice) show at once; container notifications
    // rebuild from the posted refresh, never inside the notification.
    if (sender == this)
        RefreshNow();
}

void TClosedPositionsFrame::Rebuild(int32_t) {
    if (!VST()->isVisible())
        return;
    SetCaption(AccountFilterCaption(AccountContainer(), showBySelected_, selectedTemplate_, allCaption_));
    const std::string remembered = SelectedTradeNumber();
    const int scroll = VST()->verticalScrollBar() ? VST()->verticalScrollBar()->value() : 0;
    list_.Fill(ClosedPositionContainer(), {showBySelected_, begin_, end_});
    if (Model()->RowCount() == list_.Count())
        Model()->InvalidateRows();
    else
        Model()->ResetRows(list_.Count());
    const std::string sortName = layout_.SortColName.empty() ? "Ticket" : layout_.SortColName;
    SortBy(FindColumn(sortName), layout_.SortColMode == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    VST()->verticalScrollBar()->setValue(scroll);
    for (int row = 0; row < Model()->RowCount(); ++row) {
        const int source = Model()->SourceRow(row);
        if (list_.Row(source).TradeNumber != remembered)
            continue;
        VST()->setCurrentIndex(Model()->index(row, 0));
        if (source == 0)
            VST()->scrollTo(Model()->index(row, 0));
        break;
    }
    if (OnCaption)
        OnCaption(*this);
}

std::string TClosedPositionsFrame::SelectedTradeNumber() const {
    const QModelIndexList rows =
        VST()->selectionModel() ? VST()->selectionModel()->selectedRows() : QModelIndexList{};
    if (rows.isEmpty() || rows.first().row() >= Model()->RowCount())
        return {};
    return list_.Row(Model()->SourceRow(rows.first().row())).TradeNumber;
}

TColor TClosedPositionsFrame::RowColor(int sourceRow) const {
    const int type = list_.ColorIndex(sourceRow);
    return type < rowTypes_.Count() ? rowTypes_.Items(type).ColorInGrid : clWhite;
}

void TClosedPositionsFrame::SelectionChanged() {
    const QModelIndexList rows =
        VST()->selectionModel() ? VST()->selectionModel()->selectedRows() : QModelIndexList{};
    if (rows.isEmpty())
        return;
    SetUnfocusedSelectionColor(*this, ToQColor(RowColor(Model()->SourceRow(rows.first().row()))));
}

void TClosedPositionsFrame::PopupMenuPopup() {
    const bool shown = VST()->isVisible();
    for (QAction* a : {IDM_Selectedaccounts, IDM_AllAccounts, PM_SelectAccount, DefCW})
        a->setEnabled(shown);
    for (QAction* a : {Properties, ID_Tablefont->menuAction()})
        a->setEnabled(shown);
    EnableSetDefaultItem(PMSetdefaultproperties);
    if (shown)
        CheckFontSizeItem();
}

void TClosedPositionsFrame::LoadDefaultProperties() {
    rowTypes_.LoadColorsFromOptions();
    TBaseGrFrame::LoadDefaultProperties();
    ApplyFonts();
    layout_.LoadDefaults(DefaultClosedPositionColumns());
    ApplyLayoutList();
}

void TClosedPositionsFrame::SaveToNode(pugi::xml_node windowNode) {
    pugi::xml_node element = windowNode.append_child("TClosedPositionsFrame");
    CaptureLayoutPositions();
    layout_.SaveToXML(element);
    rowTypes_.SaveToXML(element);
    SaveToXML(element);
    element.append_attribute("ShowBySelectedAccount") = showBySelected_ ? 1 : 0;
}

void TClosedPositionsFrame::LoadFromNode(const pugi::xml_node& element) {
    if (std::string(element.name()) != "TClosedPositionsFrame")
        return;
    if (const pugi::xml_node list = element.child("GridColPropertyList"))
        layout_.LoadFromXML(list);
    if (const pugi::xml_node types = element.child("ClosedPositionTypeList"))
        rowTypes_.LoadFromXML(types);
    if (element.child("TClosedPositionsFrame"))
        LoadFromXML(element);
    if (const pugi::xml_attribute a = element.attribute("ShowBySelectedAccount"))
        showBySelected_ = std::string(a.value()) == "1";
    ApplyColumnProperties();
}

} // namespace korvane
