#pragma once

namespace korvane {

class TChartsPropertyHolder;
class TGrFrame;
class TGrFrameSet;
class TGraphBase_Window;
class TGraphicsScreen;
enum class TAutoSizeStage;

// What a chart pane asks of the body it stands in: its place among the body's panes, the
// price-scale width they share, the chart's settings, model and window, and the few things a
// pane tells its body. The body implements it and hands itself to each pane it creates; a pane
// without a body has none. Main thread only.
class IPaneHost {
public:
    virtual ~IPaneHost() = default;

    // The body itself, handed on to the pane's roles (menus, mouse, trading) that work on the
    // whole chart; the pane does not read it.
    virtual TGrFrameSet* HostBody() = 0;
    virtual TGraphBase_Window* OwnerWindow() const = 0;

    virtual int GetPaneCount() const = 0;
    virtual TGrFrame* GetPricePane() const = 0;
    virtual int PriceScaleWidth() const = 0;
    virtual TChartsPropertyHolder& Properties() = 0;
    virtual TGraphicsScreen* ChartModel() const = 0;

    // A pane's price-axis autosize at that stage of its switch (the fixed 1:1 scale follows).
    virtual void Scale11AutoSizeHook(TGrFrame& pane, TAutoSizeStage stage) = 0;
    // A pane's autosize changed: the panes' vertical scroll bars follow.
    virtual void HandleVSBvisible() = 0;
    // A pane scrolled the shared time axis: the time rule and every pane follow.
    virtual void PaneScrolledTime() = 0;
    // A pane took back a zoom step; a time zoom's step goes on the other panes too.
    virtual void PaneZoomUndone(TGrFrame& pane, bool timeZoom) = 0;
};

} // namespace korvane
