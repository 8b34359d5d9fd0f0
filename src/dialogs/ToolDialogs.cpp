/*
 * Opens the properties dialog that fits a drawn chart object's class, and builds throwaway objects
 * from class names so the same dialogs can edit option defaults. ShowToolDialog tests the
 * Fibonacci families first with dynamic_cast, then exact classes with typeid; the Gann fan and
 * grid come before the broader Gann line kind check. HasToolDialog has to accept the same set of
 * classes that ShowToolDialog dispatches. ShowToolDefaultsDialog looks the name up in the
 * Scratches table through NewToolForDefaults, then tries the tool, regression, plain-text and
 * trading-line dialogs in turn, always in defaults mode and with no body or pane. Each scratch
 * object lives only for the length of that one call.
 */
#include "dialogs/ToolDialogs.h"

#include "chart/AndrewsPitchFork.h"
#include "chart/AngledFibonachi.h"
#include "chart/ChartSymbols.h"
#include "chart/DeviationChannels.h"
#include "chart/EquidistantChannel.h"
#include "chart/FibonacciArcFan.h"
#include "chart/FibonachiTools.h"
#include "chart/GannFan.h"
#include "chart/GannGrid.h"
#include "chart/LabeledLines.h"
#include "chart/OrtLine.h"
#include "chart/PlainText.h"
#include "chart/PolyLine.h"
#include "chart/PositionLines.h"
#include "chart/RegrLine.h"
#include "core/ui/LayoutDialog.h"
#include "dialogs/AndrewsPitchForkParams.h"
#include "dialogs/ChannelParams.h"
#include "dialogs/EqdChannelParams.h"
#include "dialogs/FibonacciArcFanParams.h"
#include "dialogs/FibonachiParams.h"
#include "dialogs/GannFanParams.h"
#include "dialogs/OrdParams.h"
#include "dialogs/OrtLineParams.h"
#include "dialogs/PlainTextEditor.h"
#include "dialogs/RegrLParams.h"
#include "dialogs/SymbolParams.h"
#include "dialogs/TrendLineParams.h"

#include <string_view>
#include <typeinfo>

namespace korvane {

namespace {

// The test is on the exact class, so a class derived from either one fails it and falls through to
// the later branches of ShowToolDialog.
bool IsFanOrGrid(const TBg& tool) {
    return typeid(tool) == typeid(TGannFan) || typeid(tool) == typeid(TGannGrid);
}

// No chart, no axes, no layer: a scratch object only shows its class's look.
template <class T> std::unique_ptr<TBg> Scratch() {
    // A default context with both coordinates at zero: nothing is placed on a chart, so only the
    // constructor's defaults show in the dialog.
    return NewChartObject<T>(TChartObjectContext{}, 0.0, 0.0);
}

// The equidistant channel has its own factory, because it needs one step beyond construction that
// Scratch<T> does not take.
std::unique_ptr<TBg> ScratchEquidistantChannel() {
    // Its dialog shows the alert mode the tool took.
    auto channel = NewChartObject<TEquidistantChannel>(TChartObjectContext{}, 0.0, 0.0);
    channel->TakeDefaultAlertMode();
    return channel;
}

// Maps class names to factories. NewToolForDefaults scans the table in order and stops at the
// first exact, case-sensitive match, so an entry with a repeated name would never be reached.
const std::pair<std::string_view, std::unique_ptr<TBg> (*)()> Scratches[] = {
    {"TPolyLine", Scratch<TPolyLine>},
    {"TOrtLine", Scratch<TOrtLine>},
    {"TGannLine", Scratch<TGannLine>},
    {"TGannFan", Scratch<TGannFan>},
    {"TGannGrid", Scratch<TGannGrid>},
    {"TEquidistantChannel", ScratchEquidistantChannel},
    {"TAndrewsPitchFork", Scratch<TAndrewsPitchFork>},
    {"TVerticalFibonachi", Scratch<TVerticalFibonachi>},
    {"THorizontalFibonachi", Scratch<THorizontalFibonachi>},
    {"TAngledFibonachi", Scratch<TAngledFibonachi>},
    {"TFibonacciArc", Scratch<TFibonacciArc>},
    {"TFibFans", Scratch<TFibFans>},
    {"TGrSymbol", Scratch<TGrSymbol>},
    {"TRegrLine", Scratch<TRegrLine>},
    {"TStandardDeviationChannel", Scratch<TStandardDeviationChannel>},
    {"TStandardErrorChannel", Scratch<TStandardErrorChannel>},
    {"TRaffRegressionChannel", Scratch<TRaffRegressionChannel>},
    {"TplainText", Scratch<TplainText>},
    {"TPosition", Scratch<TPosition>},
    {"TsummaryPosition", Scratch<TsummaryPosition>},
    {"TPAMPosition", Scratch<TPAMPosition>},
    {"TGrAlert", Scratch<TGrAlert>},
    {"Torder", Scratch<Torder>},
    {"TGrIndicatorOrder", Scratch<TGrIndicatorOrder>},
};

} // namespace

// Must accept the same classes that ShowToolDialog dispatches. A class accepted here but missed
// there would get mrNone instead of a dialog.
bool HasToolDialog(const TBg& tool) {
    // The Fibonacci tools by family; the others exactly these classes: the tools derived from
    // them have dialogs of their own.
    return dynamic_cast<const TBaseFibonachi*>(&tool) || dynamic_cast<const TFibonacciArc*>(&tool) ||
           dynamic_cast<const TFibFans*>(&tool) || typeid(tool) == typeid(TGrSymbol) ||
           typeid(tool) == typeid(TPolyLine) || typeid(tool) == typeid(TOrtLine) ||
           tool.Is(TChartObjectKind::GannLine) || typeid(tool) == typeid(TEquidistantChannel) ||
           typeid(tool) == typeid(TAndrewsPitchFork);
}

int ShowToolDialog(bool defaultsMode, TGrFrameSet* body, TBg& tool, TtreePrList* options) {
    // The family casts come first, so any class derived from TBaseFibonachi is caught here before
    // any of the exact typeid tests.
    if (auto* fibonacci = dynamic_cast<TBaseFibonachi*>(&tool))
        return ShowFibonachiParams(defaultsMode, body, *fibonacci, options);
    if (auto* arc = dynamic_cast<TFibonacciArc*>(&tool))
        return ShowFibonacciArcParams(defaultsMode, body, *arc, options);
    if (auto* fan = dynamic_cast<TFibFans*>(&tool))
        return ShowFibonacciFanParams(defaultsMode, body, *fan, options);
    // typeid on a polymorphic reference yields the dynamic type, so each static_cast below runs
    // only when the object is exactly that class.
    if (typeid(tool) == typeid(TGrSymbol))
        return ShowSymbolParams(defaultsMode, body, static_cast<TGrSymbol*>(&tool), options);
    if (typeid(tool) == typeid(TPolyLine))
        return ShowTrendLineParams(defaultsMode, body, static_cast<TPolyLine*>(&tool), options);
    if (typeid(tool) == typeid(TOrtLine))
        return ShowOrtLineParams(defaultsMode, body, static_cast<TOrtLine&>(tool), options);
    // This sits before the Gann line kind test, so the fan and the grid reach the fan dialog even
    // if they also report the GannLine kind.
    if (IsFanOrGrid(tool))
        return ShowGannFanParams(defaultsMode, body, static_cast<TGannLine*>(&tool), options);
    if (tool.Is(TChartObjectKind::GannLine))
        return ShowGannLineParams(defaultsMode, body, static_cast<TGannLine*>(&tool), options);
    if (typeid(tool) == typeid(TEquidistantChannel))
        return ShowEqdChannelParams(defaultsMode, body, static_cast<TEquidistantChannel*>(&tool), options);
    if (typeid(tool) == typeid(TAndrewsPitchFork))
        return ShowAndrewsPitchForkParams(defaultsMode, body, static_cast<TAndrewsPitchFork*>(&tool),
                                          options);
    // Reached by any class that none of the branches above match.
    return mrNone;
}

int ShowRegressionDialog(bool defaultsMode, TGrFrame* pane, TRegrLine& line, TtreePrList* options) {
    if (auto* channel = dynamic_cast<TBaseDeviationChannel*>(&line)) {
        // The two named channel classes match on their exact type; every other
        // TBaseDeviationChannel, derived ones included, gets the Raff channel dialog.
        auto show = typeid(line) == typeid(TStandardDeviationChannel) ? ShowStdDevChannelsParams
                    : typeid(line) == typeid(TStandardErrorChannel)   ? ShowStdErrChannelsParams
                                                                      : ShowRaffRegrChannelsParams;
        return show(defaultsMode, pane, channel, options);
    }
    // A plain regression line, or any TRegrLine subclass that is not a deviation channel.
    return ShowRegrLineParams(defaultsMode, pane, &line, options);
}

// For example, ("TOrtLine", "vertical") gives a scratch line set to vertical, while ("TOrtLine",
// "") keeps the orientation the constructor chose. An unknown name returns nullptr, and the detail
// is ignored for every other class.
std::unique_ptr<TBg> NewToolForDefaults(const std::string& className, const std::string& detail) {
    for (const auto& [name, scratch] : Scratches) {
        if (name != className)
            continue;
        std::unique_ptr<TBg> tool = scratch();
        if (auto* line = dynamic_cast<TOrtLine*>(tool.get()); line && detail == "vertical")
            line->Orientation = TOrtLine::TOrientation::Vertical;
        return tool;
    }
    return nullptr;
}

// Each branch is tried in order, and the first one that fits shows its dialog. The scratch object
// is freed on return, whatever the result.
int ShowToolDefaultsDialog(const std::string& className, const std::string& detail, TtreePrList* options) {
    std::unique_ptr<TBg> scratch = NewToolForDefaults(className, detail);
    if (!scratch)
        return mrNone;
    // This test comes first; the TRegrLine and TplainText scratches fail it and go on to their own
    // branches below.
    if (HasToolDialog(*scratch))
        return ShowToolDialog(true, nullptr, *scratch, options);
    if (auto* line = dynamic_cast<TRegrLine*>(scratch.get()))
        return ShowRegressionDialog(true, nullptr, *line, options);
    if (auto* comment = dynamic_cast<TplainText*>(scratch.get()))
        return ShowPlainTextEditor(true, nullptr, comment);
    // An order line's detail is its kind code.
    if (IsTradingLineLook(*scratch))
        return ShowOrdParams(true, nullptr, detail, scratch.get(), options);
    // A scratch object that matches none of the branches above.
    return mrNone;
}

} // namespace korvane
