/*
 * Fills and runs the positions summary grid. TSummaryModel reads the frame's line list to supply
 * cells, row order and background colours. The frame rebuilds that list from the open trades when
 * either listened container changes, then re-selects the line the trader last had selected.
 * Per-line conversion choices live in infos_, which each rebuild reads and the desktop node saves
 * and restores. The menu's enabled state and its "Convert To" submenu are set again each time it
 * opens, and the line items act only on a selected line that is not the total.
 */
#include "grids/ui/SummaryOpenPositionFrame.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "gridbase/GridFonts.h"
#include "grids/AccountFilter.h"
#include "grids/ui/GridFrameHelpers.h"
#include "market/AccountContainer.h"
#include "market/CurrencyList.h"
#include "market/OpenPositionContainer.h"
#include "orders/ui/PositionCloseDialogs.h"
#include "orders/ui/SelectAccountWindow.h"

#include <QActionGroup>
#include <QMenu>
#include <QTreeView>

namespace korvane {

namespace {

// One grid column: its field name, a sample text handed to the width masks, and a default width in
// pixels.
struct TSummaryColumn {
    const char* field;
    const char* sample;
    int width;
};

// The constructor hands widths and samples over by position, so these entries must stay in the
// grid's column order.
const TSummaryColumn SummaryColumns[] = {
    {"Cur1", "EUR", 45},        {"Cur2", "EUR", 45},     {"Lot", "999.9", 50},
    {"NH", "NH", 50},           {"AmtK", "9999", 80},    {"BS", "B", 20},
    {"AvOpen", "9.9999", 80},   {"Close", "9.9999", 80}, {"BEP", "9.9999", 40},
    {"MCRate", "9.9999", 40},   {"PL", "9999", 50},      {"GrossPL", "999999.99", 60},
    {"NetPL", "999999.99", 50}, {"Com", "9999", 50},     {"Int", "9999", 50},
    {"Cur", "EUR", 45},
};

} // namespace

// Cells, order and colours of the summary's lines; the total line sorts last both ways.
class TSummaryModel : public TGridModel {
public:
    explicit TSummaryModel(TSummaryOpenPositionFrame& frame) : frame_(frame) {}

    // The row here is an index into the line list, and the column's field name picks the text that
    // line gives.
    std::string CellText(int row, int column) const override {
        return frame_.lines_.Lines(row).CellText(Column(column).FieldName);
    }
    int CompareRows(int a, int b, int column) const override {
        const TSummaryPosLine& x = frame_.lines_.Lines(a);
        const TSummaryPosLine& y = frame_.lines_.Lines(b);
        // Ascending, a total line compares greater (+1) and lands after every other line.
        // Descending, it compares smaller (-1), which in a descending order also puts it last. The
        // column decides only when both lines or neither are totals.
        const int last = SortOrder() == Qt::AscendingOrder ? 1 : -1;
        if (x.Total != y.Total)
            return x.Total ? last : -last;
        return CompareSummaryLines(x, y, Column(column).FieldName, SortOrder() == Qt::DescendingOrder);
    }
    // Only the background role is answered. The list row is turned into its display row first, so
    // the stripes follow what the trader sees rather than the list order.
    QVariant CellDecoration(int row, int, int role) const override {
        if (role != Qt::BackgroundRole)
            return {};
        return ToQColor(frame_.RowColor(DisplayRowOf(row)));
    }

private:
    TSummaryOpenPositionFrame& frame_;
};

TSummaryOpenPositionFrame::TSummaryOpenPositionFrame(QWidget* parent) : TBaseGrFrame(parent) {
    rows_model_ = new TSummaryModel(*this);
    SetModel(rows_model_);
    SetAdvKeys({"SAW_Font", "SAW_FontH", "SAW_cfColor"});
    SetCaption(Dictionary().GetText("SummaryOpenPositionFrameFrameCaption", "Summary by Accounts"));
    // RowColor reads items 0 and 1 of this type list.
    rowTypes_.InitSummaryByOpenTypes();
    std::vector<std::string> samples;
    std::vector<int> widths;
    for (const TSummaryColumn& c : SummaryColumns) {
        samples.emplace_back(c.sample);
        widths.push_back(c.width);
    }
    // The captions start as the field names; LocalizeCaptions later replaces them with dictionary
    // texts.
    VSTSetColumns(SummaryFields());
    VSTSetColumnCaptions(SummaryFields());
    SetColumnWidths(widths);
    // Listening to both containers is what makes the summary follow changes to the trades and to
    // the accounts.
    Listen(OpenPositionContainer().Waiters());
    Listen(AccountContainer().Waiters());

    InitSummaryByAccountColumns(layout_);
    UseColumnLayout(*this, layout_);

    // The line items call through Actions rather than the dialogs directly, so an owner can swap
    // either action; allAccounts arrives as the opposite of the filter flag.
    Actions.CloseAll = [this](const std::string& ccy1, const std::string& ccy2, bool all, TTradeSide side) {
        ShowCloseAllDialog(ccy1, ccy2, 0, all, side, window());
    };
    Actions.SelectAccounts = [](QWidget* owner) { ShowSelectAccountWindow(owner); };
    BuildMenu();
    // The width masks and the header fit come after the defaults are loaded, so they work on the
    // layout those defaults set.
    LoadDefaultProperties();
    VSTSetWidthMasks(samples);
    FitColumnsToHeaders(false);
    // Sets the two filter ticks from showBySelected_, which starts false, meaning every account.
    UpdateFilterItems();
}

TSummaryOpenPositionFrame::~TSummaryOpenPositionFrame() {
    ReleaseView(); // its model reads the lines
}

void TSummaryOpenPositionFrame::BuildMenu() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("SummaryOpenPos_PopupMenu"));
    auto item = [this](const char* name, const char* caption) { return AddNamedItem(popup_, name, caption); };
    CloseAllPosition = item("CloseAllPosition", "Close all position");
    // Stays disabled until a rebuild finds at least one line.
    CloseAllPosition->setEnabled(false);
    CloseWHAllPosition = item("CloseWHAllPosition", "Close with hedge");
    CloseWHAllPosition->setVisible(false);
    HedgeAllPosition = item("HedgeAllPosition", "Hedge all position");
    HedgeAllPosition->setVisible(false);
    popup_->addSeparator();
    IDM_ConverTo = popup_->addMenu(QStringLiteral("Convert To"));
    IDM_ConverTo->setObjectName(QStringLiteral("IDM_ConverTo"));
    popup_->addSeparator();
    IDM_SelectedAccounts = item("IDM_SelectedAccounts", "Selected accounts");
    IDM_SelectedAllAccounts = item("IDM_SelectedAllAccounts", "Selected all accounts");
    auto* group = new QActionGroup(this);
    for (QAction* a : {IDM_SelectedAccounts, IDM_SelectedAllAccounts}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    PM_SelectAccount = item("PM_SelectAccount", "Select account");
    popup_->addSeparator();
    Properties1 = item("Properties1", "Properties");
    PMSetdefaultproperties = item("PMSetdefaultproperties", "Set default properties");
    Defaultcolumnwidth1 = item("Defaultcolumnwidth1", "Default column width");
    ID_Tablefont = popup_->addMenu(QStringLiteral("Table Font"));
    ID_Tablefont->setObjectName(QStringLiteral("ID_Tablefont"));
    SetTableFontMenu(ID_Tablefont);

    // Wraps a line item so its action runs only when a line is selected and it is not the Total
    // line; otherwise the item does nothing.
    auto onLine = [this](QAction* item, auto run) {
        connect(item, &QAction::triggered, this, [this, run] {
            if (const TSummaryPosLine* line = SelectedLine(); line && !line->Total)
                run(*line);
        });
    };
    onLine(CloseAllPosition, [this](const TSummaryPosLine& line) {
        if (Actions.CloseAll)
            Actions.CloseAll(line.Cur1, line.Cur2, !showBySelected_, line.TradeSide());
    });
    // Hidden items, kept working for the day they are shown.
    onLine(CloseWHAllPosition, [this](const TSummaryPosLine& line) {
        ShowCloseWithHedgeAllDialog(line.Cur1, line.Cur2, !showBySelected_, line.TradeSide(), window());
    });
    onLine(HedgeAllPosition, [this](const TSummaryPosLine& line) {
        ShowHedgeAllDialog(line.Cur1, line.Cur2, 0, !showBySelected_, line.TradeSide(), window());
    });
    connect(IDM_SelectedAccounts, &QAction::triggered, this, [this] { SetShowBySelectedAccount(true); });
    connect(IDM_SelectedAllAccounts, &QAction::triggered, this, [this] { SetShowBySelectedAccount(false); });
    connect(PM_SelectAccount, &QAction::triggered, this, [this] {
        if (Actions.SelectAccounts)
            Actions.SelectAccounts(window());
        // A refresh is requested after the account choice, because the marked accounts feed the
        // rows when the filter shows only them.
        RequestRefresh(this, 0);
    });
    connect(Properties1, &QAction::triggered, this, [this] {
        // The dialog edits the row colours and the column layout in place; the grid then takes the
        // layout over, the filter ticks are set again, and a refresh is requested.
        EditTableProperties(&rowTypes_, &layout_, 2);
        ApplyLayoutToGrid();
        RequestRefresh(this, 0);
        ApplyLayoutToGrid();
    });
    connect(PMSetdefaultproperties, &QAction::triggered, this, [this] {
        // Restores the base frame's defaults, then the row colours and the column layout from the
        // options, and rebuilds to show them.
        RestoreDefaultProperties();
        rowTypes_.LoadColorsFromOptions();
        layout_.LoadFromOptions();
        RequestRefresh(this, 0);
    });
    connect(Defaultcolumnwidth1, &QAction::triggered, this, [this] { AutoFitColumns(true); });

    // The enabled state and the Convert To entries are set by PopupMenuPopup just before each
    // showing.
    AttachPopupMenu(*this, popup_, [this] { PopupMenuPopup(); });
}

void TSummaryOpenPositionFrame::LocalizeCaptions() {
    const TDictionary& d = Dictionary();
    SetCaption(d.GetText("SummaryOpenPositionFrameFrameCaption", "Summary by Accounts"));
    // Rebuild picks one of these two captions through AccountFilterCaption; the selected-accounts
    // text carries a %accounts% marker.
    allCaption_ = d.GetText("SummaryOpenPositionFrame.allAccountsCaption", "Summary by All Accounts");
    selectedTemplate_ =
        d.GetText("SummaryOpenPositionFrame.selAccountsCaption", "Summary by All Account %accounts%");
    // Captions and hints go into both the frame's layout and the shared default list, so a later
    // "Set default properties" keeps the translated texts. FindOrAdd creates an entry for any
    // field a list lacks.
    TGridColPropertyList& defaults = DefaultSummaryByAccountColumns();
    for (int i = 0; i < Model()->ColumnCount(); ++i) {
        const std::string& field = Model()->Column(i).FieldName;
        // A missing dictionary term falls back to the raw field name, so a column "GrossPL" would
        // show "GrossPL".
        const std::string caption = d.GetText("SummaryOpenPositionFrame.Header" + field, field);
        const std::string hint = d.GetText("SummaryOpenPositionFrameColHint" + field, field);
        for (TGridColPropertyList* list : {&layout_, &defaults}) {
            TGridColProperty& entry = list->FindOrAdd(field);
            entry.Caption = caption;
            entry.Hint = hint;
        }
        Model()->Column(i).DisplayName = caption;
    }
    // Tells the view that every header changed, so the new captions show without a rebuild.
    emit Model()->headerDataChanged(Qt::Horizontal, 0, Model()->ColumnCount() - 1);
    LocalizeItems(
        {TItemTerm{CloseAllPosition, "SummaryByOpenPositionWin.CloseAllPosition", "Close all position"},
         TItemTerm{IDM_SelectedAccounts, "SummaryByOpenPositionWin.IDM_SelectedAccounts",
                   "Selected accounts"},
         TItemTerm{IDM_SelectedAllAccounts, "SummaryByOpenPositionWin.IDM_SelectedAllAccounts",
                   "Selected all accounts"},
         TItemTerm{PM_SelectAccount, "SummaryByOpenPositionWin.PM_SelectAccount", "Select account"},
         TItemTerm{Properties1, "SummaryByOpenPositionWin.Properties1", "Properties"},
         TItemTerm{PMSetdefaultproperties, "PMSetDefaultProperties", "Set default properties"},
         TItemTerm{Defaultcolumnwidth1, "SummaryByOpenPositionWin.Defaultcolumnwidth1",
                   "Default column width"}});
    ID_Tablefont->setTitle(ToQ(d.GetText("SummaryByOpenPositionWin.ID_Tablefont", "Table Font")));
    // The columns are refitted because translated captions may be wider than the old ones.
    FitColumnsToHeaders(false);
}

void TSummaryOpenPositionFrame::ApplyLayoutToGrid() {
    ApplyLayoutList();
    UpdateFilterItems();
}

void TSummaryOpenPositionFrame::UpdateFilterItems() {
    IDM_SelectedAccounts->setChecked(showBySelected_);
    IDM_SelectedAllAccounts->setChecked(!showBySelected_);
}

// The sender and the event code are ignored: every request posts one refresh with code 0.
void TSummaryOpenPositionFrame::RequestRefresh(void*, int32_t) {
    PostRefresh(0);
}

void TSummaryOpenPositionFrame::SetShowBySelectedAccount(bool on) {
    // The flag is set before the refresh request, so the rebuild reads the new filter.
    showBySelected_ = on;
    RequestRefresh(this, 0);
    UpdateFilterItems();
}

void TSummaryOpenPositionFrame::Rebuild(int32_t) {
    // Nothing is built while the grid is hidden.
    if (!VST()->isVisible())
        return;
    SetCaption(AccountFilterCaption(AccountContainer(), showBySelected_, selectedTemplate_, allCaption_));
    // The saved conversion choices in infos_ go into the build, which is how a line keeps its
    // chosen currency across rebuilds.
    lines_.Build(SummaryTrades(showBySelected_), infos_, {showBySelected_, true});
    CloseAllPosition->setEnabled(lines_.Count() > 0);
    // Resetting and sorting the rows may move the selection, and SelectionChanged writes
    // Remembered on every change. So the key is saved here and put back afterwards.
    const TSummaryPosList::TKey remembered = lines_.Remembered;
    Model()->ResetRows(lines_.Count());
    // Reapplies the saved sort: mode 1 means descending, and any other value means ascending.
    if (!layout_.SortColName.empty())
        SortBy(FindColumn(layout_.SortColName),
               layout_.SortColMode == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    lines_.Remembered = remembered;
    // With no remembered line, as on the first build, the top display row is selected and its key
    // remembered. SourceRow maps that display row into the list.
    if (remembered.Cur1.empty()) {
        if (Model()->RowCount() > 0) {
            VST()->setCurrentIndex(Model()->index(0, 0));
            const TSummaryPosLine& first = lines_.Lines(Model()->SourceRow(0));
            lines_.Remembered = {first.Cur1, first.Cur2, first.Side};
        }
    } else {
        // Otherwise the line with the same Cur1, Cur2 and Side is searched for in display order;
        // if it is gone, the selection stays cleared.
        VST()->clearSelection();
        for (int row = 0; row < Model()->RowCount(); ++row) {
            const TSummaryPosLine& line = lines_.Lines(Model()->SourceRow(row));
            if (TSummaryPosList::TKey{line.Cur1, line.Cur2, line.Side} == remembered) {
                VST()->setCurrentIndex(Model()->index(row, 0));
                if (line.Total)
                    VST()->scrollTo(Model()->index(row, 0));
                break;
            }
        }
    }
    // OnCaption, when set, is called once the caption and the selection are settled.
    if (OnCaption)
        OnCaption(*this);
}

TSummaryPosLine* TSummaryOpenPositionFrame::SelectedLine() const {
    const QModelIndexList rows =
        VST()->selectionModel() ? VST()->selectionModel()->selectedRows() : QModelIndexList{};
    // A row index beyond RowCount gives null rather than reading outside the list.
    if (rows.isEmpty() || rows.first().row() >= Model()->RowCount())
        return nullptr;
    // The display row is mapped to its list row, because the view may be sorted while the list
    // keeps build order.
    return &lines_.Lines(Model()->SourceRow(rows.first().row()));
}

TColor TSummaryOpenPositionFrame::RowColor(int displayRow) const {
    const bool total = displayRow >= 0 && displayRow < Model()->RowCount() &&
                       lines_.Lines(Model()->SourceRow(displayRow)).Total;
    // Type 0 goes to the Total line and to odd display rows, type 1 to even ones. For example,
    // display row 0 gets type 1, row 1 gets type 0, and a total on row 4 gets type 0. An
    // out-of-range row is never a total, so only its parity counts; with fewer types in the list,
    // the colour is white.
    const int type = total || displayRow % 2 == 1 ? 0 : 1;
    return type < rowTypes_.Count() ? rowTypes_.Items(type).ColorInGrid : clWhite;
}

void TSummaryOpenPositionFrame::SelectionChanged() {
    const QModelIndexList rows =
        VST()->selectionModel() ? VST()->selectionModel()->selectedRows() : QModelIndexList{};
    if (rows.isEmpty())
        return;
    // Remembers the selected line's key so Rebuild can select it again.
    if (const TSummaryPosLine* line = SelectedLine())
        lines_.Remembered = {line->Cur1, line->Cur2, line->Side};
    // The selected row keeps its stripe colour while the grid is unfocused.
    SetUnfocusedSelectionColor(*this, ToQColor(RowColor(rows.first().row())));
}

void TSummaryOpenPositionFrame::ConvertSelectedTo(const std::string& currency) {
    TSummaryPosLine* line = SelectedLine();
    // A line without an info entry cannot be converted.
    if (!line || !line->Info)
        return;
    line->Currency = currency;
    // The choice is also written to the shared info, which the next build and SaveToNode read; the
    // line's own copy shows it until then.
    line->Info->Currency = currency;
    PostRefresh(0);
}

void TSummaryOpenPositionFrame::PopupMenuPopup() {
    const bool shown = VST()->isVisible();
    for (QAction* a : {CloseAllPosition, IDM_SelectedAccounts, IDM_SelectedAllAccounts, PM_SelectAccount,
                       PMSetdefaultproperties, Defaultcolumnwidth1})
        a->setEnabled(shown);
    ID_Tablefont->menuAction()->setEnabled(shown);
    // The entries are made again on each opening, so they follow the current currency list and the
    // current selection.
    IDM_ConverTo->clear();
    if (!shown)
        return;
    CheckFontSizeItem();
    EnableSetDefaultItem(PMSetdefaultproperties);
    const TSummaryPosLine* line = SelectedLine();
    if (!line)
        return;
    // A line without an info entry counts as being on the default, so "Default" is ticked.
    const std::string current = line->Info ? line->Info->Currency : std::string();
    // The action group makes the entries exclusive, with one tick at a time.
    auto* group = new QActionGroup(IDM_ConverTo);
    auto add = [&](const QString& caption, const std::string& code, bool ticked) {
        QAction* a = IDM_ConverTo->addAction(caption);
        a->setCheckable(true);
        a->setChecked(ticked);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, code] { ConvertSelectedTo(code); });
    };
    // "Default" carries the empty code.
    add(QStringLiteral("Default"), {}, current.empty());
    const TCurrencyList& currencies = CurrencyList();
    // Each currency is shown by name and stored by code; the entry whose code matches the line's
    // current code is ticked.
    for (int i = 0; i < currencies.Count(); ++i)
        add(ToQ(currencies.Items(i).Name), currencies.Items(i).Code, currencies.Items(i).Code == current);
}

void TSummaryOpenPositionFrame::LoadDefaultProperties() {
    // Row colours load first, then the base defaults and fonts; then the column layout is reset
    // from the shared defaults and pushed to the grid.
    rowTypes_.LoadColorsFromOptions();
    TBaseGrFrame::LoadDefaultProperties();
    ApplyFonts();
    layout_.LoadDefaults(DefaultSummaryByAccountColumns());
    ApplyLayoutList();
}

void TSummaryOpenPositionFrame::SaveToNode(pugi::xml_node windowNode) {
    pugi::xml_node element = windowNode.append_child("TSummaryOpenPositionFrame");
    // Column positions are read from the grid first, so the saved layout matches what the trader
    // arranged.
    CaptureLayoutPositions();
    layout_.SaveToXML(element);
    rowTypes_.SaveToXML(element);
    SaveToXML(element);
    // Written as the number 1 or 0; LoadFromNode checks for the text "1".
    element.append_attribute("ShowBySelectedAccount") = showBySelected_ ? 1 : 0;
    pugi::xml_node convert = element.append_child("CurConvert");
    // One Currency element is written per info entry, in list order, including entries whose
    // currency is empty.
    for (const auto& info : infos_) {
        pugi::xml_node c = convert.append_child("Currency");
        c.append_attribute("cur1") = info->Cur1.c_str();
        c.append_attribute("cur2") = info->Cur2.c_str();
        c.append_attribute("BS") = info->BS.c_str();
        c.append_attribute("cur") = info->Currency.c_str();
    }
}

void TSummaryOpenPositionFrame::LoadFromNode(const pugi::xml_node& element) {
    // An element belonging to another frame is ignored entirely.
    if (std::string(element.name()) != "TSummaryOpenPositionFrame")
        return;
    if (const pugi::xml_node list = element.child("GridColPropertyList"))
        layout_.LoadFromXML(list);
    // The base properties are read only when a nested element with the same name is present.
    if (element.child("TSummaryOpenPositionFrame"))
        LoadFromXML(element);
    if (const pugi::xml_node types = element.child("SummaryByOpenTypeList"))
        rowTypes_.LoadFromXML(types);
    // Each saved choice updates every info with the same cur1, cur2 and BS; a choice with no match
    // becomes a new info. For example, a saved EUR, USD, B with cur JPY sets that info's currency
    // to JPY, or adds the info if it is missing.
    for (const pugi::xml_node c : element.child("CurConvert").children("Currency")) {
        const std::string cur1 = c.attribute("cur1").value(), cur2 = c.attribute("cur2").value();
        const std::string side = c.attribute("BS").value(), currency = c.attribute("cur").value();
        bool found = false;
        for (const auto& info : infos_)
            if (info->Cur1 == cur1 && info->Cur2 == cur2 && info->BS == side) {
                info->Currency = currency;
                found = true;
            }
        if (found)
            continue;
        auto info = std::make_unique<TSummaryPosInfo>(TSummaryPosInfo{cur1, cur2, side, currency});
        // An entry keyed as the total goes to the front of the list; all others go to the back.
        if (cur1 == SummaryTotalKey)
            infos_.insert(infos_.begin(), std::move(info));
        else
            infos_.push_back(std::move(info));
    }
    // If the attribute is absent, the current filter stays; any value other than "1" means all
    // accounts.
    if (const pugi::xml_attribute a = element.attribute("ShowBySelectedAccount"))
        showBySelected_ = std::string(a.value()) == "1";
    ApplyLayoutToGrid();
    // Positions are captured again after the layout has been pushed to the grid.
    CaptureLayoutPositions();
}

} // namespace korvane
