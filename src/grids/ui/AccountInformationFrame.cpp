/*
 * Shows accounts in a grid whose first, fixed column holds a check box that selects accounts for
 * the rest of the program. A context menu offers reports, editing an account's TR and group, a
 * conversion currency per row, table properties, default column widths and the table font. Rows
 * live in rows_, which TakeSnapshot syncs with the account container; the model accounts_ reads
 * them and sends check clicks to SetChecked. Column order, widths, visibility and alignment live
 * in layout_, which ApplyColumnProperties applies and CaptureLayoutPositions records before
 * saving. Account container events and the "TRADING_DAY_STATUS" setting trigger refreshes.
 */
#include "grids/ui/AccountInformationFrame.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "gridbase/ColumnTexts.h"
#include "gridbase/GridFonts.h"
#include "grids/ui/AccountInformationModel.h"
#include "grids/ui/EditAccountsTRGroupWindow.h"
#include "market/AccountContainer.h"
#include "market/CurrencyList.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/ReportContainer.h"
#include "market/SettingsContainer.h"
#include "settings/ProgramOptions.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeView>

#include <algorithm>

namespace korvane {

namespace {

// Header, hint, width sample and width of each data column. Entry i belongs to grid column i + 1
// because column 0 is the check column, so LocalizeCaptions reads entry column - 1. A null hint
// term, as for UsbMr, gives an empty hint.
const TColumnTexts AccountInfoTexts[] = {
    {"AccountInformationWColHeaderAcctN", "AcctN", "AccountInformationWColHintAcctN", "Account number",
     "999999999", 60},
    {"AccountInformationWColHeaderOwner", "Owner", "AccountInformationWColHint$Own", "Owner", "999999999",
     60},
    {"AccountInformationWColHeaderTrader", "Trader", "AccountInformationWColHintTraderName", "Trader name",
     "Johnathan Doe", 60},
    {"AccountInformationWColHeaderBInc", "BInc", "AccountInformationWColHintBInc", "BInc", "99", 50},
    {"AccountInformationWColHeaderEquity", "Equity", "AccountInformationWColHintEquity", "Equity",
     "9999999999.99", 50},
    {"AccountInformationWColHeaderUsdMr", "UsdMr", "AccountInformationWColHintUsdMr", "Used Margin",
     "9999999999.99", 50},
    {"AccountInformationWColHeaderUsbMr", "UsbMr", nullptr, nullptr, "9999999999.99", 50},
    {"AccountInformationWColHeaderMCFlag", "MC Flag", "AccountInformationWColHintStatus", "Status", "MC", 50},
    {"AccountInformationWColHeaderOP", "OP", "AccountInformationWColHintOP", "OP", "OP", 50},
    {"AccountInformationWColHeaderCom", "Com", "AccountInformationWColHintCom", "Com", "9999", 50},
    {"AccountInformationWColHeaderPrm", "Prm", "AccountInformationWColHintPrm", "Prm", "9999", 50},
    {"AccountInformationWColHeaderNetP/L", "NetP/L", "AccountInformationWColHintNet$P/L", "Net$P/L",
     "9999999999.99", 50},
    {"AccountInformationWColHeaderTR", "TR", "AccountInformationWColHintTR", "TR", "TR", 50},
    {"AccountInformationWColHeaderGroup", "Group", "AccountInformationWColHintGroup", "Group", "GROUP", 40},
    {"AccountInformationWColHeaderAccCur", "AccCur", "AccountInformationWColHintAccCur", "AccCur", "EUR", 40},
};

// The header captions before localisation.
const char* const InitialCaptions[] = {"",       "AcctN", "Owner",  "Trader", "BInc", "Equity",
                                       "UsdMr",  "UsbMr", "Status", "OP",     "Com",  "Prm",
                                       "NetP/L", "TR",    "Group",  "AccCur"};

} // namespace

// The model must exist before SetModel and before RowTypes, which LoadDefaultProperties reads
// through accounts_.
TAccountInformationFrame::TAccountInformationFrame(QWidget* parent) : TBaseGrFrame(parent) {
    accounts_ = new TAccountInformationModel(rows_, AccountContainer(), this);
    SetModel(accounts_);
    SetAdvKeys({"nAccounts_Font", "nAccountsH_Font", "nAccounts_cfColor"});
    SetCaption(Dictionary().GetText("AccountInformationWCaption", "Accounts"));
    // Hiding or showing a column from the grid flips the Visible flag of its layout entry, and the
    // entry is added when missing.
    OnColumnVisibility = [this](const TColObject& column) {
        TGridColProperty& entry = layout_.FindOrAdd(column.FieldName);
        entry.Visible = !entry.Visible;
    };

    VSTSetColumns(AccountInformationFields());
    VSTSetColumnCaptions({std::begin(InitialCaptions), std::end(InitialCaptions)});
    // The check column gets width 10 and sample "CC", and the other widths and samples follow the
    // table, so both lists line up with the column indexes.
    std::vector<int> widths = {10};
    std::vector<std::string> samples = {"CC"};
    for (const TColumnTexts& c : AccountInfoTexts) {
        widths.push_back(c.width);
        samples.emplace_back(c.sample);
    }
    SetColumnWidths(widths);
    QHeaderView* header = VST()->header();
    // The check column cannot be resized, and HeaderMoved keeps it from leaving the front.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    connect(header, &QHeaderView::sectionMoved, this, &TAccountInformationFrame::HeaderMoved);

    Listen(AccountContainer().Waiters());
    // The setting waiter is registered with this frame and is removed again in the destructor.
    SettingsContainer().Waiters().AddWaiter(this, "TRADING_DAY_STATUS");

    // layout_ is filled before the grid is given it.
    InitAccountColumns(layout_);
    SetColumnLayout(&layout_);
    // Check clicks go to SetChecked, and its result is handed back to the model.
    accounts_->OnCheck = [this](TCurrencyConvertor& row, bool checked) { return SetChecked(row, checked); };

    BuildMenu();
    // EditTRGroup is a replaceable callable; the menu handler treats a result of 1 as accepted.
    EditTRGroup = [](TAccountModel& account, QWidget* owner) {
        return TEditAccountsTR_GRWin::Execute(account, owner);
    };
    LoadDefaultProperties();
    // Width masks come after the defaults are loaded, and the columns are fitted to their headers
    // last.
    VSTSetWidthMasks(samples);
    FitColumnsToHeaders(false);
}

TAccountInformationFrame::~TAccountInformationFrame() {
    // The waiter was registered with this frame's address, so it is removed before the frame goes.
    SettingsContainer().Waiters().RemoveWaiter(this);
    ReleaseView(); // its model reads the rows, which go with this frame
}

TOrderCondTypeList& TAccountInformationFrame::RowTypes() {
    return accounts_->RowTypes();
}

void TAccountInformationFrame::BuildMenu() {
    // Actions carry object names; in Qt action texts "&&" shows a single ampersand.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("OpenPositionPopupMenu"));
    auto item = [this](const char* name, const char* text) {
        QAction* a = popup_->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    IDM_Report = item("IDM_Report", "Reports");
    IDM_EditTRGroup = item("IDM_EditTRGroup", "Edit TR && Group");
    // Stays disabled until UpdatePopupMenu enables it with the grid visible.
    IDM_EditTRGroup->setEnabled(false);
    IDM_ConverTo = popup_->addMenu(QStringLiteral("Convert to"));
    IDM_ConverTo->setObjectName(QStringLiteral("IDM_ConverTo"));
    popup_->addSeparator();
    Properties = item("Properties", "Properties");
    PMSetdefaultproperties = item("PMSetdefaultproperties", "Set default properties");
    DefCW = item("DefCW", "Default column width");
    ID_Tablefont = popup_->addMenu(QStringLiteral("Table font"));
    ID_Tablefont->setObjectName(QStringLiteral("ID_Tablefont"));
    SetTableFontMenu(ID_Tablefont);

    connect(IDM_Report, &QAction::triggered, this, [this] {
        const TCurrencyConvertor* row = GetSelectedCC();
        // With no selection, or a total row selected, the report is opened with an empty id.
        ReportContainer().OpenReport(row && !row->IsTotal() ? row->SavedId() : std::string(), 0, 0);
    });
    connect(IDM_EditTRGroup, &QAction::triggered, this, [this] {
        TCurrencyConvertor* row = GetSelectedCC();
        // Only a row showing an account of the container can be edited. After an accepted dialog
        // the TR and group are saved and a refresh is posted.
        if (!row || !row->ShowsAccountOf(AccountContainer()) || !EditTRGroup)
            return;
        if (EditTRGroup(*row->Account(), window()) == 1) {
            row->Account()->SaveTRGroup();
            PostRefresh(0);
        }
    });
    connect(Properties, &QAction::triggered, this, [this] { EditProperties(); });
    connect(PMSetdefaultproperties, &QAction::triggered, this, [this] {
        // Row colours and the layout are reloaded from the program options before
        // RestoreDefaultProperties runs.
        RowTypes().LoadColorsFromOptions();
        layout_.LoadFromOptions();
        RestoreDefaultProperties();
    });
    connect(DefCW, &QAction::triggered, this, [this] { AutoFitColumns(true); });

    VST()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is brought up to date on each request; the position arrives in viewport coordinates
    // and is mapped to the screen.
    connect(VST(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        UpdatePopupMenu();
        popup_->popup(VST()->viewport()->mapToGlobal(pos));
    });
}

void TAccountInformationFrame::UpdatePopupMenu() {
    // The four grid-dependent items follow the grid's visibility, while Reports and Properties
    // keep their state. The conversion submenu is cleared each time and refilled only when the
    // grid is shown.
    const bool shown = VST()->isVisible();
    for (QAction* a : {DefCW, ID_Tablefont->menuAction(), IDM_EditTRGroup, IDM_ConverTo->menuAction()})
        a->setEnabled(shown);
    IDM_ConverTo->clear();
    if (shown) {
        BuildConvertToMenu();
        CheckFontSizeItem();
        EnableSetDefaultItem(PMSetdefaultproperties);
    } else {
        PMSetdefaultproperties->setEnabled(false);
    }
}

void TAccountInformationFrame::BuildConvertToMenu() {
    IDM_ConverTo->clear();
    const TCurrencyConvertor* row = GetSelectedCC();
    // With no selected row, or a row without a conversion, "Default" is ticked.
    const std::string current = row ? row->ConvertCur() : std::string();
    // The group makes the ticks exclusive; it is parented to the submenu.
    auto* group = new QActionGroup(IDM_ConverTo);
    auto add = [&](const std::string& caption, int index, bool ticked) {
        QAction* a = IDM_ConverTo->addAction(ToQ(caption));
        a->setCheckable(true);
        a->setChecked(ticked);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, index] { ConvertToClick(index); });
    };
    // Index 0 is "Default" and currency i is index i + 1, which ConvertToClick maps back.
    add("Default", 0, current.empty());
    const TCurrencyList& currencies = CurrencyList();
    for (int i = 0; i < currencies.Count(); ++i)
        add(currencies.Items(i).Name, i + 1, !current.empty() && currencies.Items(i).Code == current);
}

void TAccountInformationFrame::ConvertToClick(int index) {
    TCurrencyConvertor* row = GetSelectedCC();
    if (!row)
        return;
    const TCurrencyList& currencies = CurrencyList();
    // Index 3 picks currency item 2. Index 0, or any index past the current list (for instance if
    // the list shrank after the menu was built), gives an empty code, the default conversion.
    const std::string code =
        index >= 1 && index <= currencies.Count() ? currencies.Items(index - 1).Code : "";
    rows_.SetConvertCur(*row, code);
    // A refresh is posted so the row shows its figures in the new currency.
    PostRefresh(0);
}

void TAccountInformationFrame::LocalizeCaptions() {
    const TDictionary& d = Dictionary();
    SetCaption(d.GetText("AccountInformationWCaption", "Accounts"));
    struct ItemTerm {
        QAction* item;
        const char* term;
        const char* def;
    };
    for (const ItemTerm& t :
         {ItemTerm{IDM_EditTRGroup, "AccountInformationWPMEditTRG", "Edit TR && Group"},
          ItemTerm{IDM_ConverTo->menuAction(), "AccountInformationWPMConverTo", "Convert to"},
          ItemTerm{Properties, "AccountInformationWPMProperties", "Properties"},
          ItemTerm{PMSetdefaultproperties, "PMSetDefaultProperties", "Set default properties"},
          ItemTerm{DefCW, "AccountInformationWPMDefCW", "Default column width"},
          ItemTerm{ID_Tablefont->menuAction(), "AccountInformationWPMTableFont", "Table font"}})
        t.item->setText(ToQ(d.GetText(t.term, t.def)));
    // Column 0 has no texts and column c reads AccountInfoTexts[c - 1], so the model may have at
    // most one more column than the table has entries.
    for (int column = 1; column < Model()->ColumnCount(); ++column) {
        const TColumnTexts& c = AccountInfoTexts[column - 1];
        SetColumnTexts(column, d.GetText(c.headerTerm, c.headerDefault),
                       c.hintTerm ? d.GetText(c.hintTerm, c.hintDefault) : "");
    }
    // The program-wide list shows the same texts in the options.
    TGridColPropertyList& defaults = DefaultAccountColumns();
    // Only names the layout holds are copied, and Contains is checked first, so FindOrAdd adds
    // nothing here.
    for (int i = 0; i < defaults.Count(); ++i)
        if (layout_.Contains(defaults.Items(i).Name)) {
            defaults.Items(i).Caption = layout_.FindOrAdd(defaults.Items(i).Name).Caption;
            defaults.Items(i).Hint = layout_.FindOrAdd(defaults.Items(i).Name).Hint;
        }
    // The total row's caption is localised with the rest.
    accounts_->TotalCaption = d.GetText("GridBottomTextTotal", "Total");
    FitColumnsToHeaders(false);
}

void TAccountInformationFrame::LoadDefaultProperties() {
    TBaseGrFrame::LoadDefaultProperties();
    TProgramOptions* options = ProgramOptions();
    // Each row type's colour comes from the option key OptionKey + "_BkColor". Without program
    // options, or when reading fails, it falls back to white and the failure is logged, so one bad
    // entry does not stop the others.
    for (int i = 0; i < RowTypes().Count(); ++i) {
        TOrderCondTypeModel& type = RowTypes().Items(i);
        try {
            type.ColorInGrid = options ? options->GetColor(type.OptionKey + "_BkColor") : clWhite;
        } catch (const std::exception& e) {
            type.ColorInGrid = clWhite;
            LogFailure("TAccountInformationFrame.LoadDefaultProperties", e);
        }
    }
    LoadLayoutDefaults(DefaultAccountColumns());
}

void TAccountInformationFrame::ApplyColumnProperties() {
    const int count = Model()->ColumnCount();
    // The check column has no layout entry of its own for widths, visibility or alignment.
    for (int i = 1; i < count; ++i)
        layout_.FindOrAdd(Model()->Column(i).FieldName).ColWidth = ColumnWidth(i);
    for (int i = 1; i < count; ++i) {
        const TGridColProperty& entry = layout_.FindOrAdd(Model()->Column(i).FieldName);
        SetColumnVisible(i, entry.Visible);
        Model()->SetColumnAlignment(i, entry.HAlign);
    }
    // Entries are then applied in position order.
    layout_.SortByPosition();
    // The untouched positions 0 to 14 would put a column in front of the check column.
    if (layout_.Count() == 0 || (layout_.Items(0).ColPosition == 0 && layout_.Items(0).Name != "Checker"))
        return;
    QHeaderView* header = VST()->header();
    {
        // Signals are blocked so these moves do not reach HeaderMoved.
        const QSignalBlocker quiet(header);
        for (int e = 0; e < layout_.Count(); ++e) {
            const int column = FindColumn(layout_.Items(e).Name);
            // Names with no column are skipped, and positions are clamped to the column range:
            // position 20 with 16 columns goes to 15.
            if (column >= 0)
                header->moveSection(header->visualIndex(column),
                                    std::clamp(layout_.Items(e).ColPosition, 0, count - 1));
        }
    }
    VST()->viewport()->update();
    header->viewport()->update();
}

void TAccountInformationFrame::HeaderMoved(int logical, int oldVisual, int newVisual) {
    // Only a data column dropped onto visual position 0 is undone; every other move stands.
    if (newVisual != 0 || logical == 0)
        return;
    // The check column stays first.
    QHeaderView* header = VST()->header();
    const QSignalBlocker quiet(header);
    // The dragged column now sits at visual 0, so moving it back to oldVisual puts the check
    // column first again: a column dragged from 5 to 0 returns to 5. Positions are captured after
    // the move is undone.
    header->moveSection(0, oldVisual);
    CaptureLayoutPositions();
    header->viewport()->update();
}

void TAccountInformationFrame::VSTHeaderClick(int column, Qt::MouseButton button) {
    // Left-clicking the check column's header checks every account; other buttons there do
    // nothing, and other columns go to the base handler.
    if (column == 0) {
        if (button == Qt::LeftButton)
            CheckAll();
        return;
    }
    TBaseGrFrame::VSTHeaderClick(column, button);
}

bool TAccountInformationFrame::SetChecked(TCurrencyConvertor& row, bool checked) {
    const TAccountContainer& accounts = AccountContainer();
    TAccountModel* account = row.Account();
    // A row that does not show an account of the container refuses the change.
    if (!row.ShowsAccountOf(accounts))
        return false;
    if (!checked) {
        // Unchecking is refused when no other account is selected: with two selected, unchecking
        // one succeeds, and unchecking the remaining one then returns false.
        bool another = false;
        for (int i = 0; i < accounts.Count(); ++i)
            another = another || (&accounts.Items(i) != account && accounts.Items(i).Selected());
        if (!another)
            return false;
    }
    account->SetSelected(checked);
    // The change is passed on to chart views and to the account, open-position and order-list
    // containers.
    AccountContainer().RefreshChartViews();
    AccountContainer().NotifyChanged(0xFFFF);
    OpenPositionContainer().NotifyChanged(0xFFFF);
    OrderListContainer().NotifyChanged();
    return true;
}

void TAccountInformationFrame::CheckAll() {
    // Starts from row 1 and skips accounts already selected, so only real changes send
    // notifications.
    for (int i = 1; i < rows_.Count(); ++i)
        if (rows_.Items(i).ShowsAccountOf(AccountContainer()) && !rows_.Items(i).Account()->Selected())
            SetChecked(rows_.Items(i), true);
    Model()->InvalidateRows();
}

TCurrencyConvertor* TAccountInformationFrame::GetSelectedCC() const {
    // Without a selection model, or with nothing selected, the result is null.
    const QModelIndexList selected =
        VST()->selectionModel() ? VST()->selectionModel()->selectedRows() : QModelIndexList{};
    if (selected.isEmpty())
        return nullptr;
    // The first selected view row is mapped through SourceRow to its row in rows_.
    return &accounts_->Row(accounts_->SourceRow(selected.first().row()));
}

int TAccountInformationFrame::TakeSnapshot() {
    // Rows are synced with the account container and the accounts' currency; the returned count is
    // the number of rows the grid shows.
    rows_.Sync(AccountContainer(), AccountsCurrency());
    if (rows_.Changed) {
        rows_.Changed = false;
        // A vanished account: a new tree, so no row points at a freed account.
        Model()->ResetRows(0);
    }
    return rows_.Count();
}

std::string TAccountInformationFrame::RowKey(int sourceRow) const {
    // A row's key is its saved id.
    return accounts_->Row(sourceRow).SavedId();
}

void TAccountInformationFrame::Rebuild(int32_t eventCode) {
    // A hidden grid is not rebuilt, and "AcctN" becomes the sort column when none is set.
    if (!VST()->isVisible())
        return;
    if (layout_.SortColName.empty())
        layout_.SortColName = "AcctN";
    TBaseGrFrame::Rebuild(eventCode);
}

void TAccountInformationFrame::SelectionChanged() {
    const QModelIndexList selected =
        VST()->selectionModel() ? VST()->selectionModel()->selectedRows() : QModelIndexList{};
    if (selected.isEmpty())
        return;
    QPalette palette = VST()->palette();
    // Without focus, the selected row keeps its own row colour as highlight and the normal text
    // colour, instead of the default inactive highlight.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     ToQColor(accounts_->RowColorAt(selected.first().row())));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
    VST()->setPalette(palette);
}

void TAccountInformationFrame::EditProperties() {
    EditTableProperties(&RowTypes(), &layout_, 2);
}

void TAccountInformationFrame::SettingUpdated(const std::string& name) {
    // Only the trading-day status triggers a refresh; it is the only setting this frame registers
    // for.
    if (name == "TRADING_DAY_STATUS")
        PostRefresh(0);
}

void TAccountInformationFrame::LoadFromNode(pugi::xml_node element) {
    // Elements of another name are ignored. Each part below loads only when present, except
    // CurConvertList, whose child is passed even when missing.
    if (std::string(element.name()) != "AccountInformationFrame")
        return;
    if (pugi::xml_node list = element.child("GridColPropertyList"))
        layout_.LoadFromXML(list);
    if (element.child("TAccountInformationFrame"))
        LoadFromXML(element);
    if (pugi::xml_node types = element.child("AccountTypeList"))
        try {
            // A bad row-type list is logged and the remaining parts still load.
            RowTypes().LoadFromXML(types);
        } catch (const std::invalid_argument& e) {
            LogFailure("TAccountInformationFrame.LoadFromNode", e);
        }
    rows_.LoadFromXML(element.child("CurConvertList"));
    // The loaded layout is applied to the header last, once everything it depends on has been
    // read.
    ApplyColumnProperties();
}

pugi::xml_node TAccountInformationFrame::SaveToNode(pugi::xml_node parent) {
    // Each call appends a new element. Positions are captured first so the saved layout has the
    // header's current order; LoadFromNode finds the parts by name.
    pugi::xml_node element = parent.append_child("AccountInformationFrame");
    CaptureLayoutPositions();
    layout_.SaveToXML(element);
    RowTypes().SaveToXML(element);
    SaveToXML(element);
    rows_.SaveToXML(element);
    return element;
}

} // namespace korvane
