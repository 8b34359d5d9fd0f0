#pragma once
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneLookDialogs.h"
#include "settings/ToolDefaultsDialogs.h"

namespace korvane {

// The chart and tool dialogs as the panes and the options tree reach them: object mode over a
// chart's object, defaults mode over the program options with a scratch object. The
// composition step owns one and binds its seams. Main thread.
class TChartObjectDialogs final : public IObjectPropertiesDialogs,
                                  public IToolDefaultsDialogs,
                                  public IPaneLookDialogs,
                                  public IChartPropertiesDialog {
public:
    bool ShowChartParams(TGrFrameSet& body, int page) override;
    bool EditRegressionLine(TGrFrame& pane, TRegrLine& line) override;
    bool EditComment(TGrFrameSet* body, TplainText& comment) override;
    // By the tool's class name: the tools, the symbols, the regression lines and channels and the
    // comments so far.
    int ShowToolDefaults(const TToolDefaults& tool) override;

    // Candles, point-and-figure columns, Renko bricks and the tools with a dialog (ToolDialogs.h) so
    // far. Every indicator instance has its dialog.
    bool HasDialog(const TBg& object) const override;
    bool EditBarLook(TGrFrameSet& body, TcAncestor& bar) override;
    bool EditInstanceProperties(TGrFrameSet& body, TSignalHolder& instance, bool& parametersChanged) override;
    bool EditObjectProperties(TGrFrameSet& body, TBg& object) override;
    bool EditLayer(TGrFrameSet& body, Tlayer& layer) override;
};

} // namespace korvane
