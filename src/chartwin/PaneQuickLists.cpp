/*
 * Builds the indicator and trading-system quick-list submenus of a pane's popups from their
 * libraries. Both public functions delegate to FillQuickList, which rebuilds the submenu from
 * scratch, adds one item per flagged definition and wires each item to an attach callback. The two
 * callbacks differ only in what they check and call on Seam<IPaneStudies>(). Each item holds a
 * QPointer to the pane, so a click after the pane is destroyed does nothing.
 */
#include "chartwin/PaneQuickLists.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneStudies.h"
#include "core/Seam.h"
#include "script/SignalList.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <functional>

namespace korvane {

namespace {

// One item per quick-listed definition of the library, named prefix + its id; a click hands the
// id to `attach` while the pane lives.
void FillQuickList(QMenu& submenu, TGrFrame& pane, const TSignalList* library, const std::string& prefix,
                   const std::function<void(TGrFrame&, const std::string&)>& attach) {
    // Old items are dropped first, so repeated openings don't pile up duplicates.
    submenu.clear();
    // A null library gives an empty submenu, which the last line then disables.
    for (int i = 0; library && i < library->Count(); ++i) {
        const TSignal& definition = library->GetItem(i);
        if (!definition.QuickListFlag)
            continue;
        QAction* item = submenu.addAction(QString::fromStdString(definition.SigName));
        item->setObjectName(QString::fromStdString(prefix + definition.ID));
        QPointer<TGrFrame> guard(&pane);
        // The id and the callback are copied into the handler, because the definition and the
        // attach parameter only live for this call.
        const std::string id = definition.ID;
        QObject::connect(item, &QAction::triggered, item, [guard, id, attach] {
            if (guard)
                attach(*guard, id);
        });
    }
    // Disabled when no item was added, when no studies service is registered, or when the pane has
    // no body.
    submenu.menuAction()->setEnabled(!submenu.isEmpty() && Seam<IPaneStudies>() != nullptr && pane.Body());
}

} // namespace

void FillIndicatorQuickList(QMenu& submenu, TGrFrame& pane, TSignalHolder* parent) {
    FillQuickList(submenu, pane, IndicatorLibrary(), "QuickList_", [parent](TGrFrame& target, const std::string& id) {
        IPaneStudies* studies = Seam<IPaneStudies>();
        TGrFrameSet* body = target.Body();
        // Attaching needs a service, a body, its owner window and its chart model. Missing any of
        // them, the click is dropped silently.
        if (!studies || !body || !body->OwnerWindow() || !body->ChartModel())
            return;
        QPointer<TGrFrame> guard(&target);
        // The pane is checked again after AttachStudy returns, so a pane that is gone by then is
        // not repainted.
        if (studies->AttachStudy(*body, id, parent) && guard)
            guard->FullRepaint();
    });
}

void FillTradingSystemQuickList(QMenu& submenu, TGrFrame& pane) {
    FillQuickList(submenu, pane, TradingSystemLibrary(), "TSQuickList_", [](TGrFrame& target, const std::string& id) {
        IPaneStudies* studies = Seam<IPaneStudies>();
        TGrFrameSet* body = target.Body();
        // Unlike the indicator list, this path needs no chart model and repaints nothing itself.
        if (studies && body && body->OwnerWindow())
            studies->AttachTradingSystem(*body, id);
    });
}

} // namespace korvane
