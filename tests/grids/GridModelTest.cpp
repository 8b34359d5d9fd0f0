#include "TestGrid.h"

#include <gtest/gtest.h>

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
        grown.SortRows(0, order);
        grown.Rows.insert(grown.Rows.end(), added.begin(), added.end());
        grown.AppendRows(4);

        TTestGridModel sorted;
        sorted.SetColumns({"Name", "N"});
        sorted.Rows = grown.Rows;
        sorted.ResetRows(8);
        sorted.SortRows(0, order);
        EXPECT_EQ(Shown(grown), Shown(sorted)) << order;
    }
    TTestGridModel unsorted;
    unsorted.SetColumns({"Name", "N"});
    unsorted.Rows = first;
    unsorted.AppendRows(4);
    EXPECT_EQ(Shown(unsorted), (std::vector<std::string>{"b1", "A2", "c3", "a4"}));
}
