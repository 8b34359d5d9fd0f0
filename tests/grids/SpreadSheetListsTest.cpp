/*
 * Checks TSpreadSheetLists, which keeps the spreadsheet's instrument order, its shown subset, a
 * check list and the column width shares, all resolved against the InstrumentContainer that
 * LoadPairs fills. Loaded reads lists from an XML node as the frame's saved form is read; the
 * other tests build lists with ResetOrder and InitialiseVisible, then move, drop or save rows.
 * Loading a check list also ticks or unticks the container's instruments, and those marks persist
 * from one load to the next.
 */
#include "grids/SpreadSheetLists.h"

#include "market/InstrumentContainer.h"
#include "market/MarketFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvane {
namespace {

using test::LoadPairs;
using test::StandardPairs;

std::vector<std::string> Names(const std::vector<TInstrumentModel*>& list) {
    std::vector<std::string> names;
    for (const TInstrumentModel* i : list)
        names.push_back(i->Name());
    return names;
}

TSpreadSheetLists Loaded(const char* xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml));
    TSpreadSheetLists lists;
    lists.LoadFromNode(doc.first_child());
    return lists;
}

TEST(SpreadSheetLists, HiddenInstrumentAndSortedListComeBackInContainerOrderAfterTheNamedOnes) {
    LoadPairs(StandardPairs()); // EUR/USD, USD/JPY, GBP/USD
    const TSpreadSheetLists lists = Loaded(R"(<TSpreadSheetFrame ShowSpread="true">
        <InstrList><Instr cur1="EUR" cur2="USD" visible="no"/><Instr cur1="USD" cur2="JPY" visible="yes"/></InstrList>
        <SortedInstrList><Instr cur1="GBP" cur2="USD"/><Instr cur1="XXX" cur2="YYY"/><Instr cur1="GBP" cur2="USD"/></SortedInstrList>
    </TSpreadSheetFrame>)");
    // The sorted list comes first with the unknown XXX/YYY and the repeated GBP/USD dropped, then
    // the instruments it missed in container order; hidden EUR/USD stays in the order.
    EXPECT_EQ(Names(lists.Order), (std::vector<std::string>{"GBP/USD", "EUR/USD", "USD/JPY"}));
    EXPECT_EQ(Names(lists.ShownInstruments()), (std::vector<std::string>{"GBP/USD", "USD/JPY"}));
    EXPECT_TRUE(lists.VisibleInitialised);
    EXPECT_TRUE(lists.ShowSpread);
}

TEST(SpreadSheetLists, WidthListMissingStaysEmptyAndEmptyTakesTheDefaultTable) {
    LoadPairs(StandardPairs());
    // No WidthList element leaves the shares empty, while an empty one loads the five default
    // items, whose checkers share with one-click is 0.14.
    EXPECT_TRUE(Loaded("<TSpreadSheetFrame/>").WidthList.empty());
    const TSpreadSheetLists lists = Loaded("<TSpreadSheetFrame><WidthList/></TSpreadSheetFrame>");
    ASSERT_EQ(lists.WidthList.size(), 5u);
    EXPECT_EQ(lists.WidthList[3].ColumnName, "Checkers");
    EXPECT_DOUBLE_EQ(lists.WidthList[3].WidthRatio1CO, 0.14);
    EXPECT_DOUBLE_EQ(lists.WidthList[4].WidthRatioWithoutSpread1CO, 0.04);
}

TEST(SpreadSheetLists, SharesReadWithEitherDecimalMarkAndABadOneLosesOnlyThatStep) {
    LoadPairs(StandardPairs());
    const TSpreadSheetLists lists = Loaded(R"(<TSpreadSheetFrame ShowSpread="1">
        <WidthList><WLI ColumnName="BID" WidthRatio="0,3" WidthRatio1CO="0.2" WidthRatioWithoutSpread="0.4"
                        WidthRatioWithoutSpread1CO="0.25"/></WidthList>
        <CheckList><CLI cur1="USD" cur2="JPY" checked="false"/></CheckList>
    </TSpreadSheetFrame>)");
    ASSERT_EQ(lists.WidthList.size(), 1u);
    // The comma in "0,3" is read as a decimal mark.
    EXPECT_DOUBLE_EQ(lists.WidthList[0].WidthRatio, 0.3);
    // checked="false" unticks USD/JPY on the container's instrument itself.
    EXPECT_FALSE(InstrumentContainer().FindByCurrencies("USD", "JPY")->Checked());

    const TSpreadSheetLists bad = Loaded(R"(<TSpreadSheetFrame>
        <WidthList><WLI ColumnName="BID" WidthRatio="wide"/></WidthList><CheckList/>
    </TSpreadSheetFrame>)");
    // The unreadable share does not stop the rest of the load: the order still holds all three
    // instruments.
    EXPECT_EQ(bad.Order.size(), 3u);
    EXPECT_EQ(bad.CheckList.size(), 3u); // an empty check list ticks every instrument
    EXPECT_TRUE(InstrumentContainer().FindByCurrencies("USD", "JPY")->Checked());
    EXPECT_FALSE(bad.ShowSpread); // missing
}

TEST(SpreadSheetLists, DraggedRowMovesItsInstrumentPastHiddenOnes) {
    LoadPairs(StandardPairs());
    TSpreadSheetLists lists;
    lists.ResetOrder();
    lists.InitialiseVisible();
    // The order stays EUR/USD, USD/JPY, GBP/USD; only the shown rows lose EUR/USD.
    std::erase(lists.Visible, InstrumentContainer().FindByCurrencies("EUR", "USD"));
    // Shown: USD/JPY, GBP/USD. Dropping GBP/USD on the first row puts it before USD/JPY.
    lists.MoveShownRow(1, 0);
    // Hidden EUR/USD keeps its place at the front; only the shown instruments change places.
    EXPECT_EQ(Names(lists.Order), (std::vector<std::string>{"EUR/USD", "GBP/USD", "USD/JPY"}));
    lists.MoveShownRow(0, 1);
    EXPECT_EQ(Names(lists.ShownInstruments()), (std::vector<std::string>{"USD/JPY", "GBP/USD"}));
    lists.MoveShownRow(0, 5); // no row there
    EXPECT_EQ(Names(lists.ShownInstruments()), (std::vector<std::string>{"USD/JPY", "GBP/USD"}));
}

TEST(SpreadSheetLists, ANewSnapshotReplacesTheInstrumentsItNoLongerHolds) {
    LoadPairs(StandardPairs());
    TSpreadSheetLists lists;
    lists.ResetOrder();
    lists.InitialiseVisible();
    lists.DropStale(); // nothing changed
    EXPECT_EQ(lists.Order.size(), 3u);
    LoadPairs("<pairs>" + test::PairXml({3, 3, "GBP", "USD", "0.0001", "1.5002", "1.5000"}) +
              test::PairXml({4, 4, "AUD", "USD", "0.0001", "0.7002", "0.7000"}) + "</pairs>");
    lists.DropStale();
    // A new instrument may take a freed one's address, so only the set is certain.
    std::vector<std::string> order = Names(lists.Order);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::string>{"AUD/USD", "GBP/USD"}));
    // The new AUD/USD is shown along with GBP/USD.
    EXPECT_EQ(lists.ShownInstruments().size(), 2u);
}

TEST(SpreadSheetLists, SavedFormReadsBackWhatItWrites) {
    LoadPairs(StandardPairs());
    TSpreadSheetLists lists;
    lists.ResetOrder();
    lists.InitialiseVisible();
    std::erase(lists.Visible, InstrumentContainer().FindByCurrencies("USD", "JPY"));
    lists.MoveShownRow(1, 0);
    InstrumentContainer().FindByCurrencies("EUR", "USD")->SetChecked(true);
    // Ticked and then toggled, EUR/USD is saved unticked.
    lists.ToggleCheck(*InstrumentContainer().FindByCurrencies("EUR", "USD"));
    lists.WidthList = DefaultWidthItems();
    lists.ShowSpread = false;

    pugi::xml_document doc;
    lists.SaveToNode(doc.append_child("TSpreadSheetFrame"));
    // Re-ticking it before the load proves the unticked mark comes back from the saved form.
    InstrumentContainer().FindByCurrencies("EUR", "USD")->SetChecked(true);
    TSpreadSheetLists back;
    back.LoadFromNode(doc.first_child());
    // Moving GBP/USD to shown row 0 put it before EUR/USD, with the hidden USD/JPY after both.
    EXPECT_EQ(Names(back.Order), (std::vector<std::string>{"GBP/USD", "EUR/USD", "USD/JPY"}));
    EXPECT_EQ(Names(back.ShownInstruments()), (std::vector<std::string>{"GBP/USD", "EUR/USD"}));
    EXPECT_FALSE(InstrumentContainer().FindByCurrencies("EUR", "USD")->Checked());
    ASSERT_EQ(back.WidthList.size(), 5u);
    // The first default share, 0.29, survives the write and read.
    EXPECT_DOUBLE_EQ(back.WidthList[0].WidthRatio, 0.29);
    EXPECT_FALSE(back.ShowSpread);
}

} // namespace
} // namespace korvane
