/*
 * Copies the program options into a registry key and reads some of them back, checking how each
 * value is named and encoded. Colours and integers become integers and floats become strings. A
 * font splits into several values, such as "_name", "_size" and "_fsBold".
 */
#include "platform/Registry.h"
#include "settings/ProgramOptions.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(RegistryCopy, EveryOptionBecomesAValueNamedAfterItsNode) {
    TProgramOptions o(nullptr);
    o.SetColor("BackColor", clWindow);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(std::string(KorvaneRegistryRoot) + "\\GraphOptions", true));
    o.SaveToRegistry(reg);
    EXPECT_EQ(reg.ReadInteger("BackColor"), clWindow);
    EXPECT_EQ(reg.ReadInteger("AutoSave"), 1);
    EXPECT_EQ(reg.ReadInteger("CndlPodval"), 1024);
    EXPECT_EQ(reg.ReadInteger("crossColorBorder"), 0xFF0000);
    EXPECT_EQ(reg.ReadString("fibVerticalPercent4"), "61.8");
    EXPECT_EQ(reg.ReadString("RulesFont_name"), o.GetFont("RulesFont").Name);
    EXPECT_EQ(reg.ReadInteger("RulesFont_size"), 7);
    EXPECT_EQ(reg.ReadInteger("ChartLoadingFont_fsBold"), 1);
    // The recently used file list is kept out of the registry copy.
    EXPECT_FALSE(reg.ValueExists("MRUFilesNames"));

    TProgramOptions back(nullptr);
    // Any nonzero integer reads back as true for a boolean, but a style flag of 2 reads back as
    // not bold.
    reg.WriteInteger("AutoSave", 5);
    reg.WriteInteger("ChartLoadingFont_fsBold", 2);
    for (const char* name : {"AutoSave", "BackColor", "fibVerticalPercent4", "ChartLoadingFont"})
        back.OptionTree().FindByName(name)->Property()->LoadFromRegistry(reg);
    EXPECT_TRUE(back.GetBool("AutoSave"));
    EXPECT_EQ(back.GetColor("BackColor"), clWindow);
    EXPECT_DOUBLE_EQ(back.GetFloat("fibVerticalPercent4"), 61.8);
    EXPECT_FALSE(back.GetFont("ChartLoadingFont").Bold);
    reg.WriteInteger("AutoSave", 0);
    back.OptionTree().FindByName("AutoSave")->Property()->LoadFromRegistry(reg);
    EXPECT_FALSE(back.GetBool("AutoSave"));
}
