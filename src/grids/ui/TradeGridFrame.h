#pragma once
#include "gridbase/BaseGridFrame.h"
#include "gridbase/ColumnTexts.h"
#include "grids/ui/GridFrameHelpers.h"
#include "settings/GridColPropertyList.h"

#include <pugixml.hpp>

#include <span>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace korvane {

class TOrderCondTypeList;

// The items that end a trade grid's menu: whose accounts the rows come from (two checkable
// items, one checked at a time), the account choice, then the table's own items: properties,
// "set default properties", the default column widths and the table font submenu. The names
// that differ between the grids are given; the others are shared.
struct TAccountTableNames {
    const char* SelectedAccounts;
    const char* Properties;
    const char* DefaultWidths;
};
struct TAccountTableItems {
    QAction* SelectedAccounts;
    QAction* AllAccounts;
    QAction* SelectAccount;
    QAction* Properties;
    QAction* SetDefaultProperties;
    QAction* DefaultWidths;
    QMenu* TableFont;
};

// Base of the grids of the trader's trades and orders: the columns with their dictionary texts,
// a column layout kept in step with the grid, row colours by type, the accounts filter, the
// account and table items that end the context menu, and the frame's desktop node. A grid adds
// its rows, its own menu items and its own rules. Main thread only.
class TTradeGridFrame : public TBaseGrFrame {
    Q_OBJECT
public:
    TGridColPropertyList& Layout() { return layout_; }
    virtual TOrderCondTypeList& RowTypes() = 0;
    QMenu* PopupMenu() const { return popup_; }

    bool ShowBySelectedAccount() const { return showBySelected_; }
    void SetShowBySelectedAccount(bool on);
    // The Table properties dialog with the row-colour and Cells pages.
    virtual void EditProperties();

    // The account and table items every trade grid names alike (AddAccountAndTableItems).
    QAction* IDM_AllAccounts = nullptr;
    QAction* PM_SelectAccount = nullptr;
    QAction* PMSetdefaultproperties = nullptr;
    QMenu* ID_Tablefont = nullptr;

protected:
    TTradeGridFrame(const char* layoutName, QWidget* parent);

    // The grid's columns in field order with their default texts; the layout (filled by the
    // grid first) follows the columns from here on.
    void SetUpColumns(const std::vector<std::string>& fields, std::span<const TColumnTexts> texts);
    // After the menu is built: the defaults, the widths fitted to the samples and the headers.
    void FinishSetUp();
    // Header and hint of every column from the dictionary.
    void LocalizeColumns();
    // The context menu, named for the saved and tested forms.
    QMenu* CreatePopupMenu(const char* objectName);
    // The account and table items at the end of the menu, connected: the filter, the account
    // choice, the properties dialog, the defaults (the row colours from the options again too)
    // and the column widths.
    const TAccountTableItems& AddAccountAndTableItems(const TAccountTableNames& names);
    // Before the menu opens: the account and table items follow whether the grid shows; answers
    // that.
    bool UpdateAccountAndTableItems();
    void UpdateAccountsMenu();
    // The frame's element in a desktop node: the layout, the row colours, the base form and the
    // filter.
    pugi::xml_node SaveGridNode(pugi::xml_node parent);
    // False when the element is another frame's; the layout goes to the columns afterwards.
    bool LoadGridNode(pugi::xml_node element);

    bool showBySelected_ = false;

private:
    TGridColPropertyList layout_;
    std::span<const TColumnTexts> texts_;
    QMenu* popup_ = nullptr;
    TAccountTableItems tableItems_{};
};

} // namespace korvane
