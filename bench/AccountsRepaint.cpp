// The accounts grid with 50 accounts repainted whole, against the same grid without its total
// row: the totals are computed once per reload and per conversion change, so painting the total
// row costs what any other row costs.
#include "grids/ui/AccountInformationFrame.h"
#include "grids/ui/AccountInformationModel.h"
#include "market/AccountContainer.h"

#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTreeView>

#include <pugixml.hpp>

#include <string>

using namespace korvane;

namespace {

void LoadFiftyAccounts() {
    std::string xml = "<accounts>";
    for (int i = 0; i < 50; ++i)
        xml += "<account acct_id=\"" + std::to_string(1000 + i) + "\" acct_n=\"N" + std::to_string(1000 + i) +
               "\" balance=\"" + std::to_string(10000 + 37 * i) + "\" owner_name=\"Owner\" used_mrgn=\"" +
               std::to_string(i * 10) + "\" base_currency=\"" + (i % 3 ? "USD" : "EUR") +
               "\" trader_name=\"Trader\" status=\"0\" type=\"0\"/>";
    xml += "</accounts>";
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    AccountContainer().OpenFromXML(doc.document_element());
}

// The same grid showing the account rows only (the total row is the last snapshot row).
class TWithoutTotal : public TAccountInformationFrame {
protected:
    int TakeSnapshot() override { return TAccountInformationFrame::TakeSnapshot() - 1; }
};

template <class Frame> void Repaint(benchmark::State& state) {
    LoadFiftyAccounts();
    Frame frame;
    frame.resize(1400, 1200);
    frame.show();
    frame.RefreshNow();
    QImage image(frame.VST()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.VST()->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = frame.Accounts()->RowCount();
}

void WithTotalRow(benchmark::State& state) {
    Repaint<TAccountInformationFrame>(state);
}

void WithoutTotalRow(benchmark::State& state) {
    Repaint<TWithoutTotal>(state);
}

} // namespace

BENCHMARK(WithTotalRow)->Unit(benchmark::kMillisecond);
BENCHMARK(WithoutTotalRow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::RunOffscreenBenchmarks(argc, argv);
}
