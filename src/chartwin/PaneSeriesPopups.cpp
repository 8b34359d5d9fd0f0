/*
 * Builds and opens the popups for bars and indicator instances on a pane, and runs the look,
 * properties, label, script and removal commands behind them. Each command holds the pane through
 * a QPointer and its bar, instance or label by raw pointer. Before acting, it walks the pane's
 * views to check that the pane still exists and still shows that object, since dialogs and
 * questions run event loops of their own. Menu items are added in any case and then hidden or
 * disabled by the object's state and by which services are bound. The menus open modally at the
 * click.
 */
#include "chartwin/PaneSeriesPopups.h"

#include "chart/CandleItem.h"
#include "chart/CandleView.h"
#include "chart/GrSignal.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/SHforIF.h"
#include "chart/SeriesItem.h"
#include "chart/SignalHolder.h"
#include "chart/SignalLabel.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneLookDialogs.h"
#include "chartwin/PaneMenuItems.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneObjectPopup.h"
#include "chartwin/PaneQuickLists.h"
#include "chartwin/PaneRegression.h"
#include "chartwin/PaneStudies.h"
#include "chartwin/PaneTradingSystemCommands.h"
#include "chartwin/PaneTradingSystemsList.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/Seam.h"
#include "script/SignalList.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace korvane {

namespace {

// Visits each view of each logical layer set in order and stops at the first visit that returns
// true. A pane without a layer set has no views, so every check built on this is false there.
template <class Visit> bool AnyView(const TGrFrame& pane, Visit visit) {
    if (TLogicalLayerSet* sets = pane.LogicalLayerSet())
        for (int s = 0; s < sets->Count(); ++s)
            for (int v = 0; v < sets->Items(s)->ViewCount(); ++v)
                if (visit(*sets->Items(s)->View(v)))
                    return true;
    return false;
}

bool BarAlive(const TGrFrame& pane, const TcAncestor* bar) {
    return AnyView(pane, [bar](TGraphicsView& view) { return view.PaintGroup().Contains(bar); });
}

bool InstanceAlive(const TGrFrame& pane, const TSignalHolder* instance) {
    return AnyView(pane, [instance](TGraphicsView& view) { return view.SignalHolder() == instance; });
}

// The instance's level lines follow its levels and look.
void RemakeLevels(const TGrFrame& pane, const TSignalHolder* instance) {
    // The visit always returns false, so the walk never stops early: every view showing the
    // instance rebuilds its levels, not only the first.
    AnyView(pane, [instance](TGraphicsView& view) {
        if (view.SignalHolder() == instance)
            view.CreateIndicatorLevels();
        return false;
    });
}

bool LabelAlive(const TGrFrame& pane, const TsignalLabel* label) {
    return label && AnyView(pane, [label](TGraphicsView& view) { return view.Label() == label; });
}

// Null unless the object is an indicator line whose data row has a holder that is an indicator
// instance; a line without computed data has no row.
TSignalHolder* InstanceOfRow(const TBg* object) {
    const auto* line = dynamic_cast<const TGrSignal*>(object);
    const TSignalData* row = line ? line->Data() : nullptr;
    return row ? dynamic_cast<TSignalHolder*>(row->GetHolder()) : nullptr;
}

// The comment items of a candle: "Add Comment" without a comment, the other two with one.
void AddCandleCommentItems(QMenu& menu, TGrFrame& pane, TcAncestor& bar) {
    const auto text = [](const char* term, const char* def) { return Dictionary().GetText(term, def); };
    QAction* separator = AddNamedSeparator(menu, "CommentSeparator");
    QAction* add =
        AddNamedItem(menu, "EnterComments_chart", text("UserObjectMenu_EnterComments", "Add Comment"));
    QAction* remove =
        AddNamedItem(menu, "delComment_chart", text("UserObjectMenu_delComment", "Delete Comment"));
    QAction* anchor =
        AddNamedItem(menu, "commentToDefPosition_chart",
                     text("UserObjectMenu_commentToDefPosition", "Set default comment position"));
    // The comment items are shown only for a candle, so on another kind of bar all four are
    // hidden. On a candle, whether it has a comment decides between Add and the other two.
    const bool candle = dynamic_cast<TGRcandle*>(&bar) != nullptr;
    const bool commented = bar.GetComment() != nullptr;
    separator->setVisible(candle);
    add->setVisible(candle && !commented);
    // Add stays visible but disabled while no object-properties dialog is bound.
    add->setEnabled(Seam<IObjectPropertiesDialogs>() != nullptr);
    remove->setVisible(candle && commented);
    anchor->setVisible(candle && commented);
    QPointer<TGrFrame> guard(&pane);
    TcAncestor* remembered = &bar;
    // The same liveness check runs when any of the three items fires, and it is handed on to the
    // comment tool together with the bar.
    const auto live = [guard, remembered] { return guard && BarAlive(*guard, remembered); };
    QObject::connect(add, &QAction::triggered, add, [guard, remembered, live] {
        if (live())
            guard->Mouse().StartObjectCommentTool(*remembered, live);
    });
    QObject::connect(remove, &QAction::triggered, remove, [guard, remembered, live] {
        if (live())
            DeleteObjectComment(guard->Mouse(), *remembered);
    });
    QObject::connect(anchor, &QAction::triggered, anchor, [guard, remembered, live] {
        if (live())
            AnchorObjectComment(guard->Mouse(), *remembered);
    });
}

// The indicator library's definition of the instance; null when the library lacks it.
TSignal* LibraryDefinition(const TSignalHolder& instance) {
    return IndicatorLibrary() ? IndicatorLibrary()->FindByID(instance.ID) : nullptr;
}

void Popup(std::unique_ptr<QMenu> menu, TGrFrame& pane, int x, int y) {
    // exec blocks until the menu closes, and the chosen item's handler runs inside it. The menu is
    // destroyed as the unique_ptr leaves scope.
    menu->exec(pane.ChartArea()->mapToGlobal(QPoint(x, y)));
}

} // namespace

bool EditBarLookOnPane(TGrFrame& pane, TcAncestor& bar) {
    IPaneLookDialogs* dialogs = Seam<IPaneLookDialogs>();
    // False only without a body, a look-dialog service or a dialog for this bar; a cancelled
    // dialog still returns true.
    if (!pane.Body() || !dialogs || !dialogs->HasDialog(bar))
        return false;
    QPointer<TGrFrame> guard(&pane);
    // The dialog has its own event loop, so the pane and the bar are checked again before the bar
    // is marked as keeping its own look.
    if (dialogs->EditBarLook(*pane.Body(), bar) && guard && BarAlive(pane, &bar)) {
        bar.SetOwnLook(true);
        pane.FullRepaint();
    }
    return true;
}

bool EditInstanceOnPane(TGrFrame& pane, TSignalHolder& instance) {
    IPaneLookDialogs* dialogs = Seam<IPaneLookDialogs>();
    if (!pane.Body() || !dialogs)
        return false;
    QPointer<TGrFrame> guard(&pane);
    bool changed = false;
    // A cancel, a closed pane or a removed instance all end here with true and nothing changed.
    if (!dialogs->EditInstanceProperties(*pane.Body(), instance, changed) || !guard ||
        !InstanceAlive(pane, &instance))
        return true;
    // Any OK marks the instance as differing from its defaults, which enables Set default in its
    // popup, and rebuilds its level lines even when only the look changed.
    instance.MyDifferent = true;
    RemakeLevels(pane, &instance);
    if (changed) {
        // Computing again from the first bar replaces the instance's line objects, which the
        // click that opened the dialog may have selected.
        pane.Mouse().ClearSelection();
        instance.Restart();
        if (IPaneIndicatorOrders* orders = Seam<IPaneIndicatorOrders>()) {
            try {
                orders->RenameInstanceOrders(instance, instance.GetParamsText());
            } catch (const std::exception& e) {
                LogFailure("Renaming an indicator's orders", e); // the new parameters stand
            }
        }
    }
    pane.FullRepaint();
    return true;
}

bool EditSeriesObjectOnPane(TGrFrame& pane, TBg& object) {
    if (auto* bar = dynamic_cast<TcAncestor*>(&object))
        return EditBarLookOnPane(pane, *bar);
    TSignalHolder* instance = InstanceOfRow(&object);
    // A trading system's mirrored line opens the chart's list of systems with its instance.
    if (auto* mirrored = dynamic_cast<TSHforIF*>(instance)) {
        ShowTradingSystemWindow(pane, mirrored->MirroredInstanceId());
        return true;
    }
    return instance && EditInstanceOnPane(pane, *instance);
}

std::unique_ptr<QMenu> BuildBarMenu(TGrFrame& pane, TcAncestor& bar) {
    auto menu = std::make_unique<QMenu>(pane.ChartArea());
    menu->setObjectName(QStringLiteral("ChartPopupMenu"));
    const char* const P = "ChartPopupMenu";
    QAction* properties = AddPopupRuleItem(*menu, P, "cndlProp", "Properties");
    QAction* setDefault = AddPopupRuleItem(*menu, P, "cndlSetDefProp", "Set default");
    const IPaneLookDialogs* looks = Seam<IPaneLookDialogs>();
    // Properties needs the dialog service, a body and a dialog for this bar; Set default is
    // enabled only while the bar keeps its own look.
    properties->setEnabled(looks && pane.Body() && looks->HasDialog(bar));
    setDefault->setEnabled(bar.GetOwnLook());
    QPointer<TGrFrame> guard(&pane);
    TcAncestor* remembered = &bar;
    QObject::connect(properties, &QAction::triggered, properties, [guard, remembered] {
        if (guard && BarAlive(*guard, remembered))
            EditBarLookOnPane(*guard, *remembered);
    });
    QObject::connect(setDefault, &QAction::triggered, setDefault, [guard, remembered] {
        if (!guard || !BarAlive(*guard, remembered))
            return;
        // Clearing the own-look flag undoes what EditBarLookOnPane sets after OK.
        remembered->SetOwnLook(false);
        guard->FullRepaint();
    });
    AddCandleCommentItems(*menu, pane, bar);
    return menu;
}

std::unique_ptr<QMenu> BuildIndicatorMenu(TGrFrame& pane, TSignalHolder& instance, TsignalLabel* label) {
    auto menu = std::make_unique<QMenu>(pane.ChartArea());
    menu->setObjectName(QStringLiteral("SignalPopupMenu"));
    const char* const P = "SignalPopupMenu";
    QAction* editScript =
        AddNamedItem(*menu, "EditindicatorItems", Dictionary().TextById(10163, "Edit Indicator"));
    // Enabled only with the script editor bound and the instance's definition found in the
    // library.
    editScript->setEnabled(Seam<IIndicatorScriptEditor>() != nullptr && LibraryDefinition(instance));
    QMenu* attach = menu->addMenu(QString::fromStdString(Dictionary().TextById(10164, "Attach Indicators")));
    attach->menuAction()->setObjectName(QStringLiteral("AttachStudies"));
    FillIndicatorQuickList(*attach, pane, &instance);
    AddNamedSeparator(*menu, "N20");
    QAction* labels = AddPopupRuleItem(*menu, P, "Labelsproperties1", "Labels properties");
    BindChartPropertiesPage(labels, pane, chartpropertiespage::Drawing);
    QAction* properties = AddPopupRuleItem(*menu, P, "IndicatorInstanceProperties", "Properties");
    QAction* setDefault = AddPopupRuleItem(*menu, P, "sgnSetDefProp", "Set default");
    QAction* labelPlace =
        AddPopupRuleItem(*menu, P, "Setdefaultlabelposition1", "Set default label position");
    AddNamedSeparator(*menu, "N21");
    QAction* remove = AddPopupRuleItem(*menu, P, "Removeindicator1", "Remove indicator");
    AddTradingSystemItems(*menu, pane, instance);
    // A trading system's lines are not an indicator's to edit or remove.
    const bool indicator = !instance.IsTradingSystem();
    for (QAction* item : {properties, setDefault, remove})
        item->setVisible(indicator);
    properties->setEnabled(Seam<IPaneLookDialogs>() != nullptr && pane.Body());
    // Set default is enabled only after an OK in the instance's properties. The label item appears
    // only when the menu was opened on a label, and is enabled while that label is off its default
    // position.
    setDefault->setEnabled(instance.MyDifferent);
    labelPlace->setVisible(label != nullptr);
    labelPlace->setEnabled(label && !label->DefaultPosition);

    QPointer<TGrFrame> guard(&pane);
    TSignalHolder* remembered = &instance;
    QObject::connect(editScript, &QAction::triggered, editScript, [guard, remembered] {
        if (guard && InstanceAlive(*guard, remembered))
            EditIndicatorScript(*remembered);
    });
    QObject::connect(properties, &QAction::triggered, properties, [guard, remembered] {
        if (guard && InstanceAlive(*guard, remembered))
            EditInstanceOnPane(*guard, *remembered);
    });
    QObject::connect(setDefault, &QAction::triggered, setDefault, [guard, remembered] {
        if (!guard || !InstanceAlive(*guard, remembered))
            return;
        remembered->MyDifferent = false;
        RemakeLevels(*guard, remembered);
        guard->FullRepaint();
    });
    // The label is held by raw pointer, so it is written only after some view on the pane is found
    // still holding it.
    QObject::connect(labelPlace, &QAction::triggered, labelPlace, [guard, label] {
        if (!guard || !LabelAlive(*guard, label))
            return;
        label->DefaultPosition = true;
        guard->FullRepaint();
    });
    // On a label the label's instance goes; on a line the selection the click made goes, and
    // the instance with its selected line.
    QObject::connect(remove, &QAction::triggered, remove, [guard, remembered, label] {
        if (!guard || !guard->Body())
            return;
        // An emptied indicator pane goes once this menu has closed.
        if (!label)
            guard->Mouse().DeleteSelectedObjects();
        else if (LabelAlive(*guard, label) && InstanceAlive(*guard, remembered))
            RemoveIndicator(*guard, *remembered, label->Caption);
    });
    return menu;
}

bool PopupSeriesMenu(TGrFrame& pane, TBg* object, int x, int y) {
    if (auto* bar = dynamic_cast<TcAncestor*>(object)) {
        Popup(BuildBarMenu(pane, *bar), pane, x, y);
        return true;
    }
    TSignalHolder* instance = InstanceOfRow(object);
    if (!instance)
        return false; // a line without computed data
    Popup(BuildIndicatorMenu(pane, *instance, nullptr), pane, x, y);
    return true;
}

bool PopupIndicatorMenuAtLabel(TGrFrame& pane, int x, int y) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    if (!set)
        return false;
    // Views are walked from last to first, so where labels overlap the later view wins. For
    // example, with views 0 to 2 and a click on the labels of 1 and 2, view 2's instance gets the
    // menu.
    for (int v = set->ViewCount() - 1; v >= 0; --v) {
        TGraphicsView* view = set->View(v);
        TsignalLabel* label = view->Label();
        auto* instance = dynamic_cast<TSignalHolder*>(view->SignalHolder());
        if (!view->Active || !label || !instance || !label->HitTest({x, y}))
            continue;
        Popup(BuildIndicatorMenu(pane, *instance, label), pane, x, y);
        return true;
    }
    return false;
}

bool RemoveIndicator(TGrFrame& pane, TSignalHolder& instance, const std::string& label) {
    if (!pane.Body())
        return false;
    QPointer<TGrFrame> guard(&pane);
    // The question is asked only when the instance itself has orders; Cancel leaves everything in
    // place.
    if (InstanceHasOrders(instance) && !pane.Mouse().ConfirmLinkedOrders(label))
        return false;
    // The question waits in an event loop of its own: the chart or the instance may have gone.
    if (!guard || !guard->Body() || !InstanceAlive(pane, &instance))
        return false;
    // The selection is cleared first, since it may hold lines of the instance about to go.
    // Regression lines tied to the instance's TimeID go before the instance.
    pane.Mouse().ClearSelection();
    RemoveRegressionLinesOf(pane, pane.Mouse().Selection(), instance.TimeID);
    pane.Body()->RemoveInstances({&instance}, true);
    // With the instance gone, the price axis is fitted to what remains.
    pane.FitPriceAxis();
    pane.FullRepaint();
    return true;
}

void EditIndicatorScript(TSignalHolder& instance) {
    IIndicatorScriptEditor* editor = Seam<IIndicatorScriptEditor>();
    TSignal* definition = LibraryDefinition(instance);
    if (!editor || !definition)
        return;
    IPaneStudies* studies = Seam<IPaneStudies>();
    // A definition with an editing password needs the studies service bound and the password
    // given; without the service the editor does not open.
    if (definition->HasEditPassword() && !(studies && studies->AskEditPassword(*definition)))
        return;
    // The pane changes nothing here: a saved definition reaches the charts through the broadcasts.
    editor->OpenScriptEditor(*definition);
}

} // namespace korvane
