// The popups of a pane's price scale: the scale's own ("VRulesPopupMenu": the chart properties
// on the price scale's page, the scale options, the default vertical scale) and those of its
// last, highest and lowest price boxes.
#include "chartwin/PanePriceScaleMenu.h"

#include "chart/GraphicsSet.h"
#include "chart/GridDescriptor.h"
#include "chart/LabeledLines.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/PaneMenuItems.h"
#include "chartwin/ScaleOptionsDialog.h"
#include "core/Dictionary.h"
#include "core/Seam.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace korvane {

namespace {
// Properties page passed to BindChartPropertiesPage for the scale popup's Properties item.
constexpr int PriceScalePage = 4;
} // namespace

// Sets the price axis so that it shows min to max over the visible time window. The extensions are
// measured from the data's own range there. Example: data spanning 100 to 110 with max 115 and min
// 95 gives a bottom extension of 5 and a top extension of 5.
void ApplyPriceRange(TGrFrame& pane, double max, double min) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    const TGridDescriptor* time = pane.TimeAxis();
    if (!set || !time)
        return;
    // The zoom state is pushed only once the pane has both a set and a time axis, so an early
    // return leaves no entry.
    pane.PushZoomState(false);
    TVGridDescr& axis = set->PriceAxis();
    const double from = time->Origin();
    // When the window holds no price range, the extensions keep their old values and the axis is
    // only fitted again.
    if (const auto range = set->GetPriceRange(from, from + time->Span())) {
        axis.SetBottomExtension(range->first - min);
        axis.SetTopExtension(max - range->second);
    }
    pane.FitPriceAxis();
}

std::unique_ptr<QMenu> BuildPriceScaleMenu(TGrFrame& pane) {
    // The menu is parented to the price scale widget, and the unique_ptr is handed to the caller.
    auto menu = std::make_unique<QMenu>(pane.PriceScale());
    menu->setObjectName(QStringLiteral("VRulesPopupMenu"));
    const char* const P = "VRulesPopupMenu";
    BindChartPropertiesPage(AddPopupRuleItem(*menu, P, "VrulesProperties", "Properties"), pane,
                            PriceScalePage);
    QAction* scale = AddPopupRuleItem(*menu, P, "Scaleseting", "Scale seting");
    // The initial enabled state mirrors the checks the click handler repeats, since the dialog
    // seam or the pane may be gone by the time the item fires.
    scale->setEnabled(Seam<IScaleOptionsDialog>() != nullptr && pane.FirstGraphicsSet());
    // The handlers below capture a QPointer rather than the reference. A click that arrives after
    // the pane is destroyed then does nothing.
    QPointer<TGrFrame> guard(&pane);
    QObject::connect(scale, &QAction::triggered, scale, [guard] {
        if (IScaleOptionsDialog* dialog = Seam<IScaleOptionsDialog>(); dialog && guard)
            dialog->ShowScaleOptions(*guard);
    });
    QAction* autoSize =
        AddNamedItem(*menu, "ResetVzoom", Dictionary().TextById(10203, "Default Vertical Scale"));
    QObject::connect(autoSize, &QAction::triggered, autoSize, [guard] {
        if (guard)
            guard->AutoSizeOn();
    });
    return menu;
}

std::unique_ptr<QMenu> BuildPriceBoxMenu(TGrFrame& pane, TPriceBox box) {
    struct TBoxMenu {
        const char* Popup;
        const char* DefaultPlace;
        const char* Properties;
        int Page;
    };
    static constexpr TBoxMenu menus[] = {
        {"LasPayPopupMenu", "Setdefaultlabelposition2", "Properties1", chartpropertiespage::LastPrice},
        {"MaxPopupMenu", "maxLsd", "MenuItem2", chartpropertiespage::HighLowLines},
        {"minPopupMenu", "minSDl", "minProp", chartpropertiespage::HighLowLines}};
    // The enumerators' values 0, 1 and 2 index both the menus table and the pane's PriceLabels().
    const int index = static_cast<int>(box);
    const TBoxMenu& m = menus[index];
    auto menu = std::make_unique<QMenu>(pane.PriceScale());
    menu->setObjectName(QString::fromLatin1(m.Popup));
    T_o_Label* label = pane.PriceLabels()[index];
    QAction* place = AddPopupRuleItem(*menu, m.Popup, m.DefaultPlace, "Set default label position");
    // Already at its default place, or without a label, the item is greyed out.
    place->setEnabled(label && !label->DefaultPlace);
    // The last price's box has the item, but it is not offered there.
    place->setVisible(box != TPriceBox::Last);
    QPointer<TGrFrame> guard(&pane);
    QObject::connect(place, &QAction::triggered, place, [guard, index] {
        T_o_Label* label = guard ? guard->PriceLabels()[index] : nullptr;
        // The label is looked up again at click time through the guard, because the pointer read
        // when the menu was built may no longer be current.
        if (!label || label->DefaultPlace)
            return;
        label->DefaultPlace = true;
        guard->FullRepaint();
    });
    BindChartPropertiesPage(AddPopupRuleItem(*menu, m.Popup, m.Properties, "Properties"), pane, m.Page);
    return menu;
}

} // namespace korvane
