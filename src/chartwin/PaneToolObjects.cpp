// The objects the drawing tools of a pane make.
#include "chart/AndrewsPitchFork.h"
#include "chart/AngledFibonachi.h"
#include "chart/ChartSymbols.h"
#include "chart/DeviationChannels.h"
#include "chart/EquidistantChannel.h"
#include "chart/FibonacciArcFan.h"
#include "chart/FibonachiTools.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/OrtLine.h"
#include "chart/PlainText.h"
#include "chart/PolyLine.h"
#include "chart/RegrLine.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneDrawing.h"

#include <functional>

namespace korvane {

namespace {

// One drawing tool: its code, the name of the layer its objects go on, how many alerts it is armed
// with, and the factory of its object.
struct TToolClass {
    int Code;
    const char* Layer;
    int32_t AlertCount; // 0: the tool carries no alert
    std::function<std::unique_ptr<TBg>(const TChartObjectContext&, double, double)> Make;
};

template <class T> std::unique_ptr<TBg> Make(const TChartObjectContext& context, double time, double price) {
    return NewChartObject<T>(context, time, price);
}

// Built once, on first use; a tool code absent from the table makes no object.
const std::vector<TToolClass>& ToolClasses() {
    static const std::vector<TToolClass> classes = {
        {drawtool::TrendLine, "TrendLines", 1, Make<TPolyLine>},
        {drawtool::EquidistantChannel, "EquidistantChannels", 2, Make<TEquidistantChannel>},
        {drawtool::Pitchfork, "AndrewsPitchfork", 0, Make<TAndrewsPitchFork>},
        {drawtool::Comment, "Comments", 0, Make<TplainText>},
        {drawtool::Symbol, "Symbols", 0, Make<TGrSymbol>},
        {drawtool::RegressionLine, "LinearRegressionLines", 0, Make<TRegrLine>},
        {drawtool::StdDevChannel, "StandardDeviationChannels", 3, Make<TStandardDeviationChannel>},
        {drawtool::StdErrChannel, "StandardErrorChannels", 3, Make<TStandardErrorChannel>},
        {drawtool::RaffChannel, "RaffRegressionChannels", 3, Make<TRaffRegressionChannel>},
        {drawtool::HorizontalLine, "HorizontalLines", 1, Make<TOrtLine>},
        {drawtool::FibVertical, "FibonacciVertical", 0, Make<TVerticalFibonachi>},
        {drawtool::FibHorizontal, "FibonacciHorizontal", TBaseFibonachi::LevelCount, Make<THorizontalFibonachi>},
        {drawtool::FibArcs, "FibonacciArcs", 0, Make<TFibonacciArc>},
        {drawtool::FibFan, "FibonacciFans", TFibLevelTable::Count, Make<TFibFans>},
        {drawtool::FibAngled, "FibonacciAngled", TBaseFibonachi::LevelCount, Make<TAngledFibonachi>},
    };
    return classes;
}

} // namespace

// Null when the pane has no graphics set or time axis, or when the code is unknown; otherwise the
// caller owns the new object.
std::unique_ptr<TBg> CreateToolObject(TGrFrame& pane, int code, double time, double price) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    if (!set || !pane.TimeAxis())
        return nullptr;
    // The table is searched in order, and the first entry with the code is used.
    for (const TToolClass& tool : ToolClasses()) {
        if (tool.Code != code)
            continue;
        // A layer name the pane's layers lack, or a pane without layers, puts the object on the
        // graphics set's own layer.
        Tlayer* layer = pane.Layers() ? pane.Layers()->FindLayer(tool.Layer) : nullptr;
        const TChartObjectContext context{nullptr, nullptr, pane.TimeAxis(), &set->PriceAxis(),
                                          layer ? layer : set->Layer(), pane.Layers()};
        std::unique_ptr<TBg> object = tool.Make(context, time, price);
        // Tools with a nonzero count are armed before the object is returned. For example, a
        // standard deviation channel gets 3 and a horizontal Fibonacci gets
        // TBaseFibonachi::LevelCount. ArmDrawnTool leaves alone an object without alerts or a pane
        // without an owner window.
        if (tool.AlertCount > 0)
            pane.ArmDrawnTool(*object, tool.AlertCount);
        return object;
    }
    return nullptr;
}

} // namespace korvane
