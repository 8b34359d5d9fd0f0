/*
 * Tests how a grid frame and its column layout list keep each other in step. LayoutFrame builds a
 * three-column layout of Cur1, Lot and Rate, attaches it to a test grid frame and sets widths 60,
 * 70 and 80; DisplayOrder reads field names in the header's visual order. The tests apply the
 * layout to the grid, write grid changes such as sort clicks, section drags and the columns menu
 * back into the layout, and save and restore both through XML.
 */
#include "TestGrid.h"
#include "settings/GridColPropertyList.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TTestGridFrame;

namespace {

struct LayoutFrame {
    LayoutFrame() {
        layout.Name = "Test";
        for (const char* name : {"Cur1", "Lot", "Rate"})
            layout.Add(name);
        frame.SetColumnLayout(&layout);
        // The Rate width of 80 checked later in the layout comes from this call.
        frame.SetColumnWidths({60, 70, 80});
    }
    std::vector<std::string> DisplayOrder() const {
        std::vector<std::string> names;
        const QHeaderView* header = frame.VST()->header();
        for (int p = 0; p < header->count(); ++p)
            names.push_back(frame.Model()->Column(header->logicalIndex(p)).FieldName);
        return names;
    }
    TGridColPropertyList layout;
    TTestGridFrame frame;
};

} // namespace

TEST(ColumnLayout, ApplyingShowsAlignsAndOrdersAndTakesWidths) {
    LayoutFrame f;
    // Cur1 goes to position 2 and Rate to 0, leaving Lot in the middle; Lot is also hidden and
    // given HAlign 1, which the check below reads as right alignment.
    f.layout.Items(0).ColPosition = 2;
    f.layout.Items(1).Visible = false;
    f.layout.Items(1).HAlign = 1;
    f.layout.Items(2).ColPosition = 0;
    f.frame.ApplyLayoutList();
    EXPECT_EQ(f.DisplayOrder(), (std::vector<std::string>{"Rate", "Lot", "Cur1"}));
    EXPECT_FALSE(f.frame.ColumnVisible(1));
    f.frame.show();
    f.frame.Data = {{"EUR", "1", "1.1"}};
    f.frame.RefreshNow();
    // Masks off the vertical bits so only the horizontal alignment is compared.
    const auto align = [&](int column) {
        return f.frame.Model()->data(f.frame.Model()->index(0, column), Qt::TextAlignmentRole).toInt() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(1), Qt::AlignRight);
    // Cur1 has no HAlign set and stays left aligned.
    EXPECT_EQ(align(0), Qt::AlignLeft);
    // Widths flow from the grid into the layout.
    const TGridColProperty* rate = nullptr;
    for (int i = 0; i < f.layout.Count(); ++i)
        if (f.layout.Items(i).Name == "Rate")
            rate = &f.layout.Items(i);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->ColWidth, 80);
}

TEST(ColumnLayout, EqualPositionsFollowTheSortedEntryOrder) {
    LayoutFrame f;
    // Traced from Cur1, Lot, Rate: Rate to 0 gives Rate, Cur1, Lot; Cur1 to 1 is already there;
    // Lot to 1 then gives Rate, Lot, Cur1.
    f.layout.Items(0).ColPosition = 1;
    f.layout.Items(1).ColPosition = 1;
    f.layout.Items(2).ColPosition = 0;
    f.frame.ApplyLayoutList();
    // Sorted entries: Rate(0), Cur1(1), Lot(1); each moves to its position in that order.
    EXPECT_EQ(f.DisplayOrder(), (std::vector<std::string>{"Rate", "Lot", "Cur1"}));
}

TEST(ColumnLayout, GridChangesFlowBackIntoTheLayout) {
    LayoutFrame f;
    // Two clicks on the Rate header leave the layout sorting by Rate with SortColMode 1.
    f.frame.VSTHeaderClick(2, Qt::LeftButton);
    f.frame.VSTHeaderClick(2, Qt::LeftButton);
    EXPECT_EQ(f.layout.SortColName, "Rate");
    EXPECT_EQ(f.layout.SortColMode, 1);

    // Cur1 moves from the front to the end, giving Lot, Rate, Cur1, and each column's position is
    // written back into the layout.
    f.frame.VST()->header()->moveSection(0, 2); // a drag of Cur1 to the end
    EXPECT_EQ(f.layout.FindOrAdd("Cur1").ColPosition, 2);
    EXPECT_EQ(f.layout.FindOrAdd("Lot").ColPosition, 0);

    f.frame.mnColumnsPopup();
    f.frame.ColumnsMenu()->actions().at(0)->trigger(); // Lot, now leftmost
    EXPECT_FALSE(f.layout.FindOrAdd("Lot").Visible);
}

TEST(ColumnLayout, SavedWithTheFrameAndRestored) {
    pugi::xml_document doc;
    pugi::xml_node window = doc.append_child("Window");
    {
        // Before saving, Rate is dragged to the front giving Rate, Cur1, Lot, Lot is hidden in the
        // frame and in the layout, and column 0, Cur1, is clicked to sort.
        LayoutFrame f;
        f.frame.show();
        f.frame.VST()->header()->moveSection(2, 0);
        f.frame.SetColumnVisible(1, false);
        f.layout.FindOrAdd("Lot").Visible = false;
        f.frame.VSTHeaderClick(0, Qt::LeftButton);
        f.frame.SaveToXML(window);
    }
    // The layout is saved under a child named after the frame class.
    const pugi::xml_node saved = window.child("TTestGridFrame").child("GridColPropertyList");
    ASSERT_TRUE(saved);
    EXPECT_STREQ(saved.attribute("SortColName").value(), "Cur1");

    LayoutFrame g;
    g.frame.show();
    g.frame.LoadFromXML(window);
    EXPECT_EQ(g.DisplayOrder(), (std::vector<std::string>{"Rate", "Cur1", "Lot"}));
    EXPECT_FALSE(g.frame.ColumnVisible(1));
    EXPECT_EQ(g.layout.SortColName, "Cur1");
    g.frame.Data = {{"B", "1", "1"}, {"A", "2", "2"}};
    g.frame.RefreshNow();
    // Cur1 rows B and A come back as A first, so the stored sort is ascending.
    EXPECT_EQ(g.frame.Model()->SortColumn(), 0) << "the rebuild re-applies the stored sort";
    EXPECT_EQ(g.frame.Model()->data(g.frame.Model()->index(0, 0), Qt::DisplayRole).toString(), "A");
}
