#include "grids/ui/GridFrameHelpers.h"

#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "gridbase/BaseGridFrame.h"
#include "settings/GridColPropertyList.h"
#include "settings/OrderCondTypeList.h"

#include <QActionGroup>
#include <QMenu>
#include <QTreeView>

namespace korvane {

QAction* AddNamedItem(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

TAccountTableItems AddAccountAndTableItems(TBaseGrFrame& frame, QMenu* menu, TOrderCondTypeList& rowTypes,
                                           const TAccountTableNames& names) {
    const auto item = [menu](const char* name) { return AddNamedItem(menu, name, name); };
    TAccountTableItems items{};
    items.SelectedAccounts = item(names.SelectedAccounts);
    items.AllAccounts = item("IDM_AllAccounts");
    auto* group = new QActionGroup(menu);
    for (QAction* a : {items.SelectedAccounts, items.AllAccounts}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    items.SelectAccount = item("PM_SelectAccount");
    menu->addSeparator();
    items.Properties = item(names.Properties);
    items.SetDefaultProperties = item("PMSetdefaultproperties");
    items.DefaultWidths = item(names.DefaultWidths);
    items.TableFont = menu->addMenu(QStringLiteral("ID_Tablefont"));
    items.TableFont->setObjectName(QStringLiteral("ID_Tablefont"));
    frame.SetTableFontMenu(items.TableFont);
    QObject::connect(items.SetDefaultProperties, &QAction::triggered, &frame, [&frame, &rowTypes] {
        frame.RestoreDefaultProperties();
        rowTypes.LoadColorsFromOptions();
    });
    QObject::connect(items.DefaultWidths, &QAction::triggered, &frame,
                     [&frame] { frame.AutoFitColumns(true); });
    return items;
}

void AttachPopupMenu(TBaseGrFrame& frame, QMenu* menu, std::function<void()> beforePopup) {
    QTreeView* tree = frame.VST();
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tree, &QWidget::customContextMenuRequested, menu,
                     [tree, menu, beforePopup = std::move(beforePopup)](const QPoint& pos) {
                         beforePopup();
                         menu->popup(tree->viewport()->mapToGlobal(pos));
                     });
}

void UseColumnLayout(TBaseGrFrame& frame, TGridColPropertyList& layout) {
    frame.SetColumnLayout(&layout);
    for (int i = 0; i < layout.Count(); ++i)
        frame.Model()->SetColumnAlignment(frame.FindColumn(layout.Items(i).Name), layout.Items(i).HAlign);
    frame.OnColumnVisibility = [&layout](const TColObject& column) {
        TGridColProperty& entry = layout.FindOrAdd(column.FieldName);
        entry.Visible = !entry.Visible;
    };
}

void LocalizeItems(std::initializer_list<TItemTerm> items) {
    for (const TItemTerm& t : items)
        t.Item->setText(ToQ(Dictionary().GetText(t.Term, t.Default)));
}

void SetUnfocusedSelectionColor(TBaseGrFrame& frame, const QColor& color) {
    QTreeView* tree = frame.VST();
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, color);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
    tree->setPalette(palette);
}

} // namespace korvane
