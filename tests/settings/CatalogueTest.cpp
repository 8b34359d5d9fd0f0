#include "settings/ProgramOptions.h"
#include "settings/PropException.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvane;

namespace {

int CountNodes(const TtreePrList& node) {
    int n = 0;
    for (const auto& child : node.Children())
        n += 1 + CountNodes(*child);
    return n;
}

// Names of the nodes the options tree view shows, in tree order.
void ShownGroups(const TtreePrList& node, std::vector<std::string>& out) {
    for (const auto& child : node.Children()) {
        if (child->Property() && !child->Property()->Visible)
            continue;
        out.push_back(child->Name());
        ShownGroups(*child, out);
    }
}

} // namespace

TEST(Catalogue, HoldsEveryFixedAndGeneratedOption) {
    TProgramOptions options(nullptr);
    // 706 fixed nodes, 30 row colours and four options for each of the 87 grid columns.
    EXPECT_EQ(CountNodes(options.OptionTree()), 706 + 30 + 4 * 87);
}

TEST(Catalogue, TreeViewShowsOnlyTheMarkedGroups) {
    TProgramOptions options(nullptr);
    std::vector<std::string> shown;
    ShownGroups(options.OptionTree(), shown);
    EXPECT_EQ(shown.size(), 52u);
    for (const char* absent : {"Charts", "BSwnd", "ScriptEditor", "MRUFiles", "CndlPodval"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), absent), 0) << absent;
    EXPECT_EQ(shown.front(), "GeneralProps");
    EXPECT_EQ(shown.back(), "print");
}

TEST(Catalogue, DefaultsOfEachKind) {
    TProgramOptions o(nullptr);
    struct IntCase {
        const char* name;
        int value;
    };
    for (auto [name, value] : {IntCase{"GetMsgRefreshRate", 3},
                               {"CndlPodval", 1024},
                               {"AutoReconnectTimer", 10},
                               {"HrulesSize", 15},
                               {"VrulesSize", 30},
                               {"Symbols_Size", 1},
                               {"GeneralProps", 1024},
                               {"labelShadowClarity", 77},
                               {"marketClarity", 204},
                               {"gannGridRun", 3},
                               {"fibVerticalChecked12", 1},
                               {"fibVerticalChecked13", 0},
                               {"fibArcChecked2", 1},
                               {"fibArcChecked3", 0},
                               {"fibArcShowPercent", 1},
                               {"EntrOrderLineWidth", 1},
                               {"BSwndDLproc", 120},
                               {"MRUChartsMaxCount", 4},
                               {"defInterval", 30},
                               {"SummaryByAccountCur1_HAlign", 2},
                               {"AccountInformationOwn_ColPosition", 1},
                               {"DealingRatesLongPipValue_ColWidth", 0}})
        EXPECT_EQ(o.GetInt(name), value) << name;
    struct BoolCase {
        const char* name;
        bool value;
    };
    for (auto [name, value] : {BoolCase{"LockSSLUsing", false},
                               {"EnableLogging", false},
                               {"OrderConfirmations", true},
                               {"EnableSplitDetailedLogs", true},
                               {"cross", true},
                               {"TrendLineExtendEnd", false},
                               {"fibHorizontalExtPercent", true},
                               {"ScriptEditorIdentifierBold", true},
                               {"ScriptEditorStringBold", false},
                               {"DRWL_DrawCells", true},
                               {"OpenPositionTime_Visible", true}})
        EXPECT_EQ(o.GetBool(name), value) << name;
    struct ColorCase {
        const char* name;
        TColor value;
    };
    for (auto [name, value] : {ColorCase{"ES_BkColor", 0x99FFFF},
                               {"OpenPositionTypeListColor1_BkColor", 0xFFFFFF},
                               {"sprOddColorModel_BkColor", 0xFFFFFF},
                               {"drlFillDownColorModel_BkColor", 0x9B9BFF},
                               {"BackColor", 0x400000},
                               {"ChartLoadingColor", 0xC06000},
                               {"OrderColor", 0x4080FF},
                               {"oFailedEntry_TxtBkClr", 0x0000FF},
                               {"Position", 0x008000},
                               {"sizeLabels", 0x00FFFF},
                               {"maxLLineClr", 0xFFFF00},
                               {"ScriptEditorCommentBackground", clWindow},
                               {"ScriptEditorFutureIdentifierBackground", 0x0000FF},
                               {"ScriptEditorFutureIdentifierForeground", clWindow},
                               {"ScriptEditorInputVarForeground", 0x808000},
                               {"pammyLBdownBColor", 0x0000FF}})
        EXPECT_EQ(o.GetColor(name), value) << name;
    struct FloatCase {
        const char* name;
        double value;
    };
    for (auto [name, value] : {FloatCase{"fibVerticalPercent4", 61.8},
                               {"fibArcPercent0", 38.2},
                               {"apfPercent12", 200},
                               {"fibFanPercent3", 0},
                               {"topMargin", 0.5},
                               {"leftMargin", 1},
                               {"stdErrChannelsUnits", 1}})
        EXPECT_DOUBLE_EQ(o.GetFloat(name), value) << name;

    const TFontDesc& loading = o.GetFont("ChartLoadingFont");
    EXPECT_EQ(loading.Size, 18);
    EXPECT_TRUE(loading.Bold);
    EXPECT_EQ(loading.Color, 0xFFFFFF);
    EXPECT_EQ(o.GetFont("Comments_Font").Size, 12);
    EXPECT_EQ(o.GetFont("Comments_Font").Color, 0x008000);
    EXPECT_EQ(o.GetFont("minLFont").Color, 0xFFFFFF);
}

TEST(Catalogue, GroupsCarryTheirTagsTermsAndCaptions) {
    TProgramOptions o(nullptr);
    TtreePrList& root = o.OptionTree();
    EXPECT_EQ(root.FindByName("oPricechanged")->Property()->Tag, "T");
    EXPECT_EQ(root.FindByName("oIndicators")->Property()->Tag, "M");
    EXPECT_EQ(root.FindByName("DRWL")->Property()->Tag, "TDealingRatesLongFrame");
    EXPECT_EQ(root.FindByName("AndrewsPitchFork")->TermId(), 2026098);
    EXPECT_EQ(root.FindByName("ChartingProps")->Caption(), "Charting ");
    EXPECT_EQ(root.FindByName("ES_BkColor")->Parent()->Name(), "OrdersH_TypeColors");
    EXPECT_EQ(root.FindByName("ES_BkColor")->Caption(), "ES order color");
    EXPECT_EQ(root.FindByName("CndlPodval")->GetPath(), "GeneralProps.CndlPodval");
    EXPECT_STREQ(root.FindByName("topMargin")->Property()->ClassName(), "TmarginDef");
}
