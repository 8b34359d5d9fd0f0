// Layers: the fixed list, lookups, clarity blending, the tree and the saved layer state.
#include "chart/Layers.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace korvane;

namespace {

std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const ElayerError& e) {
        return e.what();
    }
    return "no error";
}

// The node the desktop migration writes: every layer shown at full clarity.
void WriteMigratedLayers(pugi::xml_node objects, const TLayerSet& names) {
    objects.append_attribute("hasLayers") = 1;
    pugi::xml_node layers = objects.append_child("layers");
    for (int i = 0; i < names.Count(); ++i) {
        pugi::xml_node copy = layers.append_child(names.Items(i).Name().c_str());
        copy.append_attribute("name") = names.Items(i).Name().c_str();
        copy.append_attribute("visible") = 1;
        copy.append_attribute("Clarity") = 255;
    }
}

class RecordingTree : public ITreeBrowserView {
public:
    class Node : public TTreeNode {
    public:
        explicit Node(TTreeBrowserObject* data) : data_(data) {}
        void SetImages(int32_t image, int32_t overlay, int32_t selected, int32_t) override {
            Image = image;
            Overlay = overlay;
            Selected = selected;
        }
        TTreeBrowserObject* Data() const override { return data_; }
        int32_t Image = 0, Overlay = 0, Selected = 0;

    private:
        TTreeBrowserObject* data_;
    };
    TTreeNode* AddChildNode(TTreeNode*, const std::string& text, TTreeBrowserObject* data) override {
        texts.push_back(text);
        nodes.push_back(std::make_unique<Node>(data));
        return nodes.back().get();
    }
    std::vector<std::string> texts;
    std::vector<std::unique_ptr<Node>> nodes;
};

} // namespace

TEST(Layers, TheFixedListInPaintingOrder) {
    TLayerSet set;
    ASSERT_EQ(set.Count(), 28);
    struct Case {
        int index;
        const char* name;
        int id;
        const char* caption;
    } cases[] = {{0, "Default", 0, "Default Layer"},
                 {3, "TrendLines", 402, "Trend Lines"},
                 {14, "AndrewsPitchfork", 413, "Andrew's Pitchfork"},
                 {22, "OpenPositions", 421, "Positions"},
                 {24, "Indicators", 425, "Indicators"},
                 {26, "IndicatorLabels", 423, "Indicator Labels"},
                 {27, "TradingSystemLabels", 424, "Trading System Labels"}};
    for (const Case& c : cases) {
        const Tlayer& layer = set.Items(c.index);
        EXPECT_EQ(layer.Name(), c.name);
        EXPECT_EQ(layer.Id(), c.id);
        EXPECT_EQ(layer.Caption(), c.caption);
        EXPECT_EQ(layer.Set(), &set);
        EXPECT_TRUE(layer.IsVisible());
        EXPECT_EQ(layer.Clarity, 255);
    }
    EXPECT_EQ(set.FirstLayer(), &set.Items(0));
}

TEST(Layers, LookupsIgnoreCaseAndBlanksAndNameTheirFailures) {
    TLayerSet set;
    EXPECT_EQ(set.FindLayer(" trendlines "), &set.Items(3));
    EXPECT_EQ(set.FindLayer("Trend Lines"), nullptr);
    EXPECT_EQ(Message([&] { set.GetLayer("X"); }), "Layer X not found");
    EXPECT_EQ(Message([&] { set.AddLayer(std::make_unique<Tlayer>("TrendLines", 9, "c")); }),
              "Layer TrendLines alredy exists");
    set.AddLayer(std::make_unique<Tlayer>("Extra", 500, "Extra layer"));
    EXPECT_EQ(set.GetLayer("EXTRA").Id(), 500);
}

TEST(Layers, ClarityBlendsTowardTheChartBackground) {
    ChartObjectColors[ChartColorSlot::BackColor] = 0xFFFFFF;
    Tlayer layer("Symbols", 401, "Symbols");
    const struct {
        uint8_t clarity;
        TColor color, blended;
    } cases[] = {{128, 0x000000, 0x7F7F7F},
                 {255, 0x123456, 0x123456},
                 {0, 0x123456, 0xFFFFFF},
                 {51, 0x0000FF, 0xCCCCFF}};
    for (const auto& c : cases) {
        layer.Clarity = c.clarity;
        EXPECT_EQ(layer.BlendColor(c.color), c.blended) << int(c.clarity);
    }
    ChartObjectColors[ChartColorSlot::BackColor] = 0x000000;
    layer.Clarity = 128;
    EXPECT_EQ(layer.BlendColor(0xFFFFFF), 0x808080);
}

TEST(Layers, VisibilityShowsOnTheTreeAndChangesReachTheHandler) {
    std::vector<std::string> changed;
    TLayerSet set([&](Tlayer& layer) { changed.push_back(layer.Name()); });
    Tlayer& comments = set.GetLayer("Comments");
    comments.SetVisible(false);
    EXPECT_FALSE(comments.IsVisible());
    EXPECT_EQ(comments.ImageIndex(), Tlayer::HiddenImage);
    comments.SetSelectable(false);
    EXPECT_FALSE(comments.IsSelectable());
    EXPECT_FALSE(comments.IsVisible()) << "separate flags";

    RecordingTree tree;
    set.AddToTree(tree, nullptr);
    ASSERT_EQ(tree.texts.size(), 27u) << "every layer but Default";
    EXPECT_EQ(tree.texts.front(), "Comments");
    EXPECT_EQ(tree.nodes.front()->Image, Tlayer::HiddenImage);
    EXPECT_EQ(tree.nodes.front()->Overlay, -1);
    EXPECT_EQ(tree.nodes[1]->Selected, Tlayer::ShownImage);

    comments.DoChange(tree, tree.nodes.front().get());
    set.GetLayer("GannFans").DoClick(tree);
    EXPECT_EQ(changed, (std::vector<std::string>{"Comments", "GannFans"}));
}

TEST(Layers, MigratedDesktopLayersLoadAllShown) {
    TLayerSet set;
    for (int i = 0; i < set.Count(); ++i) {
        set.Items(i).SetVisible(false);
        set.Items(i).Clarity = 10;
    }
    pugi::xml_document doc;
    pugi::xml_node objects = doc.append_child("UserObjects");
    WriteMigratedLayers(objects, TLayerSet());
    set.LoadFromXML(objects);
    for (int i = 1; i < set.Count(); ++i) {
        EXPECT_TRUE(set.Items(i).IsVisible()) << i;
        EXPECT_EQ(set.Items(i).Clarity, 255) << i;
    }
    EXPECT_FALSE(set.Items(0).IsVisible()) << "Default is never loaded";
}

TEST(Layers, SavedStatesRoundTrip) {
    TLayerSet set;
    set.GetLayer("PendingOrders").SetVisible(false);
    set.GetLayer("GannGrids").Clarity = 77;
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("Window");
    set.SaveToXML(node);
    EXPECT_STREQ(node.attribute("hasLayers").value(), "1");
    pugi::xml_node first = node.child("layers").first_child();
    EXPECT_STREQ(first.name(), "Default");
    EXPECT_STREQ(node.child("layers").child("PendingOrders").attribute("visible").value(), "0");

    TLayerSet loaded;
    loaded.LoadFromXML(node);
    for (int i = 0; i < set.Count(); ++i) {
        EXPECT_EQ(loaded.Items(i).IsVisible(), set.Items(i).IsVisible()) << i;
        EXPECT_EQ(loaded.Items(i).Clarity, set.Items(i).Clarity) << i;
    }
}

TEST(Layers, BadElementsAreSkippedOneByOne) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<Objects hasLayers="1"><layers>
        <Default name="Default" visible="0" Clarity="5"/>
        <Nope name="Nope" visible="0" Clarity="5"/>
        <Symbols name="Symbols" visible="0" Clarity="12"/>
        <GannLines name="GannLines" visible="0" Clarity="300"/>
        <GannFans name="GannFans" visible="zero" Clarity="9"/>
        <Comments visible="0" Clarity="9"/>
        <TrendLines name="trendlines" visible="0" Clarity="1"/>
    </layers></Objects>)"));
    TLayerSet set;
    set.LoadFromXML(doc.child("Objects"));
    EXPECT_TRUE(set.GetLayer("Default").IsVisible());
    EXPECT_EQ(set.GetLayer("Default").Clarity, 255);
    EXPECT_FALSE(set.GetLayer("Symbols").IsVisible()) << "applied after an unknown name";
    EXPECT_EQ(set.GetLayer("Symbols").Clarity, 12);
    EXPECT_TRUE(set.GetLayer("GannLines").IsVisible()) << "a bad clarity costs the whole element";
    EXPECT_TRUE(set.GetLayer("GannFans").IsVisible());
    EXPECT_TRUE(set.GetLayer("Comments").IsVisible());
    EXPECT_FALSE(set.GetLayer("TrendLines").IsVisible());

    doc.child("Objects").remove_attribute("hasLayers");
    TLayerSet untouched;
    untouched.LoadFromXML(doc.child("Objects"));
    EXPECT_TRUE(untouched.GetLayer("Symbols").IsVisible());
}
