#pragma once
#include <cstdint>
#include <string>

namespace korvane {

// The commands of the navigator's zoom and drawing toolbars that are not a mouse tool; each is
// the chart window's own command of that name.
enum class TChartToolbarCommand {
    ZoomInTime,
    ZoomOutTime,
    ZoomInPrice,
    ZoomOutPrice,
    UndoZoom,
    AutoScroll, // switches automatic scrolling to the newest bar
    FitToY,     // switches the price pane's vertical auto-size
    Grid,       // shows or hides the grid
    CrossHair,  // shows or hides the cross-hair
    PrintPreview,
    Print,
};

// What the navigator's chart toolbars ask of the active chart window; the chart windows
// implement it (the navigator finds it on the window manager's active window). Main thread.
class IChartCommands {
public:
    virtual ~IChartCommands() = default;
    virtual void RunChartCommand(TChartToolbarCommand command) = 0;
    // Starts the mouse tool of that name ("Selection", "HRtool", "HCP", "Trandline", "FibArc",
    // ...) as picking it in the chart's tool selector does; an unknown name does nothing.
    virtual void StartMouseTool(const std::string& name) = 0;
    // The chart at that interval code, as the chart's own interval menu changes it (the window
    // may replace itself), without the chart's own questions first.
    virtual void SwitchInterval(int32_t code) = 0;
    // The price pane's chart type (0 candles ... 8 Renko), as the window's chart-type actions set it.
    virtual void SwitchChartType(int type) = 0;
};

} // namespace korvane
