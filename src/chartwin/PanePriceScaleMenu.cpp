// The popup of a pane's price scale ("VRulesPopupMenu"): the chart properties on the price
// scale's page and the scale options.
#include "chart/GraphicsSet.h"
#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/ScaleOptionsDialog.h"
#include "core/Seam.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace korvane {

namespace {
constexpr int PriceScalePage = 4;
} // namespace

void ApplyPriceRange(TGrFrame& pane, double max, double min) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    const TGridDescriptor* time = pane.TimeAxis();
    if (!set || !time)
        return;
    pane.PushZoomState(false);
    TVGridDescr& axis = set->PriceAxis();
    const double from = time->Origin();
    if (const auto range = set->GetPriceRange(from, from + time->Span())) {
        axis.SetBottomExtension(range->first - min);
        axis.SetTopExtension(max - range->second);
    }
    pane.FitPriceAxis();
}

std::unique_ptr<QMenu> BuildPriceScaleMenu(TGrFrame& pane) {
    auto menu = std::make_unique<QMenu>(pane.PriceScale());
    menu->setObjectName(QStringLiteral("VRulesPopupMenu"));
    const char* const P = "VRulesPopupMenu";
    BindChartPropertiesPage(AddPopupRuleItem(*menu, P, "VrulesProperties", "Properties"), pane,
                            PriceScalePage);
    QAction* scale = AddPopupRuleItem(*menu, P, "Scaleseting", "Scale seting");
    scale->setEnabled(Seam<IScaleOptionsDialog>() != nullptr && pane.FirstGraphicsSet());
    QPointer<TGrFrame> guard(&pane);
    QObject::connect(scale, &QAction::triggered, scale, [guard] {
        if (IScaleOptionsDialog* dialog = Seam<IScaleOptionsDialog>(); dialog && guard)
            dialog->ShowScaleOptions(*guard);
    });
    return menu;
}

} // namespace korvane
