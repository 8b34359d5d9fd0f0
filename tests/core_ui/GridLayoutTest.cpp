/*
 * Checks the grid layout's sizing, alignment and resizing on real widgets, together with the
 * half-to-even rounding that its centring uses. GridHost owns a host widget and a TgridLayout on
 * it. Control makes widgets whose current size serves as their preferred size. Shape sets columns
 * and rows, and cells must be placed after it. DoLayout measures the cells, sizes the columns,
 * rows and host, and places the controls. Resize and CanResize then spread size changes over
 * columns by their shares, with fixed columns left out. TGridLayoutLink makes linked grids share
 * their widest columns.
 */
#include "core/ui/GridLayout.h"
#include "core/Rounding.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace korvane;

namespace {

// A host panel and controls of fixed preferred sizes.
struct GridHost {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TgridLayout* grid = new TgridLayout(host.get());

    GridHost() { grid->Host = host.get(); }

    QWidget* Control(int w, int h) {
        auto* c = new QWidget(host.get());
        c->resize(w, h);
        return c;
    }
    // Sets columns before rows; CellsOutsideTheGrid shows that a column outside the grid gives
    // null, while a row outside it throws.
    void Shape(int cols, int rows) {
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
    }
};

struct GridFixture : ::testing::Test, GridHost {};

} // namespace

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, with the same rule for
// negatives. Other values go to the nearest integer.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double v;
        long long expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {42.5, 42}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {2.6, 3}, {0.5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.v), c.expected) << c.v;
}

// The column is 85+15 = 100 wide. Alignment 0 puts the control at half the gap, 15/2 = 7.
// Alignment 1 centres it as round(100/2) - 85/2 + 15/4 = 50-42+3 = 11. Alignment 2 leaves the same
// 7 on the right, 100-85-7 = 8.
TEST_F(GridFixture, AlignmentInAColumnWithAGapOf15) {
    struct Case {
        unsigned char alignment;
        int left;
    } cases[] = {{0, 7}, {1, 11}, {2, 8}};
    for (const Case& k : cases) {
        GridHost f;
        f.Shape(1, 1);
        f.grid->HorizontalGap = 15;
        QWidget* c = f.Control(85, 20);
        f.grid->SetCellControl(0, 0, c);
        f.grid->Cells(0, 0)->HorizontalAlignment = k.alignment;
        f.grid->DoLayout();
        EXPECT_EQ(f.grid->ColumnWidth(0), 100);
        EXPECT_EQ(c->x(), k.left) << int(k.alignment);
        EXPECT_EQ(c->width(), 85);
    }
}

// The row is the tallest control plus the gap, 40+5 = 45. Every control is stretched to 45-5 = 40.
// Alignment 0 puts the top control at 5/2 = 2, and alignment 2 ends the bottom one 2 above the
// row's end.
TEST_F(GridFixture, VerticalAlignmentUsesTheVerticalGap) {
    Shape(2, 1);
    grid->VerticalGap = 5;
    QWidget* tall = Control(10, 40);
    QWidget* top = Control(10, 20);
    QWidget* bottom = Control(10, 20);
    Shape(3, 1);
    grid->SetCellControl(0, 0, tall);
    grid->SetCellControl(1, 0, top);
    grid->SetCellControl(2, 0, bottom);
    grid->Cells(1, 0)->VerticalAlignment = 0;
    grid->Cells(2, 0)->VerticalAlignment = 2;
    grid->DoLayout();
    EXPECT_EQ(grid->RowHeight(0), 45);
    EXPECT_EQ(tall->y(), 22 - 20 + 1); // nearest(22.5) is 22, then vgap div 4 lower
    EXPECT_EQ(top->y(), 2);
    EXPECT_EQ(bottom->y() + bottom->height(), 45 - 2);
    // Controls are stretched to the cell before they are aligned.
    EXPECT_EQ(top->height(), 40);
}

// Each column and row is its widest or tallest control plus the gap: max(60,80)+15 = 95, 120+15 =
// 135, max(20,25)+5 = 30 and 22+5 = 27. The host becomes their sums, 230 x 57, and each share is
// the part of that total.
TEST_F(GridFixture, PassSizesTheHostToColumnsAndRowsWithGaps) {
    Shape(2, 2);
    grid->HorizontalGap = 15;
    grid->VerticalGap = 5;
    grid->SetCellControl(0, 0, Control(60, 20));
    grid->SetCellControl(0, 1, Control(80, 22));
    grid->SetCellControl(1, 0, Control(120, 25));
    grid->DoLayout();
    EXPECT_EQ(grid->ColumnWidth(0), 95);
    EXPECT_EQ(grid->ColumnWidth(1), 135);
    EXPECT_EQ(grid->RowHeight(0), 30);
    EXPECT_EQ(grid->RowHeight(1), 27);
    EXPECT_EQ(host->size(), QSize(230, 57));
    EXPECT_DOUBLE_EQ(grid->ColumnShare(0), 95.0 / 230);
    EXPECT_DOUBLE_EQ(grid->RowShare(1), 27.0 / 57);
}

// The minimum applies to the width including the gap: 30+10 = 40 is raised to 50, while 45+10 = 55
// is already above it.
TEST_F(GridFixture, MinimumColumnWidthIsAppliedAfterTheGap) {
    Shape(2, 1);
    grid->HorizontalGap = 10;
    grid->MinColumnWidth = 50;
    grid->SetCellControl(0, 0, Control(30, 10));
    grid->SetCellControl(1, 0, Control(45, 10));
    grid->DoLayout();
    EXPECT_EQ(grid->ColumnWidth(0), 50);
    EXPECT_EQ(grid->ColumnWidth(1), 55);
}

// With no rows or no columns the host is shrunk to 0 x 0 whatever its size before; the gap adds
// nothing.
TEST_F(GridFixture, EmptyGridGivesTheHostNoSize) {
    host->resize(300, 200);
    Shape(2, 0);
    grid->HorizontalGap = 5;
    grid->DoLayout();
    EXPECT_EQ(host->size(), QSize(0, 0));

    host->resize(300, 200);
    Shape(0, 3);
    grid->HorizontalGap = 5;
    grid->DoLayout();
    EXPECT_EQ(host->size(), QSize(0, 0));
}

// Three 30-wide columns with no gap make the host 90. Resize adds its argument to the host's
// current width, so the first call gives 91, and the extra pixel goes to column 0.
TEST_F(GridFixture, RemainderPixelsGoFirstToColumnsThatHadFewest) {
    Shape(3, 1);
    QWidget* c[3] = {Control(30, 10), Control(30, 10), Control(30, 10)};
    for (int i = 0; i < 3; ++i)
        grid->SetCellControl(i, 0, c[i]);
    grid->DoLayout();
    grid->Resize(1, 0);
    EXPECT_EQ(grid->ColumnWidth(0), 31);
    EXPECT_EQ(grid->ColumnWidth(1), 30);
    EXPECT_EQ(grid->ColumnWidth(2), 30);
    EXPECT_EQ(grid->ColumnRemainderCount(0), 1);
    // 92 by shares is 31 + 31 + 31: the pixel taken back comes from a column that had none.
    host->resize(91, 10);
    grid->Resize(1, 0);
    EXPECT_EQ(grid->ColumnWidth(0), 31);
    EXPECT_EQ(grid->ColumnWidth(1), 30);
    EXPECT_EQ(grid->ColumnWidth(2), 31);
    EXPECT_EQ(grid->ColumnRemainderCount(1), 1);
    // The third column starts after 31+30 = 61 and is stretched to its full 31 pixels.
    EXPECT_EQ(c[2]->x(), 61);
    EXPECT_EQ(c[2]->width(), 31);
}

// The fixed column keeps its 40, so the other column's share is 1.0 and it takes all 25 extra
// pixels, 60+25 = 85. Once both are fixed, a resize changes neither width and no column records a
// remainder pixel.
TEST_F(GridFixture, FixedColumnsKeepTheirBaseWidth) {
    Shape(2, 1);
    grid->SetCellControl(0, 0, Control(40, 10));
    grid->SetCellControl(1, 0, Control(60, 10));
    grid->SetColumnFixed(0, true);
    grid->DoLayout();
    EXPECT_DOUBLE_EQ(grid->ColumnShare(1), 1.0);
    grid->Resize(25, 0);
    EXPECT_EQ(grid->ColumnWidth(0), 40);
    EXPECT_EQ(grid->ColumnWidth(1), 85);

    grid->SetColumnFixed(1, true);
    grid->Resize(17, 0);
    EXPECT_EQ(grid->ColumnWidth(0), 40);
    EXPECT_EQ(grid->ColumnWidth(1), 60);
    EXPECT_EQ(grid->ColumnRemainderCount(0) + grid->ColumnRemainderCount(1), 0);
}

// Asking to shrink to 0 x 0 is accepted and takes the columns down to zero in total, but no single
// column or row goes negative.
TEST_F(GridFixture, ShrinkingNeverGoesBelowZero) {
    Shape(2, 2);
    grid->SetCellControl(0, 0, Control(1, 1));
    grid->SetCellControl(1, 0, Control(3, 3));
    grid->SetCellControl(0, 1, Control(1, 1));
    grid->DoLayout();
    int w = 0;
    int h = 0;
    bool resize = false;
    grid->CanResize(w, h, resize);
    EXPECT_TRUE(resize);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(grid->ColumnWidth(i), 0);
        EXPECT_GE(grid->RowHeight(i), 0);
    }
    EXPECT_EQ(grid->ColumnWidth(0) + grid->ColumnWidth(1), 0);
}

// Each grid's column becomes the widest natural width in the link, 120, plus its gap of 5, which
// gives 125. The link itself reports the width without the gap.
TEST_F(GridFixture, LinkedGridsShareTheWidestColumn) {
    QWidget other;
    TgridLayout second(&other);
    second.Host = &other;
    Shape(1, 1);
    second.SetColCount(1);
    second.SetRowCount(1);
    grid->HorizontalGap = 5;
    second.HorizontalGap = 5;
    grid->SetCellControl(0, 0, Control(80, 10));
    auto* wide = new QWidget(&other);
    wide->resize(120, 10);
    second.SetCellControl(0, 0, wide);
    TGridLayoutLink link;
    link.Add(grid);
    link.Add(&second);
    grid->DoLayout();
    second.DoLayout();
    EXPECT_EQ(grid->ColumnWidth(0), 125);
    EXPECT_EQ(second.ColumnWidth(0), 125);
    EXPECT_EQ(link.NaturalColumnWidth(0), 120);
}

// A column outside the grid gives null, but a row outside it throws std::out_of_range, for Cells
// and SetCellControl alike. The natural sizes of missing columns and rows are 0.
TEST_F(GridFixture, CellsOutsideTheGrid) {
    Shape(2, 2);
    EXPECT_EQ(grid->Cells(2, 0), nullptr);
    EXPECT_EQ(grid->Cells(-1, 1), nullptr);
    EXPECT_THROW(grid->Cells(0, 2), std::out_of_range);
    EXPECT_THROW(grid->SetCellControl(0, 5, Control(1, 1)), std::out_of_range);
    EXPECT_EQ(grid->NaturalColumnWidth(7), 0);
    EXPECT_EQ(grid->NaturalRowHeight(7), 0);
}

// Cutting rows clears them. When they are added back they have no control and alignment 1 again,
// not the 2 set before. Growing columns and rows together creates the new corner cell.
TEST_F(GridFixture, RowsRemovedAndAddedAgainAreEmpty) {
    Shape(2, 3);
    grid->SetCellControl(1, 2, Control(5, 5));
    grid->Cells(1, 2)->HorizontalAlignment = 2;
    grid->SetRowCount(1);
    grid->SetRowCount(3);
    EXPECT_FALSE(grid->CellControl(1, 2));
    EXPECT_EQ(grid->Cells(1, 2)->HorizontalAlignment, 1);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    EXPECT_NE(grid->Cells(2, 3), nullptr);
}

// After both calls the flagged control keeps its new 70 x 12, while the unflagged one goes back to
// the 50 x 10 it had when it was placed.
TEST_F(GridFixture, StoreSizesRemeasuresOnlyFlaggedCells) {
    Shape(2, 1);
    QWidget* flagged = Control(50, 10);
    QWidget* plain = Control(50, 10);
    grid->SetCellControl(0, 0, flagged);
    grid->SetCellControl(1, 0, plain);
    grid->Cells(0, 0)->Flags = 1;
    flagged->resize(70, 12);
    plain->resize(90, 14);
    grid->StoreSizes(1, true);
    grid->StoreSizes(0, false);
    EXPECT_EQ(flagged->size(), QSize(70, 12));
    EXPECT_EQ(plain->size(), QSize(50, 10));
}

// A QLineEdit is not stretched to the 65-high row. It gets the font height plus 8, the value
// SingleLineEditHeight gives.
TEST_F(GridFixture, SingleLineEditsGetTheirOwnHeight) {
    Shape(1, 1);
    grid->VerticalGap = 5;
    QWidget* tall = Control(10, 60);
    Shape(2, 1);
    grid->SetCellControl(0, 0, tall);
    auto* edit = new QLineEdit(host.get());
    edit->resize(100, 10);
    grid->SetCellControl(1, 0, edit);
    grid->DoLayout();
    EXPECT_EQ(edit->height(), SingleLineEditHeight(edit));
    EXPECT_EQ(edit->height(), QFontMetrics(edit->font()).height() + 8);
}

// After the hook is attached, resizing the shown host lays the grid out again. The fixed column
// keeps 40+10 = 50 and the other takes the rest, 250-50 = 200. The editor is stretched to 200-10 =
// 190 by the 60-high row, with no vertical gap by default. It is centred at 50 + round(200/2) -
// 190/2 + 10/4 = 57, and the label sits at half the gap, 5.
TEST_F(GridFixture, ResizingTheFormStretchesTheColumns) {
    Shape(2, 1);
    grid->HorizontalGap = 10;
    QWidget* label = Control(40, 20);
    QWidget* editor = Control(100, 20);
    grid->SetCellControl(0, 0, label);
    grid->SetCellControl(1, 0, editor);
    grid->SetColumnFixed(0, true);
    grid->Cells(0, 0)->HorizontalAlignment = 0;
    grid->DoLayout();
    TCanResizeHook::Attach(host.get(), grid);
    host->show();
    host->resize(250, 60);
    EXPECT_EQ(grid->ColumnWidth(0), 50);
    EXPECT_EQ(grid->ColumnWidth(1), 200);
    EXPECT_EQ(grid->RowHeight(0), 60);
    EXPECT_EQ(editor->geometry(), QRect(50 + 100 - 95 + 2, 0, 190, 60));
    EXPECT_EQ(label->x(), 5);
}

// A host whose minimum size is larger than the grid's own size keeps that size, and the free
// column grows to fill it: 300-40 = 260 wide and 50 high.
TEST_F(GridFixture, HostThatKeepsALargerSizeIsFilledByTheColumns) {
    host->setMinimumSize(300, 50);
    Shape(2, 1);
    grid->SetCellControl(0, 0, Control(40, 10));
    grid->SetCellControl(1, 0, Control(60, 10));
    grid->SetColumnFixed(0, true);
    grid->DoLayout();
    EXPECT_EQ(host->size(), QSize(300, 50));
    EXPECT_EQ(grid->ColumnWidth(0), 40);
    EXPECT_EQ(grid->ColumnWidth(1), 260);
    EXPECT_EQ(grid->RowHeight(0), 50);
}
