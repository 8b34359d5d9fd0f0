/*
 * Installs the body roles, shows the body at 900 by 700 and lets Qt handle pending events before
 * any pane is added; the panes come back in the order price, indicator, indicator.
 */
#pragma once
// A shown chart body with a price pane and two indicator panes over one price range.
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartBodyRoles.h"
#include "chartwin/ChartPane.h"

#include <QApplication>

#include <vector>

namespace korvane::test {

inline std::vector<TGrFrame*> ShowWithThreePanes(TGrFrameSet& body) {
    InstallBodyRoles(body);
    body.resize(900, 700);
    body.show();
    QApplication::processEvents();
    std::vector<TGrFrame*> panes;
    for (uint32_t kind : {panekind::Price, panekind::Indicator, panekind::Indicator}) {
        auto contents = std::make_unique<TLogicalLayerSet>();
        // Each pane's set takes the body's own time axis, so all three panes work from one time
        // axis.
        auto set = std::make_unique<TGraphicsSet>(&body.TimeAxis(), nullptr, nullptr);
        set->PriceAxis().HasData = true;
        set->PriceAxis().SetRange(1.2, 1.3);
        contents->AddGraphicsSet(std::move(set));
        panes.push_back(body.AddPaneWithNewId(kind, 0, std::move(contents)));
    }
    QApplication::processEvents();
    return panes;
}

} // namespace korvane::test
