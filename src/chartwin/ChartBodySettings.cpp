// The chart body's small settings: the program-wide chart settings it follows, its instrument,
// the higher interval whose high and low the price pane shows, and its layers in the navigator
// with the clarity dialog their nodes open.
#include "chart/GraphicsScreen.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneLookDialogs.h"
#include "core/Seam.h"
#include "market/CandleIntervals.h"
#include "platform/TextCase.h"
#include "shell/NavigatorLayerNodes.h"

namespace korvane {

namespace {
constexpr int AutoscrollSetting = 204; // integer setting: 1 the chart scrolls to new bars
} // namespace

void TGrFrameSet::ApplyProgramOptions() {
    // A chart whose own settings were edited keeps them.
    if (!DefaultSettings)
        return;
    properties_.CaptureGlobals();
    SetScrollPanelVisible(properties_.Integers[ScrollPanelVisible] != 0);
    ApplyStatusLineSetting();
    ApplyRulerSizes();
    RepaintPanes();
}

int32_t TGrFrameSet::WindowInstrumentId() const {
    return window_ ? window_->InstrumentId() : -1;
}

int32_t TGrFrameSet::WindowInterval() const {
    return window_ ? window_->Interval() : 0;
}

TStatusLine* TGrFrameSet::WindowStatusLine() const {
    return window_ ? &window_->StatusLine() : nullptr;
}

void TGrFrameSet::ApplyStatusLineSetting() {
    if (window_)
        window_->ApplyStatusLineSetting();
}

void TGrFrameSet::SelectAddonFrames() {
    if (window_)
        window_->SelectAddonFrames();
}

void TGrFrameSet::SetInstrument(int32_t instrumentId) {
    instrumentId_ = instrumentId;
    RebuildToolbarMenus();
}

bool TGrFrameSet::GetAutoScrollSetting() const {
    return properties_.Integers[AutoscrollSetting] != 0;
}

void TGrFrameSet::SetAutoScrollSetting(bool on) {
    properties_.Integers[AutoscrollSetting] = on ? 1 : 0;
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

void TGrFrameSet::LayersToNavigator() {
    INavigatorLayerNodes* nodes = NavigatorLayerNodes();
    if (!nodes || !nodes->LayerTreeVisible())
        return;
    nodes->AddLayerNodes(
        [this](ITreeBrowserView& view, TTreeNode* parent) { layers_.AddToTree(view, parent); });
    layersInNavigator_ = true;
}

void TGrFrameSet::ClearNavigatorLayers() {
    // The nodes refer to this body's layers: they go even while the tree is hidden.
    if (!layersInNavigator_)
        return;
    layersInNavigator_ = false;
    if (INavigatorLayerNodes* nodes = NavigatorLayerNodes())
        nodes->ClearLayerNodes();
}

void TGrFrameSet::LayerClarityClick(Tlayer& layer) {
    IPaneLookDialogs* dialogs = Seam<IPaneLookDialogs>();
    if (!dialogs || !dialogs->EditLayer(*this, layer))
        return;
    const bool indicators = SameText(layer.Name(), "Indicators");
    const bool systems = SameText(layer.Name(), "TradingSystems");
    for (int i = 0; i < GetPaneCount(); ++i) {
        TGrFrame* pane = GetPane(i);
        const uint32_t kind = pane->Kind() & 0xFFFF;
        if ((indicators && kind == panekind::Indicator) ||
            (systems && (kind == panekind::TradingSystemOutput || kind == panekind::TradingSystem)))
            pane->Visible = layer.IsVisible();
    }
    ArrangePanes();
    RefreshDefault();
}

} // namespace korvane
