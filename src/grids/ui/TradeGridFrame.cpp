/*
 * Holds the set-up and upkeep shared by the trade and order grids. A grid calls SetUpColumns, then
 * CreatePopupMenu before AddAccountAndTableItems (which adds to that menu), then FinishSetUp. The
 * menu items reach back into the filter flag, the layout and the row types, and
 * UpdateAccountAndTableItems sets their enabled state before the menu opens. SaveGridNode and
 * LoadGridNode carry the layout, row colours, base form and filter in an element named by
 * FrameClassName.
 */
#include "grids/ui/TradeGridFrame.h"

#include "core/Dictionary.h"
#include "orders/ui/SelectAccountWindow.h"
#include "settings/OrderCondTypeList.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTreeView>

namespace korvane {

TTradeGridFrame::TTradeGridFrame(const char* layoutName, QWidget* parent)
    : TBaseGrFrame(parent), layout_(layoutName) {}

void TTradeGridFrame::SetUpColumns(const std::vector<std::string>& fields,
                                   std::span<const TColumnTexts> texts) {
    // Only a view of the caller's texts is kept, so that array must live as long as the frame;
    // FinishSetUp and LocalizeColumns read it again.
    texts_ = texts;
    std::vector<std::string> captions;
    for (const TColumnTexts& c : texts)
        captions.emplace_back(c.headerDefault);
    VSTSetColumns(fields);
    VSTSetColumnCaptions(captions);
    UseColumnLayout(*this, layout_);
}

void TTradeGridFrame::FinishSetUp() {
    LoadDefaultProperties();
    std::vector<std::string> samples;
    for (const TColumnTexts& c : texts_)
        samples.emplace_back(c.sample);
    // One sample per text entry, in column order.
    VSTSetWidthMasks(samples);
    FitColumnsToHeaders(false);
    // This does nothing if the account items have not been added yet.
    UpdateAccountsMenu();
}

void TTradeGridFrame::LocalizeColumns() {
    const TDictionary& d = Dictionary();
    for (int i = 0; i < static_cast<int>(texts_.size()); ++i) {
        const TColumnTexts& c = texts_[i];
        // A column without a hint term gets an empty hint; a header always falls back to its
        // default text.
        SetColumnTexts(i, d.GetText(c.headerTerm, c.headerDefault),
                       c.hintTerm ? d.GetText(c.hintTerm, c.hintDefault) : "");
    }
}

QMenu* TTradeGridFrame::CreatePopupMenu(const char* objectName) {
    popup_ = new QMenu(this);
    popup_->setObjectName(QString::fromLatin1(objectName));
    return popup_;
}

const TAccountTableItems& TTradeGridFrame::AddAccountAndTableItems(const TAccountTableNames& names) {
    const auto item = [this](const char* name, const char* caption) {
        return AddNamedItem(popup_, name, caption);
    };
    TAccountTableItems& items = tableItems_;
    items.SelectedAccounts = item(names.SelectedAccounts, "Selected accounts");
    // Only the selected-accounts item's name differs between grids; the other account items use
    // fixed names.
    items.AllAccounts = item("IDM_AllAccounts", "All accounts");
    // The group keeps the two filter items exclusive, with one ticked at a time.
    auto* group = new QActionGroup(popup_);
    for (QAction* a : {items.SelectedAccounts, items.AllAccounts}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    items.SelectAccount = item("PM_SelectAccount", "Select Account(s)");
    popup_->addSeparator();
    items.Properties = item(names.Properties, "Properties");
    items.SetDefaultProperties = item("PMSetdefaultproperties", "Set default properties");
    items.DefaultWidths = item(names.DefaultWidths, "Default column width");
    items.TableFont = popup_->addMenu(QStringLiteral("Table font"));
    items.TableFont->setObjectName(QStringLiteral("ID_Tablefont"));
    SetTableFontMenu(items.TableFont);
    // The shared items are also exposed under their public member names.
    IDM_AllAccounts = items.AllAccounts;
    PM_SelectAccount = items.SelectAccount;
    PMSetdefaultproperties = items.SetDefaultProperties;
    ID_Tablefont = items.TableFont;

    connect(tableItems_.SelectedAccounts, &QAction::triggered, this,
            [this] { SetShowBySelectedAccount(true); });
    connect(tableItems_.AllAccounts, &QAction::triggered, this, [this] { SetShowBySelectedAccount(false); });
    connect(tableItems_.SelectAccount, &QAction::triggered, this, [this] {
        ShowSelectAccountWindow(window());
        // The marked accounts may have changed: the rows are made again.
        RequestRefresh(this, GridFullRebuildCode);
    });
    connect(tableItems_.Properties, &QAction::triggered, this, [this] { EditProperties(); });
    connect(tableItems_.SetDefaultProperties, &QAction::triggered, this, [this] {
        RestoreDefaultProperties();
        // Restoring the defaults also reloads the row colours from the options.
        RowTypes().LoadColorsFromOptions();
    });
    connect(tableItems_.DefaultWidths, &QAction::triggered, this, [this] { AutoFitColumns(true); });
    return tableItems_;
}

bool TTradeGridFrame::UpdateAccountAndTableItems() {
    // EnableSetDefaultItem runs first, and a hidden grid then forces that item off; in the reverse
    // order, the hidden state would be overwritten.
    EnableSetDefaultItem(tableItems_.SetDefaultProperties);
    const bool shown = VST()->isVisible();
    for (QAction* a : {tableItems_.SelectedAccounts, tableItems_.AllAccounts, tableItems_.SelectAccount,
                       tableItems_.DefaultWidths, tableItems_.TableFont->menuAction()})
        a->setEnabled(shown);
    CheckFontSizeItem();
    UpdateAccountsMenu();
    if (!shown)
        tableItems_.SetDefaultProperties->setEnabled(false);
    return shown;
}

void TTradeGridFrame::UpdateAccountsMenu() {
    // This does nothing before AddAccountAndTableItems has run.
    if (!tableItems_.SelectedAccounts)
        return;
    tableItems_.SelectedAccounts->setChecked(showBySelected_);
    tableItems_.AllAccounts->setChecked(!showBySelected_);
}

void TTradeGridFrame::SetShowBySelectedAccount(bool on) {
    // The flag and the ticks change before the refresh request, so the refresh reads the new
    // filter.
    showBySelected_ = on;
    UpdateAccountsMenu();
    RequestRefresh(this, 0);
}

void TTradeGridFrame::EditProperties() {
    EditTableProperties(&RowTypes(), &layout_, 2);
}

pugi::xml_node TTradeGridFrame::SaveGridNode(pugi::xml_node parent) {
    pugi::xml_node element = parent.append_child(FrameClassName().c_str());
    CaptureLayoutPositions();
    layout_.SaveToXML(element);
    RowTypes().SaveToXML(element);
    SaveToXML(element);
    // Written as the text "1" or "0", which LoadGridNode reads back.
    element.append_attribute("ShowBySelectedAccount") = showBySelected_ ? "1" : "0";
    return element;
}

bool TTradeGridFrame::LoadGridNode(pugi::xml_node element) {
    const std::string name = FrameClassName();
    // A foreign element returns false and leaves the frame untouched.
    if (element.name() != name)
        return false;
    if (pugi::xml_node list = element.child("GridColPropertyList"))
        layout_.LoadFromXML(list);
    // The row-type element is looked up by the row-type list's own Name.
    if (pugi::xml_node types = element.child(RowTypes().Name.c_str()))
        RowTypes().LoadFromXML(types);
    // Base properties load only when a nested element with the frame's own name exists.
    if (element.child(name.c_str()))
        LoadFromXML(element);
    if (pugi::xml_attribute a = element.attribute("ShowBySelectedAccount"))
        showBySelected_ = std::string(a.value()) == "1";
    ApplyLayoutList();
    UpdateAccountsMenu();
    return true;
}

} // namespace korvane
