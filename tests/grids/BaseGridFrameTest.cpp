/*
 * Exercises the shared grid frame through a small test grid with the fields Cur1, Lot and Rate.
 * Refresh requests from a listened container are merged into one posted rebuild, and rebuilds keep
 * sort and selection. Header clicks and keys drive sorting and zoom, and fonts, widths and
 * captions go to and come from XML and the program options. Most tests set a TTestGridFrame's Data
 * rows or fonts, then force work with RefreshNow or by delivering posted Qt events before reading
 * cells through the model.
 */
#include "TestGrid.h"
#include "gridbase/GridFonts.h"
#include "settings/ProgramOptions.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TTestGridFrame;

namespace {

// Runs the queued events, which is where a frame does the rebuild its notifications only
// requested.
void DeliverPosted() {
    QCoreApplication::sendPostedEvents();
}

// Reads the model in view order, so row 0 is the first row after sorting.
std::string CellAt(TBaseGrFrame& frame, int row, int column) {
    return frame.Model()->data(frame.Model()->index(row, column), Qt::DisplayRole).toString().toStdString();
}

} // namespace

// Only the first Request of a round returns true, meaning a post is needed; later requests merge
// into the pending code. The merged code is the latest one, except that GridFullRebuildCode wins
// once seen: {1, 2, 3} gives 3, and {1, full, 2} gives full. Take clears the pending state, so a
// second Take has no value and the next Request posts again.
TEST(RefreshCoalescer, MergedCodeKeepsFullRebuild) {
    struct Case {
        std::vector<int32_t> codes;
        int32_t merged;
    };
    const Case cases[] = {{{1}, 1},
                          {{1, 2, 3}, 3},
                          {{1, GridFullRebuildCode, 2}, GridFullRebuildCode},
                          {{GridFullRebuildCode, 0}, GridFullRebuildCode}};
    for (const Case& c : cases) {
        TRefreshCoalescer coalescer;
        EXPECT_TRUE(coalescer.Request(c.codes[0]));
        for (size_t i = 1; i < c.codes.size(); ++i)
            EXPECT_FALSE(coalescer.Request(c.codes[i])) << "only the first request posts";
        EXPECT_EQ(coalescer.Take(), c.merged);
        EXPECT_FALSE(coalescer.Take().has_value());
        EXPECT_TRUE(coalescer.Request(5)) << "after the take a new request posts again";
    }
}

// Three notifications in a row leave the model empty until events are delivered, then produce a
// single rebuild carrying the full-rebuild code merged from the middle call.
TEST(BaseGridFrame, NotificationsOnlyPostAndSeveralGiveOneRebuild) {
    TEventWaiterList container;
    {
        TTestGridFrame frame;
        frame.Watch(container);
        frame.show();
        frame.Data = {{"EUR", "1", "1.1"}};
        container.NotifyAll(nullptr, WaiterRefreshed);
        container.NotifyAll(nullptr, GridFullRebuildCode);
        container.NotifyAll(nullptr, WaiterRefreshed);
        EXPECT_TRUE(frame.RebuildCodes.empty()) << "no rebuild inside the notification";
        EXPECT_EQ(frame.Model()->RowCount(), 0);
        DeliverPosted();
        EXPECT_EQ(frame.RebuildCodes, std::vector<int32_t>{GridFullRebuildCode});
        EXPECT_EQ(CellAt(frame, 0, 0), "EUR");
        EXPECT_EQ(container.Count(), 1);

        // Same row count: a plain change repaints, a merged-in full-rebuild code resets the rows.
        int resets = 0;
        QObject::connect(frame.Model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
        container.NotifyAll(nullptr, WaiterRefreshed);
        DeliverPosted();
        EXPECT_EQ(resets, 0);
        container.NotifyAll(nullptr, WaiterRefreshed);
        container.NotifyAll(nullptr, GridFullRebuildCode);
        // A later WaiterReloaded does not cancel the full code merged before it, so the three
        // calls still give exactly one reset.
        container.NotifyAll(nullptr, WaiterReloaded);
        DeliverPosted();
        EXPECT_EQ(resets, 1);
    }
    // Leaving the block destroys the frame, which must remove itself from the container's
    // listeners.
    EXPECT_EQ(container.Count(), 0) << "the destroyed frame left the listener list";
    DeliverPosted();
}

// RefreshNow is ignored while the frame is hidden. After two left clicks on column 0 the sort is
// descending; the new data has three rows, so the rows are rebuilt, the sort is kept, and EUR,
// selected before, is selected again at its new place.
TEST(BaseGridFrame, RebuildKeepsSelectionAndSortAndSkipsHiddenGrid) {
    TTestGridFrame frame;
    frame.Data = {{"EUR", "1", "1.1"}, {"GBP", "2", "1.3"}};
    frame.RefreshNow();
    EXPECT_EQ(frame.Model()->RowCount(), 0) << "a hidden grid does not rebuild";

    frame.show();
    frame.RefreshNow();
    frame.VSTHeaderClick(0, Qt::LeftButton);
    frame.VSTHeaderClick(0, Qt::LeftButton);                  // descending: GBP first
    frame.VST()->setCurrentIndex(frame.Model()->index(1, 0)); // EUR
    frame.Data = {{"AUD", "3", "0.7"}, {"EUR", "5", "1.2"}, {"GBP", "2", "1.3"}};
    frame.RefreshNow();
    EXPECT_EQ(CellAt(frame, 0, 0), "GBP");
    EXPECT_EQ(CellAt(frame, 2, 0), "AUD");
    const QModelIndexList selected = frame.VST()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(CellAt(frame, selected[0].row(), 0), "EUR");

    // Same row count: the cells repaint in place.
    frame.Data[1][1] = "7";
    frame.RefreshNow();
    EXPECT_EQ(CellAt(frame, 1, 1), "7");
}

// A left click on the sorted column flips the order, a left click on another column starts it
// ascending, and a right click never changes the sort; the header's sort indicator follows the
// model each time.
TEST(BaseGridFrame, HeaderClicksToggleTheSort) {
    TTestGridFrame frame;
    struct Step {
        int column;
        Qt::MouseButton button;
        int sortColumn;
        Qt::SortOrder order;
    };
    const Step steps[] = {
        {1, Qt::LeftButton, 1, Qt::AscendingOrder},  {1, Qt::LeftButton, 1, Qt::DescendingOrder},
        {1, Qt::LeftButton, 1, Qt::AscendingOrder},  {1, Qt::RightButton, 1, Qt::AscendingOrder},
        {1, Qt::LeftButton, 1, Qt::DescendingOrder}, {2, Qt::LeftButton, 2, Qt::AscendingOrder},
        {2, Qt::RightButton, 2, Qt::AscendingOrder}};
    for (const Step& s : steps) {
        frame.VSTHeaderClick(s.column, s.button);
        EXPECT_EQ(frame.Model()->SortColumn(), s.sortColumn);
        EXPECT_EQ(frame.Model()->SortOrder(), s.order);
        EXPECT_EQ(frame.VST()->header()->sortIndicatorSection(), s.sortColumn);
    }
}

// The cases trace the zoom rule: the cell font moves by 2 within 3 to 26 (10 to 12, 5 to 3). When
// it is already at its limit the header font takes the step instead (20 to 22, 8 to 6), and the
// view header then shows the cell size. When neither font can move, nothing changes and the frame
// still reports default properties.
TEST(BaseGridFrame, ZoomStepsAndLimits) {
    struct Case {
        bool in;
        int cell, header;
        int cellAfter, headerAfter, treeHeader;
        bool defaultAfter;
    };
    const Case cases[] = {
        {true, 26, 20, 26, 22, 26, false}, {true, 10, 10, 12, 10, 12, false},
        {true, 26, 26, 26, 26, -1, true},  {false, 5, 5, 3, 5, 3, false},
        {false, 3, 3, 3, 3, -1, true},     {false, 3, 8, 3, 6, 3, false},
    };
    for (const Case& c : cases) {
        TTestGridFrame frame;
        frame.CellFont().Size = c.cell;
        frame.HeaderFont().Size = c.header;
        frame.ApplyFonts();
        const int treeHeaderBefore = frame.VST()->header()->font().pointSize();
        c.in ? frame.ZoomIn() : frame.ZoomOut();
        EXPECT_EQ(frame.CellFont().Size, c.cellAfter);
        EXPECT_EQ(frame.HeaderFont().Size, c.headerAfter);
        EXPECT_EQ(frame.VST()->header()->font().pointSize(),
                  c.treeHeader < 0 ? treeHeaderBefore : c.treeHeader);
        EXPECT_EQ(frame.DefaultProperties(), c.defaultAfter);
    }
}

// Widths scale by the new cell size over the old one, 12/10, rounded to whole pixels.
TEST(BaseGridFrame, ZoomScalesColumnWidths) {
    TTestGridFrame frame;
    frame.CellFont().Size = 10;
    frame.SetColumnWidths({100, 50, 33});
    frame.ZoomIn(); // 10 -> 12
    EXPECT_EQ(frame.ColumnWidth(0), 120);
    EXPECT_EQ(frame.ColumnWidth(1), 60);
    EXPECT_EQ(frame.ColumnWidth(2), 40); // 39.6 rounds to 40
}

// Matching ignores case; a name not among the fields, or any name on a frame with no columns,
// gives -1.
TEST(BaseGridFrame, FindColumnIgnoresCase) {
    TTestGridFrame frame;
    EXPECT_EQ(frame.FindColumn("cur1"), 0);
    EXPECT_EQ(frame.FindColumn("RATE"), 2);
    EXPECT_EQ(frame.FindColumn("Cur2"), -1);
    TTestGridFrame empty(std::vector<std::string>{});
    EXPECT_EQ(empty.FindColumn("Cur1"), -1);
}

// With no rows, a column fits the wider of its caption and its width sample, plus 15 pixels. Both
// texts are measured in both fonts because the frame's font and the view's may differ. Column 1
// has a long sample but a one-letter caption, so it ends wider than column 0, and an index past
// the last column has a fit width of 0.
TEST(BaseGridFrame, FitWidthIsTheLargerOfCaptionAndSample) {
    TTestGridFrame frame;
    frame.VSTSetColumnCaptions({"A very long caption", "L", "R"});
    frame.VSTSetWidthMasks({"1", "a very very long width sample", "9.9999"});
    frame.AutoFitColumns(false); // no rows: fit to headers
    for (int i = 0; i < 3; ++i) {
        const TColObject& c = frame.Model()->Column(i);
        // Each text in the wider of the frame's font and the font the view paints with.
        const int caption = std::max(frame.MeasureTextWidth(frame.HeaderFont(), c.DisplayName),
                                     QFontMetrics(frame.VST()->header()->font())
                                         .horizontalAdvance(QString::fromStdString(c.DisplayName)));
        const int sample = std::max(frame.MeasureTextWidth(frame.CellFont(), c.WidthSample),
                                    QFontMetrics(frame.VST()->font())
                                        .horizontalAdvance(QString::fromStdString(c.WidthSample)));
        const int expected = std::max(caption, sample) + 15;
        EXPECT_EQ(frame.ColumnWidth(i), expected) << i;
        EXPECT_EQ(frame.ColumnFitWidth(i), expected);
    }
    EXPECT_GT(frame.ColumnWidth(1), frame.ColumnWidth(0));
    EXPECT_EQ(frame.ColumnFitWidth(3), 0);
}

// The saved node is named after the frame class and holds the default flag, one ColN child per
// column with field name, caption and width, and the fonts under advProperty.
TEST(BaseGridFrame, SavedFrameRestoresColumnsOnlyWhenTheyMatch) {
    pugi::xml_document doc;
    pugi::xml_node window = doc.append_child("Window");
    {
        TTestGridFrame frame;
        frame.show();
        frame.SetColumnWidths({70, 80, 90});
        frame.VSTSetColumnCaptions({"Currency", "Lots", "Rate"});
        frame.CellFont().Size = 14;
        frame.SetDefaultProperties(false);
        frame.SaveToXML(window);
    }
    const pugi::xml_node saved = window.child("TTestGridFrame");
    EXPECT_STREQ(saved.attribute("defaultProperties").value(), "0");
    EXPECT_STREQ(saved.child("Colls").child("Col1").attribute("fieldName").value(), "Lot");
    EXPECT_STREQ(saved.child("Colls").child("Col1").attribute("displayName").value(), "Lots");
    EXPECT_STREQ(saved.child("Colls").child("Col2").attribute("width").value(), "90");
    EXPECT_STREQ(saved.child("advProperty").child("T_Font").attribute("_size").value(), "14");

    // A frame with the same three columns takes back widths and captions and marks them restored;
    // AutoFitColumns without force then leaves them alone.
    TTestGridFrame same;
    same.LoadFromXML(window);
    EXPECT_TRUE(same.WidthsRestored());
    EXPECT_FALSE(same.DefaultProperties());
    EXPECT_EQ(same.ColumnWidth(1), 80);
    EXPECT_EQ(same.Model()->Column(0).DisplayName, "Currency");
    EXPECT_EQ(same.CellFont().Size, 14);
    const int before = same.ColumnWidth(0);
    same.AutoFitColumns(false);
    EXPECT_EQ(same.ColumnWidth(0), before) << "restored widths are not fitted unless forced";

    // A frame with a fourth column does not match the saved list, so it keeps its own widths and
    // captions but still takes the default flag and the fonts.
    TTestGridFrame wider({"Cur1", "Lot", "Rate", "Time"});
    const int widthBefore = wider.ColumnWidth(1);
    wider.LoadFromXML(window);
    EXPECT_FALSE(wider.WidthsRestored());
    EXPECT_EQ(wider.ColumnWidth(1), widthBefore);
    EXPECT_EQ(wider.Model()->Column(0).DisplayName, "Cur1");
    EXPECT_FALSE(wider.DefaultProperties()) << "the flag and fonts are still taken";
    EXPECT_EQ(wider.CellFont().Size, 14);
}

// An advProperty element with no font children leaves the frame's fonts as they were.
TEST(BaseGridFrame, EmptyAdvancedPropertiesKeepTheFonts) {
    pugi::xml_document doc;
    pugi::xml_node frameNode = doc.append_child("Window").append_child("TTestGridFrame");
    frameNode.append_attribute("defaultProperties") = 1;
    frameNode.append_child("Colls");
    frameNode.append_child("advProperty");
    TTestGridFrame frame;
    frame.CellFont().Size = 11;
    frame.HeaderFont().Name = "Liberation Sans";
    frame.LoadFromXML(doc.child("Window"));
    EXPECT_EQ(frame.CellFont().Size, 11);
    EXPECT_EQ(frame.HeaderFont().Name, "Liberation Sans");
}

// The popup lists columns in visual order, so Rate, moved to the front, is the first item. Each
// item is checked while its column is visible, and triggering it hides the column and reports it
// through OnColumnVisibility.
TEST(BaseGridFrame, ColumnPopupTogglesVisibility) {
    TTestGridFrame frame;
    frame.VST()->header()->moveSection(2, 0); // Rate first
    std::vector<std::string> toggled;
    frame.OnColumnVisibility = [&](const TColObject& c) { toggled.push_back(c.FieldName); };
    frame.mnColumnsPopup();
    const QList<QAction*> items = frame.ColumnsMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Rate");
    EXPECT_TRUE(items[0]->isChecked());
    items[0]->trigger();
    EXPECT_FALSE(frame.ColumnVisible(2));
    EXPECT_EQ(toggled, std::vector<std::string>{"Rate"});
}

// Row height is the measured height of "0" in the cell font, and the header is 1.2 times that,
// rounded. The colour is stored as 0x00BBGGRR, so 0x0000FF paints as red in the view's palette.
TEST(BaseGridFrame, AppliedFontsSetHeightsAndTextColour) {
    TTestGridFrame frame;
    frame.CellFont().Size = 12;
    frame.CellFont().Color = 0x0000FF; // red as 0x00BBGGRR
    frame.HeaderFont().Size = 9;
    frame.ApplyFonts();
    const int h = frame.MeasureTextHeight(frame.CellFont(), "0");
    EXPECT_EQ(frame.RowHeight(), h);
    EXPECT_EQ(frame.VST()->header()->height(), static_cast<int>(std::lround(h * 1.2)));
    EXPECT_EQ(frame.VST()->font().pointSize(), 12);
    EXPECT_EQ(frame.VST()->header()->font().pointSize(), 9);
    EXPECT_EQ(frame.VST()->palette().color(QPalette::Text), QColor(255, 0, 0));
}

// A frame that already reports default properties ignores RestoreDefaultProperties, so its cell
// font still differs from the option font. After a zoom it is no longer default, the set-default
// action is enabled, and restoring loads the three keys given to UseAdvKeys. SaveDefaultProperties
// writes back the other way; the last lines put the old option values back.
TEST(BaseGridFrame, DefaultPropertiesComeFromAndGoToTheOptions) {
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
    const TFontDesc font = options->GetFont("SAW_Font");
    const TFontDesc headerFont = options->GetFont("SAW_FontH");
    const TColor color = options->GetColor("SAW_cfColor");

    TTestGridFrame frame;
    frame.UseAdvKeys({"SAW_Font", "SAW_FontH", "SAW_cfColor"});
    frame.RestoreDefaultProperties();
    EXPECT_NE(frame.CellFont(), font) << "a frame already showing the defaults reloads nothing";

    frame.ZoomIn();
    EXPECT_FALSE(frame.DefaultProperties());
    QAction setDefault(nullptr);
    frame.EnableSetDefaultItem(&setDefault);
    EXPECT_TRUE(setDefault.isEnabled());
    frame.RestoreDefaultProperties();
    EXPECT_TRUE(frame.DefaultProperties());
    EXPECT_EQ(frame.CellFont(), font);
    EXPECT_EQ(frame.HeaderFont(), headerFont);
    EXPECT_EQ(frame.GridColor(), color);
    frame.EnableSetDefaultItem(&setDefault);
    EXPECT_FALSE(setDefault.isEnabled());

    frame.CellFont().Size = 17;
    frame.SetGridColor(0x00FF00);
    frame.SaveDefaultProperties();
    EXPECT_EQ(options->GetFont("SAW_Font").Size, 17);
    EXPECT_EQ(options->GetColor("SAW_cfColor"), 0x00FF00);
    SetOptionFont(*options, "SAW_Font", font);
    options->SetColor("SAW_cfColor", color);
}

// Only keypad plus and minus zoom, in steps of 2. The same keys without the keypad modifier, and
// other keypad keys, leave the size alone; the events are sent to the view, not to the frame.
TEST(BaseGridFrame, KeypadPlusAndMinusZoomTheGrid) {
    TTestGridFrame frame;
    frame.CellFont().Size = 10;
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        int size;
    };
    const Key keys[] = {{Qt::Key_Plus, Qt::KeypadModifier, 12},
                        {Qt::Key_Plus, Qt::NoModifier, 12},
                        {Qt::Key_Minus, Qt::KeypadModifier, 10},
                        {Qt::Key_Minus, Qt::NoModifier, 10},
                        {Qt::Key_5, Qt::KeypadModifier, 10}};
    for (const Key& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QCoreApplication::sendEvent(frame.VST(), &press);
        EXPECT_EQ(frame.CellFont().Size, k.size);
    }
}
