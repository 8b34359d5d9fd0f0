#pragma once
#include "chartwin/ObjectPropertiesDialogs.h"
#include "settings/ToolDefaultsDialogs.h"

namespace korvane {

// The chart and tool dialogs as the panes and the options tree reach them: object mode over a
// chart's object, defaults mode over the program options with a scratch object. The
// composition step owns one and binds both seams. Main thread.
class TChartObjectDialogs final : public IObjectPropertiesDialogs, public IToolDefaultsDialogs {
public:
    bool EditRegressionLine(TGrFrame& pane, TRegrLine& line) override;
    bool EditComment(TGrFrameSet* body, TplainText& comment) override;
    // "ShowRegrLineParams" and "ShowPlainTextEditor" so far.
    int ShowToolDefaults(const TToolDefaults& tool) override;
};

} // namespace korvane
