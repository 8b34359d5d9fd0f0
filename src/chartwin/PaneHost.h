#pragma once
#include <cstdint>

namespace korvane {

class TChartsPropertyHolder;
class TGrFrame;
class TGrFrameSet;
class TGraphBase_Window;
class TGraphicsScreen;
class TStatusLine;
enum class TAutoSizeStage;

// What a chart pane asks of the body it stands in: its place among the body's panes, the
// price-scale width they share, the chart's settings, model and window, and the few things a
// pane tells its body. The body implements it and hands itself to each pane it creates; a pane
// without a body has none, and each default answers as for such a pane (one pane alone, no
// price pane, a 50-pixel scale, no window or model; reports go nowhere). Main thread only.
class IPaneHost {
public:
    virtual ~IPaneHost() = default;

    // The body itself, handed on to the pane's roles (menus, mouse, trading) that work on the
    // whole chart; the pane does not read it.
    virtual TGrFrameSet* HostBody() { return nullptr; }
    virtual TGraphBase_Window* OwnerWindow() const { return nullptr; }
    // What the pane's roles read of that window: its instrument (-1 without a window), its
    // interval (0) and its status line; and the status line shown as the chart's setting says.
    virtual int32_t WindowInstrumentId() const { return -1; }
    virtual int32_t WindowInterval() const { return 0; }
    virtual TStatusLine* WindowStatusLine() const { return nullptr; }
    virtual void ApplyStatusLineSetting() {}
    // The window's dialog choosing its supplemental tabs; nothing without a window.
    virtual void SelectAddonFrames() {}

    virtual int GetPaneCount() const { return 1; }
    virtual TGrFrame* GetPricePane() const { return nullptr; }
    virtual int PriceScaleWidth() const { return 50; }
    virtual TChartsPropertyHolder& Properties() = 0;
    virtual TGraphicsScreen* ChartModel() const { return nullptr; }

    // A pane's price-axis autosize at that stage of its switch (the fixed 1:1 scale follows).
    virtual void Scale11AutoSizeHook(TGrFrame&, TAutoSizeStage) {}
    // A pane's price labels need that width: the shared price scale widens to it.
    virtual void FitPriceScaleTo(int) {}
    // A pane's autosize changed: the panes' vertical scroll bars follow.
    virtual void HandleVSBvisible() {}
    // A pane scrolled the shared time axis: the time rule and every pane follow.
    virtual void PaneScrolledTime() {}
    // A pane took back a zoom step; a time zoom's step goes on the other panes too.
    virtual void PaneZoomUndone(TGrFrame&, bool) {}
};

} // namespace korvane
