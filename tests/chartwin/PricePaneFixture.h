#pragma once
// A chart body shown with one price pane over a fixed price range, for the pane tests.
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartBodyRoles.h"
#include "chartwin/ChartPane.h"

#include <QApplication>

#include <memory>

namespace korvane::test {

// Gives the body its roles, shows it at 900 x 500 and adds the price pane, prices `low` to
// `high` from its bottom to its top edge.
inline TGrFrame* ShowWithPricePane(TGrFrameSet& body, double low, double high) {
    InstallBodyRoles(body);
    body.resize(900, 500);
    body.show();
    QApplication::processEvents();
    auto contents = std::make_unique<TLogicalLayerSet>();
    auto set = std::make_unique<TGraphicsSet>(&body.TimeAxis(), nullptr, nullptr);
    TVGridDescr& axis = set->PriceAxis();
    axis.SetTopExtension(0);
    axis.SetBottomExtension(0);
    axis.SetAutoFit(true);
    axis.HasData = true;
    axis.SetRange(low, high);
    contents->AddGraphicsSet(std::move(set));
    TGrFrame* pane = body.AddPaneWithNewId(panekind::Price, 0, std::move(contents));
    QApplication::processEvents();
    return pane;
}

} // namespace korvane::test
