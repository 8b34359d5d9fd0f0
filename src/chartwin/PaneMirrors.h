#pragma once
#include <string>

namespace korvane {

class TGrFrame;
class TMirrorGraphicsView;

// The outputs of the trading systems attached to a chart, drawn on its panes as indicator lines: per
// pane and instance a mirrored instance and its view (TMirrorGraphicsView) in the pane's model, fed
// from the instance's output view. The instances are reached through Seam<IChartTradingSystems>();
// unbound, nothing is drawn. Main thread.

// The instance's outputs of that frame id ("0": the price pane) onto the pane: a view given every
// row computed so far and registered for the later ones. Null, and nothing made, when the pane has
// no chart model, the instance does not run or shows no output there.
TMirrorGraphicsView* CreateMirroredInstance(TGrFrame& pane, const std::string& instanceId,
                                            const std::string& frameId);
// The pane's mirrored views of the instance go, with their instances.
void RemoveMirroredInstances(TGrFrame& pane, const std::string& instanceId);
// The pane's shown mirrored views of the running instance take its current label mask, caption,
// parameters and output looks.
void UpdateMirroredInstances(TGrFrame& pane, const std::string& instanceId);
// The pane's mirrored views of the instance are made again from the
// rows the instance has computed.
void RefreshMirroredViews(TGrFrame& pane, const std::string& instanceId);
// The first mirrored view of the instance in the pane's model; null when none.
TMirrorGraphicsView* FindMirrorView(const TGrFrame& pane, const std::string& instanceId);

} // namespace korvane
