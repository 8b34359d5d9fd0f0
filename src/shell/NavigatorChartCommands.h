#pragma once
#include <QObject>

#include <string>

namespace korvane {

class TLeftToolWindow;

// The navigator's zoom, drawing, interval and chart-type toolbars and its pane moves: each
// button acts on the active chart window as the chart's own command, tool or action does
// (nothing while another kind of window is active), and the buttons then follow the chart's
// state again. A child of the navigator; main thread.
class TNavigatorChartCommands : public QObject {
    Q_OBJECT
public:
    explicit TNavigatorChartCommands(TLeftToolWindow& navigator);

private:
    // The buttons follow the active chart again.
    void FollowChart();

    TLeftToolWindow& navigator_;
};

// Index in "ToolsImageList" of the picture of a zoom or drawing toolbar button; -1 for a button
// that has none there.
int ChartButtonImage(const std::string& button);

} // namespace korvane
