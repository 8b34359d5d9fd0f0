#include "dialogs/ChartObjectDialogs.h"

#include "chart/AngledFibonachi.h"
#include "chart/BoxItems.h"
#include "chart/CandleItem.h"
#include "chart/ChartSymbols.h"
#include "chart/DeviationChannels.h"
#include "chart/FibonacciArcFan.h"
#include "chart/FibonachiTools.h"
#include "chart/PlainText.h"
#include "chart/PointFigure.h"
#include "chart/RegrLine.h"
#include "chart/SignalHolder.h"
#include "core/ui/LayoutDialog.h"
#include "dialogs/ChannelParams.h"
#include "dialogs/ChartTypeParams.h"
#include "dialogs/CrtParams.h"
#include "dialogs/FibonacciArcFanParams.h"
#include "dialogs/FibonachiParams.h"
#include "dialogs/PlainTextEditor.h"
#include "dialogs/RegrLParams.h"
#include "dialogs/SgnInstParams.h"
#include "dialogs/SymbolParams.h"
#include "dialogs/ToolDialogs.h"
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
    if (auto* channel = dynamic_cast<TBaseDeviationChannel*>(&line)) {
        auto show = typeid(line) == typeid(TStandardDeviationChannel) ? ShowStdDevChannelsParams
                    : typeid(line) == typeid(TStandardErrorChannel)   ? ShowStdErrChannelsParams
                                                                      : ShowRaffRegrChannelsParams;
        return show(false, &pane, channel, OptionsRoot()) == mrOk;
    }
    return ShowRegrLineParams(false, &pane, &line, OptionsRoot()) == mrOk;
}

bool TChartObjectDialogs::EditComment(TGrFrameSet* body, TplainText& comment) {
    return ShowPlainTextEditor(false, body, &comment) == mrOk;
}

bool TChartObjectDialogs::ShowChartParams(TGrFrameSet& body, int page) {
    return korvane::ShowChartParams(false, page, nullptr, &body) == mrOk;
}

bool TChartObjectDialogs::HasDialog(const TBg& object) const {
    return BarDialog(object) != nullptr || typeid(object) == typeid(TGrSymbol) || HasToolDialog(object) ||
           dynamic_cast<const TBaseFibonachi*>(&object) || dynamic_cast<const TFibonacciArc*>(&object) ||
           dynamic_cast<const TFibFans*>(&object);
}

bool TChartObjectDialogs::EditBarLook(TGrFrameSet& body, TcAncestor& bar) {
    TBarDialog show = BarDialog(bar);
    return show && show(false, &body, &bar, OptionsRoot()) == mrOk;
}

bool TChartObjectDialogs::EditInstanceProperties(TGrFrameSet&, TSignalHolder& instance,
                                                 bool& parametersChanged) {
    parametersChanged = false;
    // An instance that follows its definition shows the definition's looks.
    const TSignal* definition = IndicatorLibrary() ? IndicatorLibrary()->FindByID(instance.GetID()) : nullptr;
    const TSignal& source = instance.MyDifferent || !definition ? instance : *definition;
    return ShowSgnInstParams(source, instance, definition, instance.Parameters, false, parametersChanged) ==
           mrOk;
}

bool TChartObjectDialogs::EditObjectProperties(TGrFrameSet& body, TBg& object) {
    if (auto* fibonacci = dynamic_cast<TBaseFibonachi*>(&object))
        return ShowFibonachiParams(false, &body, *fibonacci, OptionsRoot()) == mrOk;
    if (auto* arc = dynamic_cast<TFibonacciArc*>(&object))
        return ShowFibonacciArcParams(false, &body, *arc, OptionsRoot()) == mrOk;
    if (auto* fan = dynamic_cast<TFibFans*>(&object))
        return ShowFibonacciFanParams(false, &body, *fan, OptionsRoot()) == mrOk;
    if (typeid(object) == typeid(TGrSymbol))
        return ShowSymbolParams(false, &body, static_cast<TGrSymbol*>(&object), OptionsRoot()) == mrOk;
    return ShowToolDialog(false, &body, object, OptionsRoot()) == mrOk;
}

int TChartObjectDialogs::ShowToolDefaults(const TToolDefaults& tool) {
    // The scratch object only shows the class's look: no chart, no axes, no layer.
    if (tool.Dialog == "ShowRegrLineParams") {
        auto line = NewChartObject<TRegrLine>(TChartObjectContext{}, 0.0, 0.0);
        return ShowRegrLineParams(true, nullptr, line.get(), OptionsRoot());
    }
    if (tool.Dialog == "ShowStdDevChannelsParams") {
        auto channel = NewChartObject<TStandardDeviationChannel>(TChartObjectContext{}, 0.0, 0.0);
        return ShowStdDevChannelsParams(true, nullptr, channel.get(), OptionsRoot());
    }
    if (tool.Dialog == "ShowStdErrChannelsParams") {
        auto channel = NewChartObject<TStandardErrorChannel>(TChartObjectContext{}, 0.0, 0.0);
        return ShowStdErrChannelsParams(true, nullptr, channel.get(), OptionsRoot());
    }
    if (tool.Dialog == "ShowRaffRegrChannelsParams") {
        auto channel = NewChartObject<TRaffRegressionChannel>(TChartObjectContext{}, 0.0, 0.0);
        return ShowRaffRegrChannelsParams(true, nullptr, channel.get(), OptionsRoot());
    }
    if (tool.Dialog == "ShowSymbolParams") {
        auto symbol = NewChartObject<TGrSymbol>(TChartObjectContext{}, 0.0, 0.0);
        return ShowSymbolParams(true, nullptr, symbol.get(), OptionsRoot());
    }
    if (tool.Dialog == "ShowPlainTextEditor") {
        auto comment = NewChartObject<TplainText>(TChartObjectContext{}, 0.0, 0.0);
        return ShowPlainTextEditor(true, nullptr, comment.get());
    }
    if (tool.Dialog == "ShowFibonachiParams") {
        std::unique_ptr<TBaseFibonachi> scratch;
        if (tool.ClassName == "THorizontalFibonachi")
            scratch = NewChartObject<THorizontalFibonachi>(TChartObjectContext{}, 0.0, 0.0);
        else if (tool.ClassName == "TAngledFibonachi")
            scratch = NewChartObject<TAngledFibonachi>(TChartObjectContext{}, 0.0, 0.0);
        else
            scratch = NewChartObject<TVerticalFibonachi>(TChartObjectContext{}, 0.0, 0.0);
        return ShowFibonachiParams(true, nullptr, *scratch, OptionsRoot());
    }
    if (tool.Dialog == "ShowFibonacciArcParams") {
        auto arc = NewChartObject<TFibonacciArc>(TChartObjectContext{}, 0.0, 0.0);
        return ShowFibonacciArcParams(true, nullptr, *arc, OptionsRoot());
    }
    if (tool.Dialog == "ShowFibonacciFanParams") {
        auto fan = NewChartObject<TFibFans>(TChartObjectContext{}, 0.0, 0.0);
        return ShowFibonacciFanParams(true, nullptr, *fan, OptionsRoot());
    }
    if (auto scratch = NewToolForDefaults(tool.ClassName, tool.Detail))
        return ShowToolDialog(true, nullptr, *scratch, OptionsRoot());
    return mrNone;
}

} // namespace korvane
