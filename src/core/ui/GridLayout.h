#pragma once
#include "core/ui/Layout.h"

#include <memory>
#include <vector>

namespace korvane {

class TGridLayoutLink;

// A grid cell. The column record is written into every cell of its column and read from row 0.
class TlayoutItem : public TBaselayoutItem {
public:
    unsigned char HorizontalAlignment = 1; // 0 left, 1 centre, 2 right
    unsigned char VerticalAlignment = 1;   // 0 top, 1 centre, 2 bottom
    int ColumnWidth = 0;
    int RemainderCount = 0;
    double Share = 0;
    int BaseWidth = 0;
    int Fixed = 0; // 1: the column keeps its base width when the grid is resized
};

// One row of a grid: its cells (owned) and its height record.
class TgridLayoutRow {
public:
    explicit TgridLayoutRow(int columns);
    void SetColCount(int n);
    int ColCount() const { return static_cast<int>(Cells.size()); }

    std::vector<std::unique_ptr<TlayoutItem>> Cells;
    int RowHeight = 0;
    int RemainderCount = 0;
    double Share = 0;
};

// Column or row number with its remainder count, sorted during a resize.
struct TpozDescriptor {
    int Index = 0;
    int Count = 0;
};

// Columns x rows of controls. A pass sizes each column to its widest control plus the gap and
// each row to its tallest; a resize spreads the difference by the columns' and rows' shares,
// fixed columns keeping their base width. Owned by the dialog; main thread only.
class TgridLayout : public Tlayout {
    Q_OBJECT
public:
    explicit TgridLayout(QObject* owner = nullptr);
    ~TgridLayout() override;

    void SetRowCount(int n);
    void SetColCount(int n);
    int RowCount() const { return rowCount_; }
    int ColCount() const { return colCount_; }

    // Null for a column outside the grid; a row outside the grid throws std::out_of_range.
    TlayoutItem* Cells(int column, int row) const;
    TLayoutControl CellControl(int column, int row) const;
    void SetCellControl(int column, int row, const TLayoutControl& control);
    void SetColumnFixed(int column, bool fixed);

    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int w);
    int ColumnBaseWidth(int column) const;
    void SetColumnBaseWidth(int column, int w);
    double ColumnShare(int column) const;
    void SetColumnShare(int column, double share);
    int ColumnRemainderCount(int column) const;
    void SetColumnRemainderCount(int column, int count);
    bool ColumnFixed(int column) const;
    int RowHeight(int row) const;
    void SetRowHeight(int row, int h);
    double RowShare(int row) const;
    void SetRowShare(int row, double share);
    int RowRemainderCount(int row) const;
    void SetRowRemainderCount(int row, int count);

    int NaturalColumnWidth(int column) const;
    int NaturalRowHeight(int row) const;

    void CanResize(int& newWidth, int& newHeight, bool& resize) override;
    void PlaceControls() override;
    void DoLayout() override;
    void StoreSizes(unsigned char mask, bool store) override;
    void Resize(int dx, int dy);

    int HorizontalGap = 0;
    int VerticalGap = 0;
    int MinRowHeight = 0;
    int MinColumnWidth = 0;
    TGridLayoutLink* Link = nullptr;

private:
    template <typename Fn> void ForEachCellOfColumn(int column, Fn fn) const;
    const TlayoutItem* ColumnRecord(int column) const;
    TgridLayoutRow& Row(int row) const;

    std::vector<std::unique_ptr<TgridLayoutRow>> rows_;
    std::vector<TpozDescriptor> descriptors_;
    int rowCount_ = 0;
    int colCount_ = 0;
};

// Grids that share their natural column widths so columns line up across them. Owns no grid.
class TGridLayoutLink {
public:
    ~TGridLayoutLink();
    void Add(TgridLayout* grid);
    int NaturalColumnWidth(int column) const;

private:
    std::vector<TgridLayout*> grids_;
};

// Height the system gives a single-line edit: its font's text height plus the border allowance.
int SingleLineEditHeight(const QWidget* edit);

} // namespace korvane
