/*
 * Builds the Alerts tab of a drawing tool's dialog and maps its three radio buttons to modes 0, 1
 * and 2. AddAlertPage puts the buttons in one exclusive group and stacks them in a one-column grid
 * handed to the page control. Localize must run afterwards to give the tab and the buttons their
 * captions.
 */
#include "dialogs/AlertBlock.h"

#include "core/ui/GridLayout.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/PageControlLayout.h"
#include "core/ui/SelfSizingControls.h"

#include <QButtonGroup>
#include <QTabWidget>

namespace korvane {

int TAlertBlock::Value() const {
    // None is checked first, then Intrabar, so with no button checked at all the result is 2.
    if (None->isChecked())
        return 0;
    return Intrabar->isChecked() ? 1 : 2;
}

void TAlertBlock::Select(int value) {
    // An out-of-range mode leaves no button chosen, which needs the group's exclusivity off.
    QButtonGroup* group = None->group();
    // An exclusive group refuses to uncheck its checked button, so exclusivity is dropped while
    // the three states are set and restored afterwards.
    group->setExclusive(false);
    None->setChecked(value == 0);
    Intrabar->setChecked(value == 1);
    Close->setChecked(value == 2);
    group->setExclusive(true);
}

void TAlertBlock::Localize() {
    Tabs->setTabText(Tabs->indexOf(Page), Term(40177, "Alerts"));
    None->SetCaption(Term(40178, "None"));
    Intrabar->SetCaption(Term(40179, "Breakout intra-bar"));
    Close->SetCaption(Term(40180, "Breakout on close"));
}

TAlertBlock AddAlertPage(TLayoutDialog& dialog, QTabWidget& tabs, TPageControlayout& pages) {
    TAlertBlock b;
    b.Tabs = &tabs;
    // The page has no parent until addTab hands it to the tab widget; the button group is its
    // child and goes with it.
    b.Page = new QWidget;
    b.Page->setObjectName(QStringLiteral("AlertsTabSheet"));
    tabs.addTab(b.Page, QString());
    auto* group = new QButtonGroup(b.Page);
    auto* grid = new TgridLayout(&dialog);
    grid->Host = &pages;
    grid->SetColCount(1);
    grid->SetRowCount(3);
    grid->HorizontalGap = 15;
    grid->VerticalGap = 5;
    int row = 0;
    for (auto [button, name] : {std::pair{&b.None, "NoneAlertRadioButton"},
                                std::pair{&b.Intrabar, "IntrabarAlertRadioButton"},
                                std::pair{&b.Close, "CloseAlertRadioButton"}}) {
        *button = new TlayoutRadioButton(b.Page);
        (*button)->setObjectName(QLatin1String(name));
        group->addButton(*button);
        grid->SetCellControl(0, row, *button);
        grid->Cells(0, row)->HorizontalAlignment = 0;
        grid->Cells(0, row)->Flags = 1;
        ++row;
    }
    b.None->setChecked(true);
    pages.AddPage(&pages, grid);
    return b;
}

} // namespace korvane
