#include "settings/ProgramOptions.h"
#include "settings/PropException.h"

#include "support/ErrorText.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(TreePrList, TypedAccessErrorsHaveTheirTexts) {
    TProgramOptions o(nullptr);
    TtreePrList& root = o.OptionTree();
    EXPECT_EQ(test::ErrorText<EpropException>([&] { root.GetInt("AutoSave"); }),
              "AutoSave: This property is not integer");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { root.SetColor("AutoSave", 1); }),
              "AutoSave: This property is not color");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { root.GetInt("candls"); }),
              "candls: This property is not integer");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.GetBool("CndlPodval"); }),
              "CndlPodval: This property is not boolean");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.GetFloat("CndlPodval"); }),
              "CndlPodval: This property is not float");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.GetFont("CndlPodval"); }),
              "CndlPodval: This property is not font");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.GetInt("NoSuchOption"); }),
              "NoSuchOption: This property not found");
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
    EXPECT_EQ(test::ErrorText<EpropException>(
                  [&] { root.AddTop("AutoSave", "", {}, std::make_unique<TboolDef>(true)); }),
              "Property with name AutoSave alredy exists !");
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
    o.OptionTree().LoadFromXML(doc.document_element());
    EXPECT_EQ(o.GetInt("CndlPodval"), 500);
    EXPECT_EQ(o.GetColor("BackColor"), 0x400000);
    EXPECT_FALSE(o.GetBool("AutoSave"));

    doc.load_string(R"(<PropertiesNode_X value="1"/>)");
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.OptionTree().LoadFromXML(doc.document_element()); }),
              "Invalid properties XML format");
}

TEST(TreePrList, ApplyEditsReachesTheWholeSubtree) {
    TProgramOptions o(nullptr);
    TtreePrList& root = o.OptionTree();
    dynamic_cast<TintDef*>(root.FindByName("CndlPodval")->Property())->SetEdited(2000);
    dynamic_cast<TcolorDef*>(root.FindByName("crossColor")->Property())->SetEdited(0x123456);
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
    SetOptionFont(o, "RulesFont", changed);
    EXPECT_EQ(o.GetFont("RulesFont").Size, 30);
    o.OptionTree().FindByName("RulesFont")->ApplyEdits();
    EXPECT_EQ(o.GetFont("RulesFont"), original);

    o.OptionTree().SetFont("RulesFont", changed);
    o.OptionTree().FindByName("RulesFont")->Property()->Cancel();
    EXPECT_EQ(o.GetFont("RulesFont").Size, 30);
}
