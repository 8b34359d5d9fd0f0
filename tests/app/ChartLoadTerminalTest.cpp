// Charts loaded from the simulated server's history in a running terminal: what their captions
// say once the bars are in, and that loads and rebuilds write nothing to the internal-error log.
#include "TerminalFixture.h"

#include "chartwin/ChartWindow.h"
#include "core/DetailedLog.h"
#include "shell/WindowManager.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace korvane;
using namespace korvane::test;

namespace {

// Every internal-error log file of the session, written out first.
std::string InternalErrorLogText() {
    FlushDetailedLog();
    std::string text;
    const std::filesystem::path folder = DetailedLogFolder();
    if (!std::filesystem::exists(folder))
        return text;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(LogName::ClientInternalError, 0) == 0) {
            std::ifstream in(entry.path());
            std::stringstream s;
            s << in.rdbuf();
            text += s.str();
        }
    return text;
}

// The rate and time a tab caption ends with ("USD/CHF 10 min 1.1798 10:40:00").
std::string CaptionRateAndTime(const std::string& tab) {
    static const std::regex tail(R"(\S+ \d\d:\d\d:\d\d$)");
    std::smatch m;
    return std::regex_search(tab, m, tail) ? m.str() : "none in \"" + tab + "\"";
}

bool ChartShownSoon(TGraphBase_Window* window) {
    return PumpUntil([&] { return window->ChartShown(); }, 20000);
}

} // namespace

TEST_F(Terminal, ChartLoadsAndRebuildsWriteNoInternalError) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    TGraphBase_Window* chart = LogInToDesktopChart(terminal);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(ChartShownSoon(chart)) << chart->LoadingText();
    EXPECT_EQ(InternalErrorLogText(), "") << "the first chart of the login";

    // Another chart type changes the window in place; another interval makes a new window.
    chart->SwitchChartType(1);
    ASSERT_TRUE(ChartShownSoon(chart));
    chart->SwitchInterval(5);
    ASSERT_TRUE(PumpUntil([] { return DesktopChart() && DesktopChart()->IntervalCode() == 5; }));
    ASSERT_TRUE(ChartShownSoon(DesktopChart())) << DesktopChart()->LoadingText();
    EXPECT_EQ(InternalErrorLogText(), "") << "after the rebuilds";
}

TEST_F(Terminal, APointAndFigureChartCaptionsTheRateAndTimeOfACandleChart) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_TRUE(LogInToDesktop(terminal));
    constexpr int32_t UsdChf = 4;
    TGraphBase_Window* candles = NewChartWindow(UsdChf, 10, TQuoteSide::Bid, 0);
    TGraphBase_Window* figure = NewChartWindow(UsdChf, 10, TQuoteSide::Bid, 6);
    ASSERT_TRUE(candles && figure);
    ASSERT_TRUE(ChartShownSoon(candles)) << candles->LoadingText();
    ASSERT_TRUE(ChartShownSoon(figure)) << figure->LoadingText();
    // Quotes keep coming: the two agree once both have taken the same one.
    EXPECT_TRUE(PumpUntil([&] {
        return CaptionRateAndTime(figure->TabCaption()) == CaptionRateAndTime(candles->TabCaption()) &&
               figure->WindowCaption() == candles->WindowCaption();
    })) << figure->TabCaption()
        << " | " << candles->TabCaption();
    EXPECT_EQ(CaptionRateAndTime(figure->TabCaption()).find("0.0000"), std::string::npos)
        << figure->TabCaption();
}
