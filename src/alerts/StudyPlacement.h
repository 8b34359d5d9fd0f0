#pragma once
#include <string>
#include <vector>

namespace korvane {

class TGraphBase_Window;
class TGraphicsView;
class TGrFrame;
class TGrFrameSet;
class TSignal;
class TSignalHolder;

// The pane a new instance of the definition would join: for a standard definition the last
// pane whose kind is its value type, else the first pane; null when none.
TGrFrame* CandidatePane(const TGrFrameSet& body, const TSignal& definition);
// The first pane of kind 0 (the price pane); null when none.
TGrFrame* FirstPriceKindPane(const TGrFrameSet& body);

// The panes the pane question offers for the definition, in pane order: never a trading-system
// pane, and for a standard definition only panes of its value type; each with its caption,
// "Price Frame" for kind 0 and "Frame" with a number counting the others.
struct TPaneChoice {
    TGrFrame* Pane;
    std::string Caption;
};
std::vector<TPaneChoice> PaneChoices(const TGrFrameSet& body, const TSignal& definition);

// Shows a compiled instance on the chart: a view on the target pane, or on a new pane of the
// definition's value type when the target is null; then started and computed. Nothing is shown
// (the instance stays made) while the chart has no price pane model or no candle view. With a
// parent, the parent adopts the instance, which the caller made without listing it.
void ShowInstanceOnChart(TGraphBase_Window& window, TSignalHolder& instance, const TSignal& definition,
                         TGrFrame* target, TSignalHolder* parent);

// One study of a chart: its pane, the instance and the view that shows it.
struct TStudyDescriptor {
    TGrFrame* Pane;
    TSignalHolder* Instance;
    TGraphicsView* View;
};
// Every indicator view of every pane of the body, in pane order.
std::vector<TStudyDescriptor> ListIndicatorInstances(const TGrFrameSet& body);

} // namespace korvane
