#include "chartwin/PaneQuickLists.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneStudies.h"
#include "core/Seam.h"
#include "script/SignalList.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace korvane {

void FillIndicatorQuickList(QMenu& submenu, TGrFrame& pane, TSignalHolder* parent) {
    submenu.clear();
    const TSignalList* library = IndicatorLibrary();
    for (int i = 0; library && i < library->Count(); ++i) {
        const TSignal& definition = library->GetItem(i);
        if (!definition.QuickListFlag)
            continue;
        QAction* item = submenu.addAction(QString::fromStdString(definition.SigName));
        item->setObjectName(QString::fromStdString("QuickList_" + definition.ID));
        QPointer<TGrFrame> guard(&pane);
        const std::string id = definition.ID;
        QObject::connect(item, &QAction::triggered, item, [guard, id, parent] {
            IPaneStudies* studies = Seam<IPaneStudies>();
            TGrFrameSet* body = guard ? guard->Body() : nullptr;
            if (!studies || !body || !body->OwnerWindow() || !body->ChartModel())
                return;
            if (studies->AttachStudy(*body, id, parent) && guard)
                guard->FullRepaint();
        });
    }
    submenu.menuAction()->setEnabled(!submenu.isEmpty() && Seam<IPaneStudies>() != nullptr && pane.Body());
}

} // namespace korvane
