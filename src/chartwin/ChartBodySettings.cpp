// The chart body's small settings: the program-wide chart settings it follows, its instrument and
// the higher interval whose high and low the price pane shows.
#include "chart/GraphicsScreen.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "market/CandleIntervals.h"

namespace korvane {

namespace {
constexpr int ScrollPanelVisible = 59; // integer setting: the scroll panel shows
} // namespace

void TGrFrameSet::ApplyProgramOptions() {
    // A chart whose own settings were edited keeps them.
    if (!DefaultSettings)
        return;
    properties_.CaptureGlobals();
    SetScrollPanelVisible(properties_.Integers[ScrollPanelVisible] != 0);
    if (window_)
        window_->ApplyStatusLineSetting();
    ApplyRulerSizes();
    RepaintPanes();
}

void TGrFrameSet::SetInstrument(int32_t instrumentId) {
    instrumentId_ = instrumentId;
    RebuildToolbarMenus();
}

int TGrFrameSet::GetHighestTimeInterval() const {
    return model_ ? model_->HighLowInterval() : 24;
}

void TGrFrameSet::SetHighestTimeInterval(int code) {
    if (!model_)
        return;
    const int windowInterval = window_ ? window_->Interval() : model_->Interval();
    const int higher = IntervalsList().HigherOf(windowInterval, code);
    model_->SetHighLowInterval(higher);
    IntervalsList().SetHigher(windowInterval, higher);
}

void TGrFrameSet::ApplyWindowInterval(int windowInterval) {
    SetHighestTimeInterval(IntervalsList().GetHigher(windowInterval));
    SetHighestTimeInterval(IntervalsList().HigherOf(windowInterval, GetHighestTimeInterval()));
}

} // namespace korvane
