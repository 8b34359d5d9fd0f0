#include "dialogs/ChartObjectDialogs.h"

#include "chart/BoxItems.h"
#include "chart/CandleItem.h"
#include "chart/PlainText.h"
#include "chart/PointFigure.h"
#include "chart/RegrLine.h"
#include "chart/SignalHolder.h"
#include "core/ui/LayoutDialog.h"
#include "dialogs/ChartTypeParams.h"
#include "dialogs/CrtParams.h"
#include "dialogs/PlainTextEditor.h"
#include "dialogs/RegrLParams.h"
#include "dialogs/SgnInstParams.h"
#include "script/SignalList.h"
#include "settings/ProgramOptions.h"

#include <typeinfo>

namespace korvane {

namespace {

// The dialog of a bar's chart type; none for Kagi lines.
using TBarDialog = int (*)(bool, TGrFrameSet*, TcAncestor*, TtreePrList*);
TBarDialog BarDialog(const TBg& object) {
    if (typeid(object) == typeid(TGRcandle))
        return ShowCandleChartParams;
    if (typeid(object) == typeid(TPointFigure))
        return ShowPFParams;
    if (typeid(object) == typeid(TGrRenko))
        return ShowRenkoParams;
    return nullptr;
}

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

bool TChartObjectDialogs::ShowChartParams(TGrFrameSet& body, int page) {
    return korvane::ShowChartParams(false, page, nullptr, &body) == mrOk;
}

bool TChartObjectDialogs::HasDialog(const TBg& object) const {
    return BarDialog(object) != nullptr;
}

bool TChartObjectDialogs::EditBarLook(TGrFrameSet& body, TcAncestor& bar) {
    TBarDialog show = BarDialog(bar);
    return show && show(false, &body, &bar, OptionsRoot()) == mrOk;
}

bool TChartObjectDialogs::EditInstanceProperties(TGrFrameSet&, TSignalHolder& instance, bool& parametersChanged) {
    parametersChanged = false;
    // An instance that follows its definition shows the definition's looks.
    const TSignal* definition = IndicatorLibrary() ? IndicatorLibrary()->FindByID(instance.GetID()) : nullptr;
    const TSignal& source = instance.MyDifferent || !definition ? instance : *definition;
    return ShowSgnInstParams(source, instance, definition, instance.Parameters, false, parametersChanged) == mrOk;
}

bool TChartObjectDialogs::EditObjectProperties(TGrFrameSet&, TBg&) {
    return false;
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
