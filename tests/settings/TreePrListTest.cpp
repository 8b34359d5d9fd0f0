/*
 * Exercises the option tree behind TProgramOptions. Its typed getters and setters throw
 * EpropException with fixed texts, and additions refuse duplicates and missing parents. Lookup by
 * name ignores case, options load from XML, and each property keeps an edited copy beside its
 * value. ApplyEdits copies the edits into the values of the node it is called on and of every node
 * below it. The last test checks FindByName against a plain depth-first walk over a randomly grown
 * tree.
 */
#include "platform/TextCase.h"
#include "settings/ProgramOptions.h"
#include "settings/PropException.h"

#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <random>

using namespace korvane;

TEST(TreePrList, TypedAccessErrorsHaveTheirTexts) {
    TProgramOptions o(nullptr);
    TtreePrList& root = o.OptionTree();
    // An error text is the node name, a colon and the refused kind; a wrong kind is refused the
    // same way on reads and on writes.
    EXPECT_EQ(test::ErrorText<EpropException>([&] { root.GetInt("AutoSave"); }),
              "AutoSave: This property is not integer");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { root.SetColor("AutoSave", 1); }),
              "AutoSave: This property is not color");
    // A group node such as "candls" holds no integer, so it fails the same kind check as an option
    // of the wrong type.
    EXPECT_EQ(test::ErrorText<EpropException>([&] { root.GetInt("candls"); }),
              "candls: This property is not integer");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.GetBool("CndlPodval"); }),
              "CndlPodval: This property is not boolean");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.GetFloat("CndlPodval"); }),
              "CndlPodval: This property is not float");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.GetFont("CndlPodval"); }),
              "CndlPodval: This property is not font");
    // A missing name gets its own text rather than a complaint about its kind.
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.GetInt("NoSuchOption"); }),
              "NoSuchOption: This property not found");
    // The Def getters return their fallback instead of throwing, both for a wrong kind (AutoSave
    // is a boolean) and for a missing name.
    EXPECT_EQ(o.GetIntDef("AutoSave", 42), 42);
    EXPECT_EQ(o.GetBoolDef("NoSuchOption", true), true);
    EXPECT_EQ(root.GetColorOrWhite("NoSuchOption"), 0xFFFFFF);
    // Subkinds pass: pen styles and choices as integers, margins as floats.
    EXPECT_EQ(o.GetInt("GridStyle"), 0);
    EXPECT_EQ(o.GetInt("MarginUnit"), 0);
    EXPECT_DOUBLE_EQ(o.GetFloat("rightMargin"), 0.5);
}

TEST(TreePrList, AdditionErrorsHaveTheirTexts) {
    TProgramOptions o(nullptr);
    TtreePrList& root = o.OptionTree();
    // AddTop refuses a name that is already present beneath the node it is called on.
    EXPECT_EQ(test::ErrorText<EpropException>(
                  [&] { root.AddTop("AutoSave", "", {}, std::make_unique<TboolDef>(true)); }),
              "Property with name AutoSave alredy exists !");
    // AddChild looks the parent up by name and throws when it is absent; the text joins the name
    // and the message with no space between them.
    EXPECT_EQ(test::ErrorText<EpropException>(
                  [&] { root.AddChild("NoGroup", "AutoSave", {}, std::make_unique<Tprop>(), ""); }),
              "Parent property NoGroupdas not exists");
}

TEST(TreePrList, FindsNamesWithoutRegardToCase) {
    TProgramOptions o(nullptr);
    TtreePrList* node = o.OptionTree().FindByName("cndlpodval");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Name(), "CndlPodval");
    EXPECT_EQ(o.OptionTree().FindByName("missing"), nullptr);
}

TEST(TreePrList, LoadGoesByNodeNameAndSkipsBadElements) {
    TProgramOptions o(nullptr);
    pugi::xml_document doc;
    doc.load_string(R"(<PropertiesNode_ nodename="">
        <PropertiesNode_Grid nodename="Grid" propertyType="Tprop">
          <PropertiesNode_CndlPodval nodename="CndlPodval" propertyType="TintDef" value="500"/>
          <PropertiesNode_Bad propertyType="TintDef" value="7"/>
          <PropertiesNode_BackColor nodename="BackColor" propertyType="TcolorDef" value="abc"/>
          <PropertiesNode_Unknown nodename="Unknown" propertyType="TintDef" value="7"/>
          <PropertiesNode_AutoSave nodename="AutoSave" propertyType="TboolDef" value="0"/>
        </PropertiesNode_Grid>
      </PropertiesNode_>)");
    // Elements are matched by their nodename attribute. The element without one and the element
    // naming an unknown option are passed over, and loading goes on with the siblings that follow.
    o.OptionTree().LoadFromXML(doc.document_element());
    EXPECT_EQ(o.GetInt("CndlPodval"), 500);
    // The colour text "abc" does not parse, and BackColor is expected to read 0x400000 afterwards.
    EXPECT_EQ(o.GetColor("BackColor"), 0x400000);
    EXPECT_FALSE(o.GetBool("AutoSave"));

    // A root element with no nodename attribute stops the load with an exception.
    doc.load_string(R"(<PropertiesNode_X value="1"/>)");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.OptionTree().LoadFromXML(doc.document_element()); }),
              "Invalid properties XML format");
}

TEST(TreePrList, ApplyEditsReachesTheWholeSubtree) {
    TProgramOptions o(nullptr);
    TtreePrList& root = o.OptionTree();
    // SetEdited changes only the pending edit; GetInt still answers the stored value until
    // ApplyEdits runs.
    dynamic_cast<TintDef*>(root.FindByName("CndlPodval")->Property())->SetEdited(2000);
    dynamic_cast<TcolorDef*>(root.FindByName("crossColor")->Property())->SetEdited(0x123456);
    // Applying at "cross" reaches crossColor below it, but not CndlPodval, which lies outside that
    // subtree.
    root.FindByName("cross")->ApplyEdits();
    EXPECT_EQ(o.GetColor("crossColor"), 0x123456);
    EXPECT_EQ(o.GetInt("CndlPodval"), 1024);
    root.ApplyEdits();
    EXPECT_EQ(o.GetInt("CndlPodval"), 2000);
}

TEST(TreePrList, SetOptionFontLeavesTheEditedFont) {
    TProgramOptions o(nullptr);
    TFontDesc original = o.GetFont("RulesFont");
    TFontDesc changed = original;
    changed.Size = 30;
    // SetOptionFont changes the value but leaves the edited copy at the old font, so a later
    // ApplyEdits puts the original back.
    SetOptionFont(o, "RulesFont", changed);
    EXPECT_EQ(o.GetFont("RulesFont").Size, 30);
    o.OptionTree().FindByName("RulesFont")->ApplyEdits();
    EXPECT_EQ(o.GetFont("RulesFont"), original);

    // Through the tree's SetFont the edit moves together with the value, so Cancel finds nothing
    // to undo and the size stays 30.
    o.OptionTree().SetFont("RulesFont", changed);
    o.OptionTree().FindByName("RulesFont")->Property()->Cancel();
    EXPECT_EQ(o.GetFont("RulesFont").Size, 30);
}

namespace {

// The lookup rule itself: this node, else the first match of the children's subtrees in order.
TtreePrList* FirstByWalk(TtreePrList* node, const std::string& name) {
    // SameText makes the comparison ignore case, which matches what FindByName does.
    if (SameText(node->Name(), name))
        return node;
    for (const auto& child : node->Children())
        if (TtreePrList* found = FirstByWalk(child.get(), name))
            return found;
    return nullptr;
}

} // namespace

// Additions made on inner nodes may repeat a name elsewhere in the tree; a later addition can
// sit earlier in depth-first order than an earlier one.
TEST(TreePrList, RepeatedNamesResolveInDepthFirstOrderFromTheCalledNode) {
    TtreePrList root;
    TtreePrList* a = root.AddTop("A", "", {}, std::make_unique<Tprop>());
    TtreePrList* b = root.AddTop("B", "", {}, std::make_unique<Tprop>());
    TtreePrList* underB = b->AddTop("Same", "", {}, std::make_unique<Tprop>());
    TtreePrList* deepA = a->AddTop("Deep", "", {}, std::make_unique<Tprop>());
    TtreePrList* underA = a->AddTop("same", "", {}, std::make_unique<Tprop>());
    TtreePrList* underDeep = deepA->AddTop("SAME", "", {}, std::make_unique<Tprop>());
    TtreePrList* empty = b->AddTop("", "", {}, std::make_unique<Tprop>());

    // A was added before B, and inside A the node Deep comes before "same". The walk from the root
    // therefore meets Deep's child "SAME" first, even though that node was added last.
    EXPECT_EQ(root.FindByName("same"), underDeep);
    EXPECT_EQ(a->FindByName("Same"), underDeep);
    EXPECT_EQ(b->FindByName("SAME"), underB);
    // A node matches its own name before any of its children is looked at.
    EXPECT_EQ(underA->FindByName("same"), underA);
    // The search never climbs out of the node it starts from.
    EXPECT_EQ(underB->FindByName("Deep"), nullptr);
    // The default-built root has an empty name, so the empty string finds it; from B, the empty
    // name finds B's unnamed child.
    EXPECT_EQ(root.FindByName(""), &root);
    EXPECT_EQ(b->FindByName(""), empty);
    EXPECT_EQ(root.FindByName("\xC3\x84rger"), nullptr);

    // Non-ASCII names fold too; a wider random tree agrees with the walk from every node.
    TtreePrList* umlaut = b->AddTop("\xC3\x84rger", "", {}, std::make_unique<Tprop>());
    EXPECT_EQ(root.FindByName("\xC3\xA4RGER"), umlaut);

    // A fixed seed keeps the random tree the same on every run.
    std::mt19937 random(12);
    const std::vector<std::string> names = {
        "x", "X", "y", "Y", "z", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"};
    std::vector<TtreePrList*> nodes = {&root, a, b, underB, deepA, underDeep, underA, empty, umlaut};
    // Makes 300 tries, each adding one of 42 names (seven bases times the digits 0 to 5) below a
    // randomly chosen existing node, so names repeat across branches.
    for (int i = 0; i < 300; ++i) {
        TtreePrList* on = nodes[random() % nodes.size()];
        const std::string name = names[random() % names.size()] + std::to_string(random() % 6);
        if (FirstByWalk(on, name))
            continue; // a name taken below that node is refused
        nodes.push_back(on->AddTop(name, "", {}, std::make_unique<Tprop>()));
    }
    // Every node is then compared with the reference walk for all 42 names.
    for (TtreePrList* from : nodes)
        for (const auto& base : names)
            for (int n = 0; n < 6; ++n)
                ASSERT_EQ(from->FindByName(base + std::to_string(n)),
                          FirstByWalk(from, base + std::to_string(n)))
                    << from->Name() << " " << base << n;
}
