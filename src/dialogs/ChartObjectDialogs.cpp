/*
 * Implements the chart's dialog interfaces by forwarding each request to the matching show
 * function, with the program options tree, or null when there are no program options. The bar
 * dialogs open in object mode with false as their defaults flag. The boolean methods report true
 * only for an mrOk result, while ShowToolDefaults passes the tool defaults dialog's modal result
 * on as it is.
 */
#include "dialogs/ChartObjectDialogs.h"

#include "chart/BoxItems.h"
#include "chart/CandleItem.h"
#include "chart/PointFigure.h"
#include "chart/SignalHolder.h"
#include "core/ui/LayoutDialog.h"
#include "dialogs/ChartTypeParams.h"
#include "dialogs/ClarityDialog.h"
#include "dialogs/CrtParams.h"
#include "dialogs/PlainTextEditor.h"
#include "dialogs/SgnInstParams.h"
#include "dialogs/ToolDialogs.h"
#include "script/SignalList.h"
#include "settings/ProgramOptions.h"

#include <typeinfo>

namespace korvane {

namespace {

// The dialog of a bar's chart type; none for Kagi lines.
using TBarDialog = int (*)(bool, TGrFrameSet*, TcAncestor*, TtreePrList*);
// Compares exact dynamic types, so a subclass of the three bar classes gets no dialog here.
TBarDialog BarDialog(const TBg& object) {
    if (typeid(object) == typeid(TGRcandle))
        return ShowCandleChartParams;
    if (typeid(object) == typeid(TPointFigure))
        return ShowPFParams;
    if (typeid(object) == typeid(TGrRenko))
        return ShowRenkoParams;
    return nullptr;
}

// Null when no program options exist; the show functions then get no options tree.
TtreePrList* OptionsRoot() {
    TProgramOptions* options = ProgramOptions();
    return options ? &options->OptionTree() : nullptr;
}

} // namespace

bool TChartObjectDialogs::EditRegressionLine(TGrFrame& pane, TRegrLine& line) {
    return ShowRegressionDialog(false, &pane, line, OptionsRoot()) == mrOk;
}

bool TChartObjectDialogs::EditComment(TGrFrameSet* body, TplainText& comment) {
    return ShowPlainTextEditor(false, body, &comment) == mrOk;
}

bool TChartObjectDialogs::ShowChartParams(TGrFrameSet& body, int page) {
    return korvane::ShowChartParams(false, page, nullptr, &body) == mrOk;
}

// True for the three bar classes or whatever HasToolDialog accepts.
bool TChartObjectDialogs::HasDialog(const TBg& object) const {
    return BarDialog(object) != nullptr || HasToolDialog(object);
}

bool TChartObjectDialogs::EditBarLook(TGrFrameSet& body, TcAncestor& bar) {
    TBarDialog show = BarDialog(bar);
    // A bar whose class has no dialog returns false without showing anything.
    return show && show(false, &body, &bar, OptionsRoot()) == mrOk;
}

bool TChartObjectDialogs::EditInstanceProperties(TGrFrameSet&, TSignalHolder& instance,
                                                 bool& parametersChanged) {
    // Cleared first so callers read false whenever the dialog does not set it.
    parametersChanged = false;
    // An instance that follows its definition shows the definition's looks.
    const TSignal* definition = IndicatorLibrary() ? IndicatorLibrary()->FindByID(instance.GetID()) : nullptr;
    // The instance's own looks are used when it is marked different or its ID is not found in the
    // library; otherwise the definition's.
    const TSignal& source = instance.MyDifferent || !definition ? instance : *definition;
    return ShowSgnInstParams(source, instance, definition, instance.Parameters, false, parametersChanged) ==
           mrOk;
}

bool TChartObjectDialogs::EditLayer(TGrFrameSet& body, Tlayer& layer) {
    return ShowClarityDialog(layer, &body) == mrOk;
}

bool TChartObjectDialogs::EditObjectProperties(TGrFrameSet& body, TBg& object) {
    return ShowToolDialog(false, &body, object, OptionsRoot()) == mrOk;
}

// Returns the modal result itself rather than a success flag.
int TChartObjectDialogs::ShowToolDefaults(const TToolDefaults& tool) {
    return ShowToolDefaultsDialog(tool.ClassName, tool.Detail, OptionsRoot());
}

} // namespace korvane
