/*
 * Helpers that turn lists of widgets into the grids and tab pages of the properties dialogs. Every
 * grid is owned by the dialog, and each given widget is reparented into its panel or page before
 * it is placed cell by cell with gaps of 15 and 5. The page builders add a tab with an empty
 * caption and register the grid with the page-control layout, which becomes the grid's host.
 * BuildGridDialog instead puts a labelled grid on a new "MainPanel" and hands it to BuildTopLayout
 * with the button row.
 */
#include "dialogs/DialogPages.h"

#include "core/ui/GridLayout.h"
#include "dialogs/DialogButtons.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/PageControlLayout.h"
#include "core/ui/SelfSizingControls.h"

#include <QTabWidget>

namespace korvane {

// `tabs` is an out-parameter filled before the page layout is created and bound to it.
TPageControlayout* NewParamsPages(TLayoutDialog& dialog, QTabWidget*& tabs) {
    tabs = new QTabWidget(&dialog);
    tabs->setObjectName(QStringLiteral("ParamsPgControl"));
    auto* pages = new TPageControlayout(&dialog);
    pages->SetPageControl(tabs);
    return pages;
}

TlayoutLabel* NewLayoutLabel(const char* name) {
    auto* label = new TlayoutLabel;
    label->setObjectName(QLatin1String(name));
    return label;
}

// The grid gets exactly one row per entry, so an empty vector gives a zero-row grid. A row whose
// second widget is null leaves column 1 empty and is skipped after its first cell.
TgridLayout* BuildLabelledGrid(TLayoutDialog& dialog, QWidget* panel, const std::vector<TLabelledRow>& rows) {
    auto* grid = new TgridLayout(&dialog);
    grid->SetColCount(2);
    grid->SetRowCount(int(rows.size()));
    grid->HorizontalGap = 15;
    grid->VerticalGap = 5;
    for (int r = 0; r < int(rows.size()); ++r) {
        // The widgets may arrive unparented, as NewLayoutLabel makes them; after setParent the
        // panel owns them and deletes them with itself.
        rows[r].first->setParent(panel);
        grid->SetCellControl(0, r, rows[r].first);
        grid->Cells(0, r)->HorizontalAlignment = 0;
        grid->Cells(0, r)->Flags = 1;
        if (!rows[r].second)
            continue;
        rows[r].second->setParent(panel);
        grid->SetCellControl(1, r, rows[r].second);
        grid->Cells(1, r)->HorizontalAlignment = 0;
    }
    return grid;
}

TborderLayout* BuildGridDialog(TLayoutDialog& dialog, const std::vector<TLabelledRow>& rows,
                               const TDialogButtons& buttons) {
    auto* panel = new QWidget(&dialog);
    panel->setObjectName(QStringLiteral("MainPanel"));
    TgridLayout* grid = BuildLabelledGrid(dialog, panel, rows);
    grid->Host = panel;
    return BuildTopLayout(dialog, panel, grid, buttons);
}

QWidget* AddGridPage(TLayoutDialog& dialog, QTabWidget& tabs, TPageControlayout& pages, const char* name,
                     const std::vector<TLabelledRow>& rows) {
    // The page is created without a parent; addTab reparents it into the tab widget. Its caption
    // stays empty until the dialog's localisation sets it.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    tabs.addTab(page, QString());
    TgridLayout* grid = BuildLabelledGrid(dialog, page, rows);
    // The grid is hosted by the page layout rather than by the page.
    grid->Host = &pages;
    pages.AddPage(&pages, grid);
    return page;
}

QWidget* AddColumnPage(TLayoutDialog& dialog, QTabWidget& tabs, TPageControlayout& pages, const char* name,
                       const std::vector<QWidget*>& controls) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    tabs.addTab(page, QString());
    auto* grid = new TgridLayout(&dialog);
    grid->SetColCount(1);
    grid->SetRowCount(int(controls.size()));
    grid->HorizontalGap = 15;
    grid->VerticalGap = 5;
    // Every entry must be non-null, because setParent is called on each one unconditionally.
    for (int r = 0; r < int(controls.size()); ++r) {
        controls[r]->setParent(page);
        grid->SetCellControl(0, r, controls[r]);
        grid->Cells(0, r)->HorizontalAlignment = 0;
    }
    grid->Host = &pages;
    pages.AddPage(&pages, grid);
    return page;
}

} // namespace korvane
