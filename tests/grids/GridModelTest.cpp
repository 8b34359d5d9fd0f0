/*
 * Tests the grid model's row bookkeeping: rows appended into a sorted model land where a full sort
 * would put them, and a refresh repaints only visible cells whose text, decoration or paint key
 * changed since last kept. Shown joins each view row's first two source cells through SourceRow,
 * so it follows the current order. TLookModel gives one column to each kind of look, and Repainted
 * gathers the cells named by dataChanged during one RepaintChangedCells call.
 */
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <QColor>

using namespace korvane;
using korvane::test::TTestGridModel;

namespace {
std::vector<std::string> Shown(const TTestGridModel& model) {
    std::vector<std::string> rows;
    for (int r = 0; r < model.RowCount(); ++r)
        rows.push_back(model.Rows[model.SourceRow(r)][0] + model.Rows[model.SourceRow(r)][1]);
    return rows;
}
} // namespace

TEST(GridModel, AppendedRowsLandWhereAFullSortPutsThem) {
    const std::vector<std::vector<std::string>> first = {{"b", "1"}, {"A", "2"}, {"c", "3"}, {"a", "4"}};
    const std::vector<std::vector<std::string>> added = {{"B", "5"}, {"a", "6"}, {"d", "7"}, {"0", "8"}};
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        TTestGridModel grown;
        grown.SetColumns({"Name", "N"});
        grown.Rows = first;
        grown.ResetRows(4);
        // The first four rows are sorted before the next four are appended, so the append must
        // place each new row within the existing order.
        grown.SortRows(0, order);
        grown.Rows.insert(grown.Rows.end(), added.begin(), added.end());
        grown.AppendRows(4);

        TTestGridModel sorted;
        sorted.SetColumns({"Name", "N"});
        sorted.Rows = grown.Rows;
        sorted.ResetRows(8);
        sorted.SortRows(0, order);
        // The grown model must match a model holding all eight rows and sorted from scratch, in
        // each direction, including the repeated name "a" and the digit "0".
        EXPECT_EQ(Shown(grown), Shown(sorted)) << order;
    }
    TTestGridModel unsorted;
    unsorted.SetColumns({"Name", "N"});
    unsorted.Rows = first;
    // A model never sorted keeps appended rows in their source order.
    unsorted.AppendRows(4);
    EXPECT_EQ(Shown(unsorted), (std::vector<std::string>{"b1", "A2", "c3", "a4"}));
}

namespace {

// Rows of one text, one background colour and one painted mark each.
class TLookModel : public TGridModel {
public:
    std::vector<std::string> Texts;
    std::vector<QColor> Fills;
    std::vector<std::string> Marks;
    std::string CellText(int row, int column) const override { return column == 0 ? Texts.at(row) : ""; }
    QVariant CellDecoration(int row, int column, int role) const override {
        return column == 1 && role == Qt::BackgroundRole ? QVariant(Fills.at(row)) : QVariant();
    }
    std::string CellPaintKey(int row, int column) const override { return column == 2 ? Marks.at(row) : ""; }
};

// The cells a refresh of rows first..last repaints, as "row,column".
std::vector<std::string> Repainted(TLookModel& model, int first, int last) {
    std::vector<std::string> cells;
    const auto connection = QObject::connect(
        &model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
            for (int r = from.row(); r <= to.row(); ++r)
                for (int c = from.column(); c <= to.column(); ++c)
                    cells.push_back(std::to_string(r) + "," + std::to_string(c));
        });
    model.RepaintChangedCells(first, last);
    QObject::disconnect(connection);
    return cells;
}

} // namespace

TEST(GridModel, ARefreshRepaintsOnlyTheCellsOnScreenWhoseLookChanged) {
    using Cells = std::vector<std::string>;
    TLookModel model;
    model.SetColumns({"Text", "Fill", "Mark"});
    model.Texts = {"a", "b", "c", "d"};
    model.Fills = {Qt::white, Qt::white, Qt::white, Qt::white};
    model.Marks = {"", "", "", ""};
    model.ResetRows(4);

    // Rows 3 and 4 are off the refreshed range 0..1; row 3's later text change is therefore not
    // repainted either.
    EXPECT_EQ(Repainted(model, 0, 1), (Cells{"0,0", "0,1", "0,2", "1,0", "1,1", "1,2"})); // nothing kept yet
    EXPECT_EQ(Repainted(model, 0, 1), Cells{});
    model.Texts[1] = "B";
    model.Texts[3] = "D"; // off screen
    EXPECT_EQ(Repainted(model, 0, 1), Cells{"1,0"});
    model.Fills[0] = Qt::red;
    EXPECT_EQ(Repainted(model, 0, 1), Cells{"0,1"});
    model.Marks[1] = "up";
    EXPECT_EQ(Repainted(model, 0, 1), Cells{"1,2"});
    // A row that comes into view repaints whole; one that stays compares as before.
    EXPECT_EQ(Repainted(model, 1, 2), (Cells{"2,0", "2,1", "2,2"}));
    // A changed order repaints every row; an order that stands keeps the view's layout.
    int layouts = 0;
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
    // The first descending sort reverses the rows and emits one layoutChanged, after which row 0
    // repaints whole; sorting the same way again changes nothing and emits none.
    model.SortRows(0, Qt::DescendingOrder);
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(Repainted(model, 0, 0), (Cells{"0,0", "0,1", "0,2"}));
    model.SortRows(0, Qt::DescendingOrder);
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(Repainted(model, 0, 0), Cells{});
    // A full repaint forgets what was shown.
    model.InvalidateRows();
    EXPECT_EQ(Repainted(model, 0, 0), (Cells{"0,0", "0,1", "0,2"}));
}
