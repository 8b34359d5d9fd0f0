#include "settings/ui/HandlersOwner.h"
#include "settings/OptionEditors.h"
#include "settings/OptionsWindows.h"
#include "settings/ProgramOptions.h"
#include "settings/ToolDefaultsDialogs.h"
#include "settings/TreePrList.h"
#include "support/ScopedSeam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvane;

namespace {

// Stands in for the editors of later subsystems: records what was opened and answers `answer`.
struct RecordingEditors : IOptionEditors, IToolDefaultsDialogs {
    // The value every recorded dialog returns; the handlers here treat 2 as a cancel and 1 as
    // acceptance.
    int answer = 2;
    std::vector<std::string> opened;
    std::vector<std::string> notified;
    // Records the dialog's description and returns the shared answer.
    int Open(const std::string& what) {
        opened.push_back(what);
        return answer;
    }
    int ShowServerEditor(TTreeBrowserObject*) override { return Open("server"); }
    void SaveServerList() override { opened.push_back("save servers"); }
    int ShowChartTypeDefaults(const std::string& c) override { return Open("chart type " + c); }
    int ShowToolDefaults(const TToolDefaults& t) override {
        return Open(t.Dialog + " " + t.ClassName + (t.Detail.empty() ? "" : " " + t.Detail));
    }
    int ShowDealingRatesTable() override { return Open("dealing rates"); }
    int ShowGridDefaults(const TGridDefaults& g) override {
        return Open("grid " + g.FrameClass + " " + g.RowTypeList);
    }
    int ShowChartDefaults(TChartsPropertyHolder&) override { return Open("chart defaults"); }
    int ShowPageSetup() override { return Open("page setup"); }
    int ShowCrosshair() override { return Open("crosshair"); }
    void ShowIndicatorMenu(TTreeBrowserObject*, int, int) override { opened.push_back("indicator menu"); }
    void RebuildNavigator() override { opened.push_back("rebuild navigator"); }
    void RefreshAll() override { notified.push_back("refresh"); }
};

struct RecordingWindows : IOptionsWindows {
    std::vector<std::string> applied;
    std::vector<std::string> notified;
    void NotifyDefaultsChanged(const std::string& c, const std::string&) override { notified.push_back(c); }
    void ReloadChartOptions() override {}
    void ApplyOptionsToWindows(int kind, const std::string& c) override {
        applied.push_back(std::to_string(kind) + ":" + c);
    }
};

// Members are built in declaration order. The recorders come first, then the owner that holds
// them, then the seam that routes tool-default dialogs to the same recorder, and last the options
// built with that owner.
struct Handlers : ::testing::Test {
    RecordingEditors editors;
    RecordingWindows windows;
    ThandlersOwner owner{&editors, &windows};
    test::ScopedSeam<IToolDefaultsDialogs> toolDialogs{&editors};
    TProgramOptions options{&owner};
    int generalDialogs = 0;

    void SetUp() override {
        // Replaces the General properties dialog with a counter that answers like the other
        // recorders.
        owner.GeneralOptionsDialog = [this] {
            ++generalDialogs;
            return editors.answer;
        };
    }
    void Click(const char* node) {
        TtreePrList* n = options.OptionTree().FindByName(node);
        // ASSERT returns only from Click, so the calling test carries on after it reports a
        // missing node.
        ASSERT_NE(n, nullptr) << node;
        // A handler receives its own node.
        n->Handler()(n);
    }
};

} // namespace

TEST_F(Handlers, GroupsOpenTheirEditorsWithTheirKinds) {
    struct Case {
        const char* node;
        const char* opened;
    };
    const Case cases[] = {
        {"oStop", "ShowOrdParams Torder S"},
        {"oIndicators", "ShowOrdParams TGrIndicatorOrder"},
        {"OpenPositionW", "grid TOpenPositionsFrame OpenPositionTypeList"},
        {"CRTparams", "chart defaults"},
    };
    for (const Case& c : cases) {
        editors.opened.clear();
        Click(c.node);
        ASSERT_EQ(editors.opened.size(), 1u) << c.node;
        EXPECT_EQ(editors.opened[0], c.opened);
    }
    // Cancelled: nothing is told.
    EXPECT_TRUE(windows.notified.empty());
    EXPECT_TRUE(windows.applied.empty());

    // With acceptance, the open positions grid applies kind 1 to its frame class and the stop
    // order notifies its class Torder. CommonProps applies kind 0 with no class.
    editors.answer = 1;
    Click("OpenPositionW");
    Click("oStop");
    Click("CommonProps");
    EXPECT_EQ(generalDialogs, 1);
    EXPECT_EQ(windows.applied, (std::vector<std::string>{"1:TOpenPositionsFrame", "0:"}));
    EXPECT_EQ(windows.notified, (std::vector<std::string>{"Torder"}));
}

TEST_F(Handlers, GroupsAndNumbersOpenNothing) {
    Click("GeneralProps");
    Click("CndlPodval");
    EXPECT_TRUE(editors.opened.empty());
    EXPECT_EQ(generalDialogs, 0);
}

TEST_F(Handlers, EveryNodeOfTheTreeRunsItsHandler) {
    int nodes = 0;
    std::function<void(TtreePrList&)> visit = [&](TtreePrList& n) {
        ++nodes;
        n.Handler()(&n);
        for (const auto& child : n.Children())
            visit(*child);
    };
    visit(options.OptionTree());
    // More than 500 nodes run with the answer still 2, and the General properties dialog is
    // reached through a single node.
    EXPECT_GT(nodes, 500);
    EXPECT_EQ(generalDialogs, 1);
    for (const char* expected : {"chart type TGRcandle", "ShowHorLineParams TOrtLine horizontal",
                                 "ShowFibonachiParams THorizontalFibonachi B", "crosshair", "page setup",
                                 "dealing rates", "grid TDealingRatesLongFrame CurrencyRefRateTypeList"})
        EXPECT_NE(std::find(editors.opened.begin(), editors.opened.end(), expected), editors.opened.end())
            << expected;
}
