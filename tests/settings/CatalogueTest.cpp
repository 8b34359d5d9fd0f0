/*
 * Checks the catalogue that TProgramOptions builds: its node count, which groups a tree view is
 * given, which handler a click or double-click runs, the defaults of each kind of option, group
 * tags, term ids, captions and paths, and how fonts and captions pick up substitutions and
 * dictionary terms. A recording view stands in for the tree control and keeps each added node with
 * its depth, so every recorded name is prefixed with one dot per level. A recording handler
 * provider keeps the last handler name with the node it was given. Options are built with a null
 * provider except where clicks are tested.
 */
#include "core/Dictionary.h"
#include "core/FontSubstituting.h"
#include "settings/ProgramOptions.h"
#include "settings/PropException.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvane;

namespace {

// Counts every descendant below the node but not the node itself. For example, a root with two
// children that each hold one child gives 4.
int CountNodes(const TtreePrList& node) {
    int n = 0;
    for (const auto& child : node.Children())
        n += 1 + CountNodes(*child);
    return n;
}

// Records what the options tree view receives.
struct TRecordingView : ITreeBrowserView {
    // A view node that remembers the option object it shows and its depth below the top level.
    struct Node : TTreeNode {
        TTreeBrowserObject* data;
        int depth;
        // Images are ignored because the tests compare only names.
        void SetImages(int32_t, int32_t, int32_t, int32_t) override {}
        TTreeBrowserObject* Data() const override { return data; }
    };
    // Owns every node handed back. The returned pointers stay valid as the vector grows because
    // each node has its own allocation.
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<std::string> names;
    TTreeNode* AddChildNode(TTreeNode* parent, const std::string&, TTreeBrowserObject* data) override {
        auto node = std::make_unique<Node>();
        node->data = data;
        // The cast requires the parent to be a node this view returned. Top-level nodes get depth
        // 0, so AndrewsPitchFork two levels down is recorded as "..AndrewsPitchFork".
        node->depth = parent ? static_cast<Node*>(parent)->depth + 1 : 0;
        std::string name;
        data->GetName(name);
        names.push_back(std::string(node->depth, '.') + name);
        nodes.push_back(std::move(node));
        return nodes.back().get();
    }
};

// Remembers which handler ran for which node.
class TRecordingHandlers : public ThandlersProvider {
public:
    // Holds "Handler:name" for the latest call; the name is empty when the node passed is null.
    std::string last;
// Each use defines one override that records its own name and the selected node's name. The macro
// is undefined after the list.
#define KV_HANDLER(op)                                                                                       \
    void op(TTreeBrowserObject* selected) override {                                                         \
        std::string name;                                                                                    \
        if (selected)                                                                                        \
            selected->GetName(name);                                                                         \
        last = std::string(#op) + ":" + name;                                                                \
    }
    KV_HANDLER(EditServer)
    KV_HANDLER(DoNothing)
    KV_HANDLER(EditTextOption)
    KV_HANDLER(IntegerOptionClicked)
    KV_HANDLER(FrameSetEvent)
    KV_HANDLER(EmptyHandler)
    KV_HANDLER(RebuildNavigator)
    KV_HANDLER(EditCandleDefaults)
    KV_HANDLER(EditPointFigureDefaults)
    KV_HANDLER(EditRenkoDefaults)
    KV_HANDLER(EditTrendLineDefaults)
    KV_HANDLER(EditHorLineDefaults)
    KV_HANDLER(EditVerLineDefaults)
    KV_HANDLER(EditGannLineDefaults)
    KV_HANDLER(EditGannFanDefaults)
    KV_HANDLER(EditGannGridDefaults)
    KV_HANDLER(EditVerFibonacciDefaults)
    KV_HANDLER(EditHorFibonacciDefaults)
    KV_HANDLER(EditAngledFibonacciDefaults)
    KV_HANDLER(EditFibonacciArcDefaults)
    KV_HANDLER(EditFibonacciFanDefaults)
    KV_HANDLER(EditPitchforkDefaults)
    KV_HANDLER(EditRegressionLineDefaults)
    KV_HANDLER(EditStdDevChannelDefaults)
    KV_HANDLER(EditStdErrChannelDefaults)
    KV_HANDLER(EditRaffChannelDefaults)
    KV_HANDLER(EditEquidistantChannelDefaults)
    KV_HANDLER(EditPositionLineDefaults)
    KV_HANDLER(EditSummaryPositionDefaults)
    KV_HANDLER(EditPAMPositionDefaults)
    KV_HANDLER(EditAlertLineDefaults)
    KV_HANDLER(EditOrderLineDefaults)
    KV_HANDLER(EditIndicatorOrderDefaults)
    KV_HANDLER(EditDealingRatesTable)
    KV_HANDLER(EditGridWindowDefaults)
    KV_HANDLER(EditChartDefaults)
    KV_HANDLER(EditPageSetup)
    KV_HANDLER(EditIndicatorLineDefaults)
    KV_HANDLER(EditSymbolDefaults)
    KV_HANDLER(EditCommentDefaults)
    KV_HANDLER(EditGeneralOptions)
    KV_HANDLER(EditCrosshairOptions)
#undef KV_HANDLER
    void IndicatorMouseDown(TTreeBrowserObject*, int, int, int) override {}
};

} // namespace

TEST(Catalogue, HoldsEveryFixedAndGeneratedOption) {
    // Built without a handler provider, which is enough for counting: 706 + 30 + 348 = 1084 nodes.
    TProgramOptions options(nullptr);
    // 706 fixed nodes, 30 row colours and four options for each of the 87 grid columns.
    EXPECT_EQ(CountNodes(options.OptionTree()), 706 + 30 + 4 * 87);
}

TEST(Catalogue, TreeViewShowsOnlyTheMarkedGroups) {
    TProgramOptions options(nullptr);
    TRecordingView view;
    // The top-level call returns nullptr here. 52 names are shown, the first five fix the order
    // and print comes last, while names such as Charts and CndlPodval appear at none of the depths
    // checked.
    EXPECT_EQ(options.OptionTree().AddToTree(view, nullptr), nullptr);
    const std::vector<std::string>& shown = view.names;
    EXPECT_EQ(shown.size(), 52u);
    for (const char* absent : {"Charts", "BSwnd", "ScriptEditor", "MRUFiles", "CndlPodval", ".CndlPodval"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), absent), 0) << absent;
    const std::vector<std::string> head = {"GeneralProps", ".CommonProps", ".cross", "ChartingProps",
                                           ".candls"};
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5), head);
    EXPECT_NE(std::count(shown.begin(), shown.end(), "..AndrewsPitchFork"), 0);
    EXPECT_EQ(shown.back(), "print");
}

TEST(Catalogue, ClickingAGroupRunsItsHandlerWithTheNode) {
    TRecordingHandlers handlers;
    // Declared before the options, so the provider is destroyed after them.
    TProgramOptions options(&handlers);
    TRecordingView view;
    // The view is filled first. Then a click and a double-click each reach the provider with the
    // clicked node itself.
    options.OptionTree().AddToTree(view, nullptr);
    options.OptionTree().FindByName("oStop")->DoClick(view);
    EXPECT_EQ(handlers.last, "EditOrderLineDefaults:oStop");
    options.OptionTree().FindByName("OpenPositionW")->DoDblClick(view);
    EXPECT_EQ(handlers.last, "EditGridWindowDefaults:OpenPositionW");
    // CndlPodval is absent from the view, yet it is still found by name, and clicking it runs the
    // integer handler.
    options.OptionTree().FindByName("CndlPodval")->DoClick(view);
    EXPECT_EQ(handlers.last, "IntegerOptionClicked:CndlPodval");
}

// One table per value kind, each looked up by option name. The group GeneralProps answers GetInt
// with 1024, the same as its child CndlPodval.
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
    // Column options such as OpenPositionTime_Visible are read through GetBool just like plain
    // switches.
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
    // Colours compare as TColor numbers, and clWindow is a named system colour, so some defaults
    // are not literal values.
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
    // EXPECT_DOUBLE_EQ allows a few units of rounding, so 61.8 and 38.2 match their stored
    // doubles.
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

    // A font default carries size, bold and colour as well as a face name.
    const TFontDesc& loading = o.GetFont("ChartLoadingFont");
    EXPECT_EQ(loading.Size, 18);
    EXPECT_TRUE(loading.Bold);
    EXPECT_EQ(loading.Color, 0xFFFFFF);
    EXPECT_EQ(o.GetFont("Comments_Font").Size, 12);
    EXPECT_EQ(o.GetFont("Comments_Font").Color, 0x008000);
    EXPECT_EQ(o.GetFont("minLFont").Color, 0xFFFFFF);
}

// Tag holds a single letter for some groups and a frame class name for DRWL. Captions keep
// trailing spaces, as in "Charting ", and GetPath joins names from the top level with dots.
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

// Substitutions are loaded before the options are constructed, and the faces read back are the
// substituted ones.
TEST(Catalogue, CommercialFacesBecomeFreeFontsThroughTheSubstitution) {
    LoadFontSubstitutions("ENU");
    TProgramOptions o(nullptr);
    EXPECT_EQ(o.GetFont("sprFont").Name, "Liberation Sans");
    EXPECT_EQ(o.GetFont("Comments_Font").Name, "Liberation Serif");
    EXPECT_EQ(o.GetFont("ScriptEditorFont").Name, "Liberation Mono");
    EXPECT_EQ(o.GetFont("RulesFont").Name, "DejaVu Sans");
    EXPECT_EQ(o.GetFont("ChartLoadingFont").Name, "DejaVu Sans Condensed");
}

// Terms are added before construction. CndlPodval finds its caption by its full path, GeneralProps
// has none and keeps "General", and IndLineColorText takes the term keyed indLineColor while
// IndLineWidthText keeps "Line Width".
TEST(Catalogue, CaptionsComeFromTheDictionaryByPathThenById) {
    Dictionary().AddTerm(90001, "GeneralProps.CndlPodval", "History length");
    Dictionary().AddTerm(90002, "indLineColor", "Linienfarbe");
    TProgramOptions o(nullptr);
    EXPECT_EQ(o.OptionTree().FindByName("CndlPodval")->Caption(), "History length");
    EXPECT_EQ(o.OptionTree().FindByName("GeneralProps")->Caption(), "General");
    EXPECT_EQ(o.IndLineColorText, "Linienfarbe");
    EXPECT_EQ(o.IndLineWidthText, "Line Width");

    // A term with id 20040 under an unrelated key gives GeneralProps the new caption after
    // Relocalize, so that group is matched by id when its path finds nothing. ChartingProps has no
    // such term and keeps "Charting ".
    Dictionary().AddTerm(20040, "Anything", "Allgemein");
    o.OptionTree().Relocalize();
    EXPECT_EQ(o.OptionTree().FindByName("GeneralProps")->Caption(), "Allgemein");
    EXPECT_EQ(o.OptionTree().FindByName("ChartingProps")->Caption(), "Charting ");
}
