// The composition step connects every seam that a built subsystem serves; the seams it leaves
// open are listed with the subsystem that will set them, so a new slot without a connection
// fails here.
#include "Composition.h"
#include "SeamTable.h"
#include "chartwin/ChartPrintForm.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/TradingSystemMenuCommands.h"
#include "chartwin/DataWindow.h"
#include "chartwin/PaneLookDialogs.h"
#include "chartwin/PaneOrderDrag.h"
#include "chartwin/TradeLineCommands.h"
#include "chartwin/TradeObjectSync.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "settings/ToolDefaultsDialogs.h"
#include "chartwin/ScaleOptionsDialog.h"

#include "chart/CandleView.h"
#include "chart/DrawToolAlerts.h"
#include "chart/IndicatorEventQueue.h"
#include "chart/LabeledLines.h"
#include "chart/SignalHolder.h"
#include "core/ErrorsLog.h"
#include "core/Seam.h"
#include "gridbase/TableDefaultsApplier.h"
#include "market/AccountChartViews.h"
#include "market/BrandFileDownload.h"
#include "market/LiveRateListener.h"
#include "orders/ui/AccountsSelectionColours.h"
#include "market/OpenPositionModel.h"
#include "market/OrderRequests.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PositionCloseRequests.h"
#include "market/SummaryOpenPositionContainer.h"
#include "market/TradingStateContainer.h"
#include "orders/ui/AccountsSelectionColours.h"
#include "script/ScriptTradingInfo.h"
#include "script/SignalList.h"
#include "script/TradingSystemDefinitions.h"
#include "server/ChartsStorage.h"
#include "server/InformationNotices.h"
#include "settings/HandlersProvider.h"
#include "settings/OptionEditors.h"
#include "settings/ProgramOptions.h"
#include "settings/ui/CommonParams.h"
#include "settings/ui/InspectorColours.h"
#include "settings/ui/NewsRefresh.h"
#include "settings/ui/SessionSwitches.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/ChartDefinitionAttach.h"
#include "shell/PriceAlertWindows.h"
#include "shell/QuickListWindows.h"
#include "alerts/StudyInstanceDialog.h"
#include "shell/IndicatorMru.h"
#include "shell/ListWindows.h"
#include "shell/RunningTradingSystems.h"
#include "shell/RunningTradingSystemsList.h"
#include "shell/TerminalStartup.h"
#include "shell/TradingSystemsClock.h"
#include "shell/TradingSystemsReset.h"
#include "shell/UserState.h"
#include "trading/ActivityFile.h"
#include "chartwin/PaneStudies.h"
#include "trading/ChartWindowsRefresh.h"
#include "trading/PriceAlertCheck.h"
#include "trading/RequotedOrders.h"
#include "trading/TradingSystemsSet.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace korvane;

namespace {

// Slot describes one seam: Name labels the failure messages, Set records whether the seam was
// non-null when the list was built, and LaterSubsystem names who will set it.
struct Slot {
    std::string Name;
    bool Set;
    const char* LaterSubsystem; // null: the composition step must set it
};

// The check works both ways. A required seam must be set. A seam left to a later subsystem must
// still be unset, so connecting it fails the test until its entry loses the LaterSubsystem name.
void ExpectConnected(const std::vector<Slot>& seams) {
    for (const Slot& slot : seams) {
        if (slot.LaterSubsystem)
            EXPECT_FALSE(slot.Set) << slot.Name << " is set now: connect it in the composition step and "
                                   << "take it off the list of seams left to " << slot.LaterSubsystem;
        else
            EXPECT_TRUE(slot.Set) << slot.Name << " is not connected by the composition step";
    }
}

} // namespace

TEST(Composition, SetsEverySeamABuiltSubsystemServes) {
    // The startup object is created first. The composition lives in the inner block so that its
    // destructor has run before the checks after that block.
    TTerminalStartup startup;
    {
        TTerminalComposition composition;
        // In these lists only ErrorsLogViewer carries a LaterSubsystem. Every other entry must be
        // non-null while the composition exists.
        ExpectConnected({
            {"ActivityFile", Seam<IActivityFile>() != nullptr, nullptr},
            // No window of the terminal lists the errors log.
            {"ErrorsLogViewer", Seam<IErrorsLogViewer>() != nullptr, "no errors log window"},
            {"RequotedOrders", Seam<IRequotedOrders>() != nullptr, nullptr},
            {"LiveRateListener", Seam<ILiveRateListener>() != nullptr, nullptr},
            {"ChartsStorage", Seam<IChartsStorage>() != nullptr, nullptr},
            {"ChartWindowsRefresh", Seam<IChartWindowsRefresh>() != nullptr, nullptr},
            {"TradingSystemsSet", Seam<ITradingSystemsSet>() != nullptr, nullptr},
            {"PriceAlertCheck", Seam<IPriceAlertCheck>() != nullptr, nullptr},
            {"TradingStateContainer", Seam<ITradingStateContainer>() != nullptr, nullptr},
            {"AccountChartViews", Seam<IAccountChartViews>() != nullptr, nullptr},
            {"TradingStateView", Seam<ITradingStateView>() != nullptr, nullptr},
            {"BrandFileDownload", Seam<IBrandFileDownload>() != nullptr, nullptr},
        });
        ExpectConnected({
            {"IndicatorEventQueue", Seam<IIndicatorEventQueue>() != nullptr, nullptr},
            {"PaneIndicatorOrders", Seam<IPaneIndicatorOrders>() != nullptr, nullptr},
            {"DrawToolAlertList", Seam<IDrawToolAlertList>() != nullptr, nullptr},
            {"FibAlertList", Seam<IFibAlertList>() != nullptr, nullptr},
            {"PriceAlertSource", Seam<IPriceAlertSource>() != nullptr, nullptr},
            {"StoredLineModels", Seam<IStoredLineModels>() != nullptr, nullptr},
            {"ViewAlertChecks", Seam<IViewAlertChecks>() != nullptr, nullptr},
        });

        ExpectConnected({
            {"UserState", Seam<IUserState>() != nullptr, nullptr},
            {"SignalChartNotifier", Seam<ISignalChartNotifier>() != nullptr, nullptr},
            {"TradingSystemsClock", Seam<ITradingSystemsClock>() != nullptr, nullptr},
            {"RunningTradingSystems", Seam<IRunningTradingSystems>() != nullptr, nullptr},
            {"TradingSystemsReset", Seam<ITradingSystemsReset>() != nullptr, nullptr},
            {"IndicatorMru", Seam<IIndicatorMru>() != nullptr, nullptr},
            {"ListWindows", Seam<IListWindows>() != nullptr, nullptr},
            {"ChartDefinitionAttach", Seam<IChartDefinitionAttach>() != nullptr, nullptr},
            {"QuickListWindows", Seam<IQuickListWindows>() != nullptr, nullptr},
            {"RunningTradingSystemsList", Seam<IRunningTradingSystemsList>() != nullptr, nullptr},
            {"TradingSystemMenuCommands", Seam<ITradingSystemMenuCommands>() != nullptr, nullptr},
            {"StudyInstanceDialog", Seam<IStudyInstanceDialog>() != nullptr, nullptr},
        });

        // The lists seam is read once. Both of its entries test lists for null before calling it,
        // so a missing seam is reported as not connected rather than being dereferenced.
        const ICommonParamsLists* lists = Seam<ICommonParamsLists>();
        ExpectConnected({
            {"AutoTradingSystems", Seam<IAutoTradingSystems>() != nullptr, nullptr},
            {"ChartTradingSystems", Seam<IChartTradingSystems>() != nullptr, nullptr},
            {"TradingSystemDefinitions", Seam<ITradingSystemDefinitions>() != nullptr, nullptr},
            {"OrderRequests", Seam<IOrderRequests>() != nullptr, nullptr},
            {"TradeOrderRequests", Seam<ITradeOrderRequests>() != nullptr, nullptr},
            {"PositionCloseRequests", Seam<IPositionCloseRequests>() != nullptr, nullptr},
            {"OrderRemovalConfirmation", Seam<IOrderRemovalConfirmation>() != nullptr, nullptr},
            {"InformationNotices", Seam<IInformationNotices>() != nullptr, nullptr},
            {"HandlersProvider", Seam<ThandlersProvider>() != nullptr, nullptr},
            {"OptionEditors", Seam<IOptionEditors>() != nullptr, nullptr},
            {"ScriptTradingInfo", Seam<IScriptTradingInfo>() != nullptr, nullptr},
            {"CommonParamsLists.Intervals", lists && !lists->Intervals().empty(), nullptr},
            {"CommonParamsLists.ChartTypePictures", lists && !lists->ChartTypePictures().isEmpty(), nullptr},
            {"SessionSwitches", Seam<ISessionSwitches>() != nullptr, nullptr},
            {"ToolDefaultsDialogs", Seam<IToolDefaultsDialogs>() != nullptr, nullptr},
            {"ObjectPropertiesDialogs", Seam<IObjectPropertiesDialogs>() != nullptr, nullptr},
            {"TableDefaultsApplier", Seam<ITableDefaultsApplier>() != nullptr, nullptr},
            {"AccountsSelectionColours", Seam<IAccountsSelectionColours>() != nullptr, nullptr},
            {"InspectorColours", Seam<IInspectorColours>() != nullptr, nullptr},
            {"DataWindow", Seam<IDataWindow>() != nullptr, nullptr},
            {"ScaleOptionsDialog", Seam<IScaleOptionsDialog>() != nullptr, nullptr},
            {"NewsRefresh", Seam<INewsRefresh>() != nullptr, nullptr},
            {"TradeLineDialogs", Seam<ITradeLineDialogs>() != nullptr, nullptr},
            {"IndicatorOrderDialog", Seam<IIndicatorOrderDialog>() != nullptr, nullptr},
            {"OrderLineDropDialogs", Seam<IOrderLineDropDialogs>() != nullptr, nullptr},
            {"PriceAlertWindows", Seam<IPriceAlertWindows>() != nullptr, nullptr},
            {"ChartPropertiesDialog", Seam<IChartPropertiesDialog>() != nullptr, nullptr},
            {"ChartPrintForm", Seam<IChartPrintForm>() != nullptr, nullptr},
            {"PaneLookDialogs", Seam<IPaneLookDialogs>() != nullptr, nullptr},
            {"LibraryWindows", Seam<ILibraryWindows>() != nullptr, nullptr},
            {"IndicatorScriptEditor", Seam<IIndicatorScriptEditor>() != nullptr, nullptr},
        });
    }
    // Going, the composition takes its connections back.
    EXPECT_EQ(Seam<IAccountsSelectionColours>(), nullptr);
    // The composition's block has ended, so each of these seams must read null again. Only these
    // seams are checked here.
    EXPECT_EQ(Seam<IDataWindow>(), nullptr);
    EXPECT_EQ(Seam<IActivityFile>(), nullptr);
    EXPECT_EQ(Seam<IOrderRequests>(), nullptr);
    EXPECT_EQ(Seam<IOrderRemovalConfirmation>(), nullptr);
    EXPECT_EQ(Seam<ThandlersProvider>(), nullptr);
    EXPECT_EQ(Seam<IToolDefaultsDialogs>(), nullptr);
    EXPECT_EQ(Seam<IObjectPropertiesDialogs>(), nullptr);
    EXPECT_EQ(Seam<IPaneLookDialogs>(), nullptr);
    EXPECT_EQ(Seam<ILibraryWindows>(), nullptr);
    EXPECT_EQ(Seam<IIndicatorScriptEditor>(), nullptr);
    EXPECT_EQ(Seam<IChartPropertiesDialog>(), nullptr);
    EXPECT_EQ(Seam<IChartPrintForm>(), nullptr);
    EXPECT_EQ(Seam<ITradeLineDialogs>(), nullptr);
    EXPECT_EQ(Seam<IPriceAlertWindows>(), nullptr);
    EXPECT_EQ(Seam<IInformationNotices>(), nullptr);
    EXPECT_EQ(Seam<IScriptTradingInfo>(), nullptr);
    EXPECT_EQ(Seam<ISignalChartNotifier>(), nullptr);
    EXPECT_EQ(Seam<IListWindows>(), nullptr);
}

namespace {

// The README's seam table: each interface named in a row's first cell, bound unless its last
// cell says "unbound".
std::map<std::string, bool> ReadmeSeams() {
    // The README is read from the source directory. If it cannot be opened, getline fails at once,
    // the map stays empty, and every seam in the code is reported as having no row.
    std::ifstream readme(std::string(KORVANE_SOURCE_DIR) + "/README.md");
    // For a three-cell row such as "| `IFoo` (x) | y | unbound |", group 1 is "`IFoo` (x)" and
    // group 2 is "unbound". The whole line must match, including the leading "| " and the trailing
    // " |".
    static const std::regex row(R"(^\| (.*?) \| .*? \| (.*?) \|$)");
    // Only backticked names made purely of letters are taken as interface names.
    static const std::regex name("`([A-Za-z]+)`");
    std::map<std::string, bool> seams;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        // The table begins after the line starting with "| seam (header)". That header line is
        // skipped itself.
        if (line.rfind("| seam (header)", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        // An empty line, or any line that does not start with '|', ends the table. Later tables
        // are never read.
        if (line.empty() || line[0] != '|')
            break;
        std::smatch cells;
        // Lines the row pattern does not match are skipped, as are separator rows whose first cell
        // starts with "---".
        if (!std::regex_match(line, cells, row) || cells[1].str().rfind("---", 0) == 0)
            continue;
        const std::string first = cells[1].str();
        // Only names before the first '(' count. For "`IFoo`, `IBar` (see `IBaz`)" that is IFoo
        // and IBar. With no '(' present, find gives npos and substr keeps the whole cell.
        const std::string names = first.substr(0, first.find('('));
        for (std::sregex_iterator it(names.begin(), names.end(), name), end; it != end; ++it)
            seams[(*it)[1]] = cells[2].str() != "unbound";
    }
    return seams;
}

std::string FileText(const std::filesystem::path& path) {
    // The whole file is read into one string by a single insertion of its stream buffer.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Composition, TheReadmeSeamTableAndTheCodeAgree) {
    TTerminalStartup startup;
    TTerminalComposition composition;
    std::map<std::string, bool> code;
    // Builds the code's view of the table, mapping each seam's name from SeamStates to whether it
    // is bound.
    for (const TSeamState& seam : SeamStates())
        code[seam.Name] = seam.Bound;
    const std::map<std::string, bool> readme = ReadmeSeams();
    // Each seam in the code needs a README row with the same bound flag. The loop at 485 checks
    // the other direction, so extra README rows fail too.
    for (const auto& [seam, bound] : code) {
        const auto row = readme.find(seam);
        if (row == readme.end())
            ADD_FAILURE() << seam << " has no row in the README's seam table";
        else
            EXPECT_EQ(row->second, bound)
                << seam
                << (bound ? " is bound: the README says unbound" : " is not bound: the README names where");
    }
    for (const auto& [seam, bound] : readme)
        EXPECT_TRUE(code.count(seam)) << seam << " is in the README's seam table but not in app/SeamTable.cpp";

    // Every seam the sources read is listed, and only the composition step binds one.
    static const std::regex read(R"(Seam<([A-Za-z_]+)>\(\))");
    // The negative lookahead lets BindSeam<X>(nullptr) appear in the sources. Any other BindSeam
    // call under src fails the test.
    static const std::regex bind(R"(BindSeam<([A-Za-z_]+)>\((?!nullptr))");
    // The walk covers every regular file under src, whatever its extension.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(KORVANE_SOURCE_DIR) + "/src")) {
        if (!entry.is_regular_file())
            continue;
        const std::string text = FileText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), read), end; it != end; ++it) {
            if ((*it)[1] != "Interface") {
                EXPECT_TRUE(code.count((*it)[1])) << (*it)[1] << ", read in " << entry.path().string()
                                                  << ", is not listed in app/SeamTable.cpp";
            }
        }
        for (std::sregex_iterator it(text.begin(), text.end(), bind), end; it != end; ++it)
            ADD_FAILURE() << entry.path().string() << " binds " << (*it)[1] << ": bind it in app/Composition.cpp";
    }

    // Start-up names the unbound seams in one line.
    const std::string line = UnboundSeamsLine();
    // The exact text must match, so it names only the single seam that the first test leaves to a
    // later subsystem.
    EXPECT_EQ(line, "Seams not bound: IErrorsLogViewer");
    EXPECT_EQ(line.find("ILiveRateListener"), std::string::npos) << line;
}

// The general properties' default chart type shows the eight chart-type pictures, without texts.
TEST(Composition, GeneralPropertiesShowTheChartTypePictures) {
    TTerminalStartup startup;
    TTerminalComposition composition;
    // A separate options object with a null argument is made, so the dialog reads only the value
    // set on the next line.
    TProgramOptions options(nullptr);
    // Style 6 must select combo index 5, so the styles count from 1 while the entries count from
    // 0.
    options.SetInt("defCandleStyle", 6);
    TCommonParams dialog(options);
    dialog.LoadValues();
    // There must be exactly eight entries, and each must have a picture and no text.
    ASSERT_EQ(dialog.ChartTypeCombo->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(dialog.ChartTypeCombo->itemIcon(i).isNull()) << "entry " << i;
        EXPECT_TRUE(dialog.ChartTypeCombo->itemText(i).isEmpty()) << "entry " << i;
    }
    EXPECT_EQ(dialog.ChartTypeCombo->currentIndex(), 5);
}
