#include "dialogs/ChartObjectDialogs.h"

#include "chart/PlainText.h"
#include "chart/RegrLine.h"
#include "core/ui/LayoutDialog.h"
#include "dialogs/PlainTextEditor.h"
#include "dialogs/RegrLParams.h"
#include "settings/ProgramOptions.h"

namespace korvane {

namespace {

TtreePrList* OptionsRoot() {
    TProgramOptions* options = ProgramOptions();
    return options ? &options->OptionTree() : nullptr;
}

} // namespace

bool TChartObjectDialogs::EditRegressionLine(TGrFrame& pane, TRegrLine& line) {
    return ShowRegrLineParams(false, &pane, &line, OptionsRoot()) == mrOk;
}

bool TChartObjectDialogs::EditComment(TGrFrameSet* body, TplainText& comment) {
    return ShowPlainTextEditor(false, body, &comment) == mrOk;
}

int TChartObjectDialogs::ShowToolDefaults(const TToolDefaults& tool) {
    // The scratch object only shows the class's look: no chart, no axes, no layer.
    if (tool.Dialog == "ShowRegrLineParams") {
        auto line = NewChartObject<TRegrLine>(TChartObjectContext{}, 0.0, 0.0);
        return ShowRegrLineParams(true, nullptr, line.get(), OptionsRoot());
    }
    if (tool.Dialog == "ShowPlainTextEditor") {
        auto comment = NewChartObject<TplainText>(TChartObjectContext{}, 0.0, 0.0);
        return ShowPlainTextEditor(true, nullptr, comment.get());
    }
    return mrNone;
}

} // namespace korvane
