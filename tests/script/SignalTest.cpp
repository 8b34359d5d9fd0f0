/*
 * Tests a definition (TSignal): its label mask expansion, hint texts, identifier conversion and
 * copying, and its round trip through definition XML, where the edit password is kept only as a
 * digest. WithParameters builds a definition with an integer period, a price source and one
 * output. Xml saves a definition under a root element and returns the text. Read loads a
 * definition back from the document's first child.
 */
#include "script/Signal.h"
#include "script/EditPassword.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace korvane;

namespace {

TSignal WithParameters() {
    TSignal s;
    auto period = std::make_unique<TIntegerSP>();
    period->Name = "tPeriod";
    period->DisplayName = "Period";
    period->Value = 14;
    s.Parameters.Add(std::move(period));
    // The descriptor at index 4 makes a price parameter. Its default reads C as short text and
    // close as long text.
    auto src = CreateParameterForType(PropertyTypeDescriptors()[4]);
    src->Name = "Src";
    src->DisplayName = "Source";
    s.Parameters.Add(std::move(src));
    TsignalPointDescriptor& out = s.Outputs->AddOutput("");
    out.VarName = "Val";
    // LastValueText is what %Val% expands to in a label.
    out.LastValueText = "1.2345";
    return s;
}

std::string Xml(const TSignal& s) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("KOIndictor");
    s.SaveToXML(root);
    std::ostringstream text;
    doc.save(text);
    return text.str();
}

bool Read(TSignal& s, const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    return s.LoadFromXML(doc.first_child());
}

} // namespace

TEST(Signal, LabelMaskExpansion) {
    TSignal s = WithParameters();
    struct Case {
        const char* mask;
        const char* label;
    };
    // %% gives a literal %. %name% gives a parameter's short text or an output's last value, and
    // :ls or :ss ask for the long or short text. Parameter names ignore case, but output names and
    // the modifier do not, so %val% and %Src:SS% give nothing. A lone trailing % vanishes, an
    // unclosed name still expands, and an unknown name gives nothing.
    const Case cases[] = {
        {"W %%R(%tPeriod%)", "W %R(14)"},
        {"%Src% %Src:ls% %Src:ss% %Src:SS%", "C close C "},
        {"%tperiod:ls%", "14"},
        {"x %Val% %val%", "x 1.2345 "},
        {"end%", "end"},
        {"(%tPeriod", "(14"},
        {"%none%!", "!"},
    };
    for (const Case& c : cases) {
        s.LabelMask = c.mask;
        EXPECT_EQ(s.GetLabelText(), c.label) << c.mask;
    }

    // Renamed to TPERIOD, the output clashes with the parameter tPeriod because names compare
    // without case. The clash reports the parameter's name.
    s.Outputs->GetItem(0).VarName = "TPERIOD";
    s.LabelMask = "%Src%%tPeriod%";
    std::string name;
    ASSERT_TRUE(LabelMaskNameClash(s, name));
    EXPECT_EQ(name, "tPeriod");
    EXPECT_EQ(s.GetLabelText(), "C14"); // the parameter wins
}

TEST(Signal, HintTextsIdentityAndCopies) {
    TSignal s = WithParameters();
    s.SigName = "Relative strength";
    // This mask expands to blanks only, and the caption comes out as the SigName.
    s.LabelMask = "  %none%  ";
    s.UpdateHintTexts();
    EXPECT_EQ(s.CaptionText, "Relative strength");
    // ParamsText writes each parameter as a space, its DisplayName, = and its value, with the
    // entries joined by \n\r.
    EXPECT_EQ(s.ParamsText, " Period=14\n\r Source=close");

    s.ID = "{8A2C-11F0-9B}{I0000000000000042}";
    // Braces and dashes each become an underscore.
    EXPECT_EQ(s.GetIDAsIdent(), "_8A2C_11F0_9B__I0000000000000042_");

    TSignal copy;
    copy.ID = "mine";
    copy.FileName = "file";
    copy.FolderKind = 0;
    // AssignFrom takes the content but keeps the target's ID, FileName and FolderKind, and copies
    // each parameter into a new object.
    copy.AssignFrom(s);
    EXPECT_EQ(copy.ID, "mine");
    EXPECT_EQ(copy.FileName, "file");
    EXPECT_EQ(copy.FolderKind, 0);
    EXPECT_EQ(copy.SigName, "Relative strength");
    ASSERT_EQ(copy.Parameters.Count(), 2);
    EXPECT_NE(copy.Parameters.GetItem(0), s.Parameters.GetItem(0));
    EXPECT_EQ(copy.GetOutputVarName(0), "Val");
    // Only one output exists, so index 1 throws.
    EXPECT_THROW(copy.GetOutput(1), std::out_of_range);
    EXPECT_FALSE(TSignal::CreateUser()->Standard);
}

TEST(DefinitionFile, WriteThenReadGivesBackEveryStoredField) {
    TSignal full = WithParameters();
    full.ID = "{A-B}{I0000000000000007}";
    full.SigName = "Moving average band";
    full.ShortName = "MABand";
    full.Notes = "first line\r\nsecond line";
    full.LabelMask = "MAB(%tPeriod%) 100%%";
    full.ScriptText = "m := mov(C, tPeriod, E);\r\nm;";
    full.TickCompatible = false;
    full.SignalValueType = 254;
    full.QuickListFlag = false;
    full.Locked = false;
    full.Placement = 2;
    full.InspectAlias = "mab";
    full.Standard = false;
    // Only a digest of this password is stored, which is why the clear text never appears in the
    // XML.
    full.SetEditPassword("s3cret");
    // Fifteen significant digits check that the double is written without loss.
    auto bounded = std::make_unique<TboundDoubleSP>(0.123456789012345, -1.5, 1e10);
    bounded->Name = "Width";
    bounded->ReadOnly = true;
    full.Parameters.Add(std::move(bounded));
    auto forward = CreateParameterForType(PropertyTypeDescriptors()[7]);
    forward->Name = "Fwd";
    full.Parameters.Add(std::move(forward));
    auto kind = CreateParameterForType(PropertyTypeDescriptors()[5]);
    kind->Name = "Kind";
    kind->SetAsInteger(2);
    kind->ApplyDefaultIndex = true;
    full.Parameters.Add(std::move(kind));
    auto mode = TIntegerInListSP::CreateWithItems("enumeration", {"slow", "fast", "auto"});
    mode->Name = "Mode";
    mode->Value = 2;
    full.Parameters.Add(std::move(mode));
    TsignalPointDescriptor& second = full.Outputs->AddOutput("");
    second.VarName = "Upper";
    second.DisplayName = "Upper band";
    second.Color = 0xFF00FF;
    second.Style = 2;
    second.Width = 3;
    second.HideInInspect = true;
    ThorizontalLevel& level = full.Levels.Add(std::make_unique<ThorizontalLevel>());
    level.Value = -12.75;
    level.PenWidth = 2;

    TSignal bare;
    bare.ID = "x";
    bare.ShortName = "X";
    full.RealTimeEventKind = bare.RealTimeEventKind = 1; // reading always gives 1

    // Each definition is written, read back and written again, and the second text must match the
    // first exactly.
    for (const TSignal* original : {&full, &bare}) {
        const std::string xml = Xml(*original);
        EXPECT_EQ(xml.find("s3cret"), std::string::npos);
        TSignal back;
        ASSERT_TRUE(Read(back, xml)) << xml;
        EXPECT_EQ(Xml(back), xml);
        EXPECT_EQ(back.RealTimeEventKind, 1);
        EXPECT_EQ(back.ScriptText, original->ScriptText);
        EXPECT_EQ(back.Notes, original->Notes);
        EXPECT_EQ(back.EditPassword, original->EditPassword);
        EXPECT_TRUE(back.Parameters.SameValues(original->Parameters));
        EXPECT_EQ(back.Parameters.Count(), original->Parameters.Count());
    }
    TSignal back;
    Read(back, Xml(full));
    EXPECT_TRUE(back.CheckEditPassword("s3cret"));
    // CheckEditPassword needs the exact password, so a trailing space fails.
    EXPECT_FALSE(back.CheckEditPassword("s3cret "));
    EXPECT_FALSE(back.CheckEditPassword(back.EditPassword)); // a digest is no password
    EXPECT_EQ(back.Levels.GetItem(0).Value, -12.75);
    EXPECT_EQ(back.GetOutput(1).DisplayName, "Upper band");
    EXPECT_EQ(back.Parameters.FindByName("Width")->GetAsFloat(), 0.123456789012345);
    EXPECT_TRUE(back.Parameters.FindByName("Width")->ReadOnly);
    EXPECT_EQ(back.Parameters.FindByName("Mode")->GetAsString(), "auto");
}

TEST(DefinitionFile, ReadingRulesForFlagsAndFailures) {
    const std::string head = R"(<KOIndictor><Indicator ID="id1" placement="1" )";
    const std::string tail = R"(><SigName><TXT>Name</TXT></SigName><ScriptText><TXT>a := 1;
b := 2;</TXT></ScriptText></Indicator></KOIndictor>)";
    const std::string required = R"(ShortName="S" TickCompatible="true" SignalValueType="3" )";
    struct Case {
        std::string attrs;
        bool locked, quickList;
    };
    // When absent, IndicatorLocked and QuickListFlag read as set. When present, only 1 sets them,
    // so the word true reads as not set. RealTimeEventKind reads 1 even when the file says 0.
    const Case cases[] = {
        {"", true, true},
        {R"(IndicatorLocked="0" QuickListFlag="0")", false, false},
        {R"(IndicatorLocked="1" QuickListFlag="true")", true, false},
        {R"(RealTimeEventKind="0" IndicatorLocked="true")", false, true},
    };
    for (const Case& c : cases) {
        TSignal s;
        ASSERT_TRUE(Read(s, head + required + c.attrs + tail)) << c.attrs;
        EXPECT_EQ(s.Locked, c.locked) << c.attrs;
        EXPECT_EQ(s.QuickListFlag, c.quickList) << c.attrs;
        EXPECT_EQ(s.RealTimeEventKind, 1);
        // Line breaks inside the script text read back as \r\n.
        EXPECT_EQ(s.ScriptText, "a := 1;\r\nb := 2;");
        EXPECT_EQ(s.Levels.Count(), 0);
        EXPECT_EQ(s.Parameters.Count(), 0);
    }

    // Without ShortName: ID and the attributes before it are read, the rest keeps its values.
    TSignal s;
    s.SigName = "old";
    s.SignalValueType = 9;
    s.TickCompatible = false;
    // ShortName is required; without it the read fails.
    EXPECT_FALSE(Read(s, head + R"(TickCompatible="True" SignalValueType="3")" + tail));
    EXPECT_EQ(s.ID, "id1");
    EXPECT_EQ(s.Placement, 1);
    EXPECT_EQ(s.SigName, "old");
    EXPECT_EQ(s.SignalValueType, 9);
    EXPECT_FALSE(s.TickCompatible);

    TSignal none;
    // With no Indicator element there is nothing to read.
    EXPECT_FALSE(Read(none, "<KOIndictor/>"));
}

TEST(DefinitionFile, ClearPasswordFromOlderFileIsKeptOnlyAsDigest) {
    TSignal s;
    // Here the password is stored in clear under IndicatorPasswd.
    ASSERT_TRUE(Read(s, R"(<r><Indicator ID="a" ShortName="S" TickCompatible="1" SignalValueType="0"
        IndicatorPasswd="open sesame"/></r>)"));
    // Reading turns it into a digest. The digest checks true only against the full password, and
    // saving writes the digest.
    EXPECT_TRUE(IsProtectedPassword(s.EditPassword));
    EXPECT_TRUE(s.CheckEditPassword("open sesame"));
    EXPECT_FALSE(s.CheckEditPassword("open"));
    EXPECT_EQ(Xml(s).find("open sesame"), std::string::npos);
    // A password holding the \x7f character is refused.
    EXPECT_THROW(s.SetEditPassword(std::string("\x7f") + "x"), std::invalid_argument);
    // An empty password removes protection, after which any password checks true.
    s.SetEditPassword("");
    EXPECT_FALSE(s.HasEditPassword());
    EXPECT_TRUE(s.CheckEditPassword("anything"));
}
