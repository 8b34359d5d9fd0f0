#include "chart/ChartObjectClasses.h"

#include "chart/AndrewsPitchFork.h"
#include "chart/AngledFibonachi.h"
#include "chart/ChartObjectReaders.h"
#include "chart/ChartSymbols.h"
#include "chart/DeviationChannels.h"
#include "chart/EquidistantChannel.h"
#include "chart/FibonachiTools.h"
#include "chart/FibonacciArcFan.h"
#include "chart/GannFan.h"
#include "chart/GannGrid.h"
#include "chart/LabeledLines.h"
#include "chart/OrtLine.h"
#include "chart/PolyLine.h"

namespace korvane {

namespace {

template <class T> TChartObjectReader ReaderOf() {
    return [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
        return T::CreateFromXML(c, node);
    };
}

} // namespace

void RegisterChartObjectClasses() {
    SetChartObjectReader("PolyLine", ReaderOf<TPolyLine>());
    SetChartObjectReader("VerticalFibonachi", ReaderOf<TVerticalFibonachi>());
    SetChartObjectReader("HorizontalFibonachi", ReaderOf<THorizontalFibonachi>());
    SetChartObjectReader("AngledFibonachi", ReaderOf<TAngledFibonachi>());
    SetChartObjectReader("FibonacciArc", ReaderOf<TFibonacciArc>());
    SetChartObjectReader("FibonacciFan", ReaderOf<TFibFans>());
    SetChartObjectReader("EquidistantChannel", ReaderOf<TEquidistantChannel>());
    SetChartObjectReader("RegrLine", ReaderOf<TRegrLine>());
    SetChartObjectReader("StandardDeviationChannel", ReaderOf<TStandardDeviationChannel>());
    SetChartObjectReader("StandardErrorChannel", ReaderOf<TStandardErrorChannel>());
    SetChartObjectReader("RaffRegressionChannel", ReaderOf<TRaffRegressionChannel>());
    SetChartObjectReader("AndrewsPitchFork", ReaderOf<TAndrewsPitchFork>());
    SetChartObjectReader("GannLine", ReaderOf<TGannLine>());
    SetChartObjectReader("GannFan", ReaderOf<TGannFan>());
    SetChartObjectReader("GannGrid", ReaderOf<TGannGrid>());
    SetChartObjectReader("OrtLineHorz", ReaderOf<TOrtLine>());
    SetChartObjectReader("OrtLineVert", ReaderOf<TOrtLine>());
    SetChartObjectReader("Alert", ReaderOf<TGrAlert>());
    SetChartObjectReader("IndicatorOrder", ReaderOf<TGrIndicatorOrder>());
    SetChartObjectReader("PlainText", ReaderOf<TplainText>());
    SetChartObjectReader("GrSymbol", ReaderOf<TGrSymbol>());
}

void InitChartDrawingGlobals(const TScreenInfo& screen) {
    SetChartScreen(screen);
    RegisterChartObjectClasses();
}

} // namespace korvane
