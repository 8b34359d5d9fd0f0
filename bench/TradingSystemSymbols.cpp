// The refresh on a new rate (pane flag 0x04) of a 1600×900 chart with 400 visible one-minute bars
// of 1,000, with three attached trading systems marking it (a symbol and a painted bar on every
// fifth and seventh bar, trend runs of four bars in eight), against the same refresh without
// systems.
#include "alerts/IndicatorOrderList.h"
#include "alerts/TradingSystem.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsOnCharts.h"
#include "alerts/TradingSystemsSet.h"
#include "chart/CandleView.h"
#include "chart/ChartObjectClasses.h"
#include "chart/GraphicsScreen.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneRefreshFlags.h"
#include "core/ChartUpdateFlags.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/Seam.h"
#include "market/CandleIntervals.h"
#include "market/TicCandleStorage.h"
#include "script/BuiltinCatalogue.h"
#include "script/DataContainers.h"
#include "script/SignalList.h"
#include "settings/DrawingGlobals.h"

#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace korvane;

namespace {

// One minute as a fraction of a day, so bars fall a minute apart from day 46000.
constexpr double Minute = 1.0 / 1440;
constexpr int Bars = 1000, Visible = 400;
// One id names the definition twice in the written file, finds it in the library and attaches it
// to the pane.
const std::string SystemId = "{0B1C2D3E-0000-4000-8000-00000000000A}{I0000000000000077}";

// "Marks": "Buy" draws a symbol and paints its bar, "Trend" shows trends.
void WriteSystem() {
    const std::string home = (std::filesystem::temp_directory_path() / "korvane-bench-tssymbols").string();
    // The last argument 1 replaces any KORVANE_HOME already set.
    setenv("KORVANE_HOME", home.c_str(), 1);
    std::filesystem::create_directories(TradingSystemFolder());
    std::string outputs;
    // "Buy" is written first and "Trend" second; AddSystem sets symbol settings on Output(0) and
    // trend settings on Output(1).
    for (const char* output : {"Buy", "Trend"})
        outputs += std::string(R"(<OUTpoint VarName=")") + output +
                   R"(" Description="" Graphic="" Size="0" Color="0" LabelName="" SymbolPosition="0" )"
                   R"(LabelPosition="0"><Name><TXT>)" +
                   output + "</TXT></Name></OUTpoint>";
    std::ofstream(TradingSystemFolder() + "Marks.radid")
        << "<?xml version=\"1.0\"?><KOTradingSystem ID=\"" << SystemId
        << "\" SaveVersion=\"20030206\"><Indicator ID=\"" << SystemId
        << "\" ShortName=\"Marks\" TickCompatible=\"True\" SignalValueType=\"254\" Standard=\"0\">"
           "<SigName><TXT>Marks</TXT></SigName><ScriptText><TXT>Buy := C; Trend := O;</TXT></ScriptText>"
           "<OUTpointList>"
        << outputs << "</OUTpointList></Indicator></KOTradingSystem>";
    // Static, so the address bound to the seam stays valid after WriteSystem returns and for the
    // whole run.
    static TTradingSystemDefinitions definitions; // the library reads trading-system definitions
    BindSeam<ITradingSystemDefinitions>(&definitions);
    RegisterBuiltinFunctions();
    InitSignalLibraries();
}

class MarkedChart {
public:
    explicit MarkedChart(int systems) {
        window_.InitChart(1, 1, TQuoteSide::Bid, 0);
        window_.resize(1600, 900);
        window_.show();
        QApplication::processEvents();
        TSSGraphicsView& view = *window_.ChartModel()->CandleView();
        for (int i = 0; i < Bars; ++i) {
            const double mid = 1.09 + 0.02 * std::sin(i * 0.01);
            const double open = mid + 0.001 * std::sin(i * 0.7), close = mid - 0.001 * std::cos(i * 0.3);
            view.AddCandle(true, open, close, std::max(open, close) + 0.0015, std::min(open, close) - 0.0015,
                           46000.0 + i * Minute, 46000.0 + i * Minute, 1);
        }
        window_.WMChartUpdate(chartflag::NewRates);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        TGrFrameSet& body = *window_.Body();
        // Sets units per pixel so that 400 intervals span the time axis. With a 1600-pixel axis
        // that is 400 × interval / 1600. The std::max keeps a zero-length axis from dividing by
        // zero.
        body.TimeAxis().SetUnitsPerPixel(Visible * GetIntervalLength(1) /
                                         std::max(1, body.TimeAxis().Length()));

        set_.Views().GetView(1, 1, "S", &storage_);
        // The seam is bound before any system is attached, and the destructor detaches all systems
        // before unbinding it.
        BindSeam<IChartTradingSystems>(&charts_);
        for (int s = 0; s < systems; ++s)
            AddSystem(s, view);
        body.RefreshDefault();
    }
    ~MarkedChart() {
        window_.Body()->GetPricePane()->TradingSystems().DetachAll();
        BindSeam<IChartTradingSystems>(nullptr);
    }
    TGrFrameSet& Body() { return *window_.Body(); }

private:
    // The shift s moves each system's marks to different bars. Buy is 1 on every fifth bar, and 2
    // more on every seventh. For s = 0, bar 35 gets 3, bar 5 gets 1 and bar 7 gets 2. Trend is 1
    // for the first four bars of each eight.
    void AddSystem(int s, const TSSGraphicsView& bars) {
        TtradingSystemHolder& holder = set_.AddHolder(1, 1, *TradingSystemLibrary()->FindByID(SystemId), "S");
        TTradingSystemPointDescriptor& buy = holder.TradingOutputs().Output(0);
        buy.GraphicEnabled = buy.paintBarEnabled = true;
        buy.Graphic = "n";
        // SymbolPosition alternates between 0 and 1 from one system to the next.
        buy.SymbolPosition = s % 2;
        holder.TradingOutputs().Output(1).trendEnabled = true;
        TBaseGraphicsView& rows = *set_.FindOutputView(holder.InstanceId());
        for (int i = 0; i < bars.CandleCount(); ++i) {
            TSignalData row(2);
            row.Time = bars.GetCandle(i)->Time;
            row.AxisTime = i;
            row.UndefinedFlags = {false, false};
            row.Values = {(i + s) % 5 == 0 ? 1.0 : 0.0, (i + s) % 8 < 4 ? 1.0 : 0.0};
            row.Values[0] += (i + s) % 7 == 0 ? 2.0 : 0.0;
            rows.AddSignalData(&holder, row);
        }
        window_.Body()->GetPricePane()->TradingSystems().Attach(holder.InstanceId(), SystemId);
    }

    TTicCandleStorage storage_;
    TTradingSystemsSet set_;
    TIndicatorsOrderList orders_;
    // Members are built in declaration order, so set_ and orders_ exist before charts_ takes them.
    TTradingSystemsOnCharts charts_{set_, orders_};
    TGraphBase_Window window_;
};

void RefreshOnNewRateWithSystems(benchmark::State& state) {
    MarkedChart chart(static_cast<int>(state.range(0)));
    for (auto _ : state)
        chart.Body().Refresh(paneflag::Data);
    state.counters["systems"] = static_cast<double>(state.range(0));
}

} // namespace

// Arg 0 gives the refresh without systems, Arg 3 the same refresh with three systems attached.
BENCHMARK(RefreshOnNewRateWithSystems)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // This setup runs before any benchmark: main-thread marking, drawing globals for a 1600×900
    // screen, then the system file and the libraries that read it.
    return bench::RunOffscreenBenchmarks(argc, argv, [] {
        MarkMainThread();
        InitChartDrawingGlobals({1600, 900, 96});
        WriteSystem();
    });
}
