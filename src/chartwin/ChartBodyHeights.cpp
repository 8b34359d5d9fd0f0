// The panes' shares of the pane panel's height, kept across resizes once the chart shows data.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace korvane {

void TGrFrameSet::StorePaneHeightRatios() {
    const int panel = PanePanel()->height();
    for (int i = 0; i < GetPaneCount(); ++i) {
        TGrFrame* pane = GetPane(i);
        pane->HeightRateIsNull = panel <= 0;
        pane->HeightRate = panel > 0 ? double(pane->Height) / panel : 0.0;
    }
}

void TGrFrameSet::RestorePaneHeightRatios() {
    if (!KeepProportions)
        return;
    for (int i = 0; i < GetPaneCount(); ++i)
        if (GetPane(i)->HeightRateIsNull)
            return;
    const int panel = PanePanel()->height();
    // The first pane takes what the others leave.
    for (int i = GetPaneCount() - 1; i >= 1; --i) {
        TGrFrame* pane = GetPane(i);
        if (!pane->Visible)
            continue;
        const bool autoHeight = pane->AutoHeight();
        const int h = static_cast<int>(RoundHalfEven(panel * pane->HeightRate));
        pane->SetPaneHeight(std::max(h, pane->GetMinHeight()));
        pane->SetAutoHeight(autoHeight);
    }
}

} // namespace korvane
