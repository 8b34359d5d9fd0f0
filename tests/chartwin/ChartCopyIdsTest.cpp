// The ids in a chart window's copy that a rebuilt or cloned chart must not share: trading-system
// instances taken along or renewed, and the panes with the indicator instances on them.
#include "chartwin/ChartCopyIds.h"
#include "core/DateTime.h"
#include "core/FloatText.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// A price pane with two trading-system groups and their holders, an output pane of the first
// system and an indicator pane that only happens to carry the id text.
constexpr const char* CopyWithTradingSystems = R"(
<Window CandleFrameUniqueID="46000.5">
  <FrameList><Frames>
    <Frame0><grRrame grType="0" UniqueID="46000.5" TSIndicatorOutPutTSID=""><UserObjects>
      <TSGroups><G InstanceUniqueID="A"/><G InstanceUniqueID="X"/></TSGroups>
      <TradingSystems>
        <S><TradingSystemHolder sInstanceUniqueID="A" TradingEnabled="1"/></S>
        <S><TradingSystemHolder sInstanceUniqueID="X" TradingEnabled="1"/></S>
      </TradingSystems>
    </UserObjects></grRrame></Frame0>
    <Frame1><grRrame grType="23" UniqueID="46000.25" TSIndicatorOutPutTSID="A"/></Frame1>
    <Frame2><grRrame grType="254" UniqueID="46000.75" TSIndicatorOutPutTSID="A"/></Frame2>
  </Frames></FrameList>
  <GraphicsScreen><SignalContainer>
    <I FrameUniqueID="46000.75"><Childs><I FrameUniqueID="46000,75"/><I FrameUniqueID="46000.5"/></Childs></I>
  </SignalContainer></GraphicsScreen>
</Window>)";

// Pane ids are written with fifteen digits: a tenth of a millisecond apart at most.
constexpr double IdTolerance = 1e-9;

struct CopyIds : ::testing::Test {
    CopyIds() { EXPECT_TRUE(doc.load_string(CopyWithTradingSystems)); }
    pugi::xml_node Pane(int i) {
        return window()
            .child("FrameList")
            .child("Frames")
            .child(("Frame" + std::to_string(i)).c_str())
            .child("grRrame");
    }
    pugi::xml_node window() { return doc.child("Window"); }
    std::string Group(int i) {
        pugi::xml_node g = Pane(0).child("UserObjects").child("TSGroups").first_child();
        for (; i > 0; --i)
            g = g.next_sibling();
        return g.attribute("InstanceUniqueID").value();
    }
    pugi::xml_node Holder(int i) {
        pugi::xml_node s = Pane(0).child("UserObjects").child("TradingSystems").first_child();
        for (; i > 0; --i)
            s = s.next_sibling();
        return s.child("TradingSystemHolder");
    }
    pugi::xml_document doc;
};

} // namespace

TEST_F(CopyIds, ARebuildNamesTheNewInstancesInTheOutputPaneAndThePricePanesGroups) {
    ExchangeTradingSystemIds(window(), {"Q", "A"}, {"P", "B"});
    EXPECT_STREQ(Pane(1).attribute("TSIndicatorOutPutTSID").value(), "B");
    EXPECT_EQ(Group(0), "B");
    EXPECT_EQ(Group(1), "X") << "not an id of the rebuild";
    EXPECT_STREQ(Pane(2).attribute("TSIndicatorOutPutTSID").value(), "A") << "not an output pane";
    EXPECT_STREQ(Holder(0).attribute("sInstanceUniqueID").value(), "A")
        << "the holders are the instances' own";

    // A shorter list of new ids leaves the ids without a partner as they were.
    ExchangeTradingSystemIds(window(), {"B", "X"}, {"C"});
    EXPECT_EQ(Group(0), "C");
    EXPECT_EQ(Group(1), "X");
}

TEST_F(CopyIds, ACloneGivesEachGroupItsOwnIdAndSwitchesTradingOff) {
    const TDateTime now = EncodeDateTime(2026, 12, 16, 3, 4, 5, 678);
    RenewTradingSystemIds(window(), [now] { return now; }); // both groups read the same moment
    EXPECT_EQ(Group(0), "20261216030405678");
    EXPECT_EQ(Group(1), "20261216030405679") << "a millisecond after the first";
    EXPECT_STREQ(Pane(1).attribute("TSIndicatorOutPutTSID").value(), "20261216030405678");
    EXPECT_STREQ(Holder(0).attribute("sInstanceUniqueID").value(), "20261216030405678");
    EXPECT_STREQ(Holder(1).attribute("sInstanceUniqueID").value(), "20261216030405679");
    for (int i : {0, 1})
        EXPECT_STREQ(Holder(i).attribute("TradingEnabled").value(), "0");
}

TEST_F(CopyIds, ACloneGivesPanesIdsTenMillisecondsApartAndTheIndicatorsFollow) {
    const TDateTime start = EncodeDateTime(2026, 12, 16, 3, 4, 5, 0);
    RenewPaneIds(window(), start);
    for (int i : {0, 1, 2})
        EXPECT_NEAR(StrToFloatAnySep(Pane(i).attribute("UniqueID").value()), start + 10.0 * i / MsPerDay,
                    IdTolerance);
    EXPECT_NEAR(StrToFloatAnySep(window().attribute("CandleFrameUniqueID").value()), start, IdTolerance);
    const pugi::xml_node top = window().child("GraphicsScreen").child("SignalContainer").child("I");
    const pugi::xml_node child = top.child("Childs").first_child();
    EXPECT_NEAR(StrToFloatAnySep(top.attribute("FrameUniqueID").value()), start + 20.0 / MsPerDay,
                IdTolerance);
    EXPECT_NEAR(StrToFloatAnySep(child.attribute("FrameUniqueID").value()), start + 20.0 / MsPerDay,
                IdTolerance)
        << "a decimal comma names the same pane";
    EXPECT_NEAR(StrToFloatAnySep(child.next_sibling().attribute("FrameUniqueID").value()), start,
                IdTolerance);
}
