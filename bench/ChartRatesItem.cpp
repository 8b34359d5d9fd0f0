// A chart window's refresh on a new rate, whose last step fills the toolbar's margin-call rates
// table: 100 accounts against one (the same chart of 2,000 one-minute bars, the same run). The
// first account holds the chart's instrument in both, so the chart shows the same one trade line
// and the table's caption is that account's rate; the table and the caption are checked after
// the runs, so a refresh that stopped updating them shows.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "core/ChartUpdateFlags.h"
#include "core/ui/ToolbarItems.h"
#include "market/AccountContainer.h"
#include "market/OpenPositionContainer.h"

#include "LiveHolders.h"
#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>

#include <cmath>
#include <string>

using namespace korvane;

namespace {

constexpr double Minute = 1.0 / 1440;

// `accounts` accounts, the first long 100,000 EUR/USD.
void LoadAccountsWithPositions(int accounts) {
    std::string xml = "<accounts>", trades = "<trades>";
    for (int i = 0; i < accounts; ++i) {
        const std::string id = std::to_string(1000 + i);
        xml += "<account acct_id=\"" + id + "\" acct_n=\"N" + id + "\" balance=\"" + std::to_string(5000 + 37 * i) +
               "\" owner_name=\"Owner\" used_mrgn=\"1000\" base_currency=\"USD\" trader_name=\"Trader\"/>";
        if (i == 0)
            trades += "<trade trade_id=\"T" + id + "\" trade_n=\"" + id + "\" acct_id=\"" + id +
                  "\" ccy1=\"EUR\" ccy2=\"USD\" amount=\"100000\" sb=\"B\" open_rate=\"1." +
                  std::to_string(1900 + i) + "\" open_time=\"1772618400250\" comm=\"5\" interest=\"0\"/>";
    }
    pugi::xml_document doc;
    doc.load_string((xml + "</accounts>").c_str());
    AccountContainer().OpenFromXML(doc.document_element());
    doc.load_string((trades + "</trades>").c_str());
    OpenPositionContainer().OpenFromXML(doc.document_element());
    AccountContainer().Recalculate();
}

void NewRateRefresh(benchmark::State& state) {
    const int accounts = static_cast<int>(state.range(0));
    LoadBenchPair(1);
    LoadAccountsWithPositions(accounts);
    {
        TGraphBase_Window window;
        window.InitChart(1, 1, TQuoteSide::Bid, 0);
        window.resize(1400, 700);
        window.show();
        QApplication::processEvents();
        TSSGraphicsView& view = *window.ChartModel()->CandleView();
        for (int i = 0; i < 2000; ++i) {
            const double mid = 1.20 + 0.01 * std::sin(i * 0.01);
            view.AddCandle(true, mid, mid + 0.0004, mid + 0.0010, mid - 0.0010, 46000.0 + i * Minute,
                           46000.0 + i * Minute, 1);
        }
        window.WMChartUpdate(chartflag::NewRates); // from the loading label to the chart
        QApplication::processEvents();
        for (auto _ : state)
            window.WMChartUpdate(chartflag::NewRates);
        const auto* item = window.Body()->findChild<QAction*>(QStringLiteral("MCRates_TBSubmenuItem"));
        const auto* grid = window.Body()->findChild<TTBGridItemEh*>(QStringLiteral("MCRatesGrid"));
        state.counters["table_rows"] = grid ? grid->RowCount() : -1;
        state.counters["caption_is_a_rate"] = item && item->text() != QStringLiteral("MCRates") ? 1 : 0;
        if (!grid || grid->RowCount() != accounts + 1 || grid->Cell(1, 1) == QStringLiteral("N/A") ||
            item->text() != grid->Cell(1, 1))
            state.SkipWithError("the rates table was not filled");
    }
    OpenPositionContainer().Clear();
    AccountContainer().Clear();
}

} // namespace

BENCHMARK(NewRateRefresh)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::RunOffscreenBenchmarks(argc, argv);
}
