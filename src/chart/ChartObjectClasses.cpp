#include "chart/ChartObjectClasses.h"

#include "chart/AndrewsPitchFork.h"
#include "chart/AngledFibonachi.h"
#include "chart/ChartObjectReaders.h"
#include "chart/ChartSymbols.h"
#include "chart/DeviationChannels.h"
#include "chart/EquidistantChannel.h"
#include "chart/FibonachiTools.h"
#include "chart/FibonacciArcFan.h"
#include "chart/LabeledLines.h"
#include "chart/OrtLine.h"
#include "chart/PolyLine.h"

namespace korvane {

void RegisterChartObjectClasses() {
    const auto ortLine = [](const TChartObjectContext& c,
                            const pugi::xml_node& node) -> std::unique_ptr<TBg> {
        return TOrtLine::CreateFromXML(c, node);
    };
    SetChartObjectReader(
        "PolyLine", [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TPolyLine::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "VerticalFibonachi",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TVerticalFibonachi::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "HorizontalFibonachi",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return THorizontalFibonachi::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "AngledFibonachi",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TAngledFibonachi::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "FibonacciArc",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TFibonacciArc::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "FibonacciFan",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TFibFans::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "EquidistantChannel",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TEquidistantChannel::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "RegrLine", [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TRegrLine::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "StandardDeviationChannel",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TStandardDeviationChannel::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "StandardErrorChannel",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TStandardErrorChannel::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "RaffRegressionChannel",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TRaffRegressionChannel::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "AndrewsPitchFork",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TAndrewsPitchFork::CreateFromXML(c, node);
        });
    SetChartObjectReader("OrtLineHorz", ortLine);
    SetChartObjectReader("OrtLineVert", ortLine);
    SetChartObjectReader(
        "Alert", [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TGrAlert::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "IndicatorOrder",
        [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TGrIndicatorOrder::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "PlainText", [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TplainText::CreateFromXML(c, node);
        });
    SetChartObjectReader(
        "GrSymbol", [](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
            return TGrSymbol::CreateFromXML(c, node);
        });
}

} // namespace korvane
