#pragma once
#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// -1, 0 or 1 as a sorts before, with or after b: the order of numeric grid columns.
inline int CompareNumbers(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The order of text columns: the user's locale, as the system sorts names.
inline int CompareTexts(const std::string& a, const std::string& b) {
    return QString::localeAwareCompare(QString::fromStdString(a), QString::fromStdString(b));
}

// What a grid keeps for one column; cells, sorting, layouts and the saved form find a column
// by its field name, never by its index.
struct TColObject {
    int32_t Width = 0; // width read from a saved frame
    std::string DisplayName;
    std::string FieldName;
    uint8_t SortMode = 0;    // kept with the column, not otherwise used
    std::string WidthSample; // text whose width gives the fitted column width
    std::string Hint;        // the header's tool tip; the display name when empty
};

// One column of a grid over rows of type Row: its field name, cell text and sort order (negative,
// 0 or positive as a sorts before, with or after b), side by side so that a grid's columns are
// one table.
template <class Row> struct TGridColumn {
    const char* FieldName;
    std::string (*Text)(const Row&);
    int (*Compare)(const Row& a, const Row& b);
};

// The field names of a column table, in its order.
template <class Row, size_t N> std::vector<std::string> FieldNames(const TGridColumn<Row> (&columns)[N]) {
    std::vector<std::string> names;
    for (const TGridColumn<Row>& column : columns)
        names.emplace_back(column.FieldName);
    return names;
}

// The flat, virtual table behind every grid frame: the subclass keeps its own snapshot of
// rows and answers cell texts, comparisons and decorations for a row of it; this class keeps
// the columns and the display order of the rows (a sort permutes only that order). Free of
// widgets, so grids are testable without a screen. Main thread only.
class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every column: one per text, whose field name, display name and width sample
    // are the text.
    void SetColumns(const std::vector<std::string>& fieldNames);
    // Display names in index order; the width sample is set only where still empty.
    void SetColumnCaptions(const std::vector<std::string>& captions);
    void SetWidthMasks(const std::vector<std::string>& samples);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TColObject& Column(int index) { return columns_.at(index); }
    const TColObject& Column(int index) const { return columns_.at(index); }
    // First column whose field name equals the name ignoring case; -1 when none.
    int FindColumn(const std::string& fieldName) const;
    // Horizontal alignment of a column's cells: 0 left, 1 right, 2 centre.
    void SetColumnAlignment(int column, uint8_t hAlign);

    int RowCount() const { return static_cast<int>(order_.size()); }
    // The snapshot row shown at a display row, and back (-1 when not shown).
    int SourceRow(int displayRow) const { return order_.at(displayRow); }
    int DisplayRowOf(int sourceRow) const;
    // Shows count snapshot rows in snapshot order (the views lose their selection).
    void ResetRows(int count);
    // Shows the next count snapshot rows (the snapshot grew at its end), each placed by the
    // current sort after the rows it equals; selection and the other rows stay.
    void AppendRows(int count);
    // Repaints every cell with the snapshot's current values; rows, order and selection stay.
    void InvalidateRows();
    // Repaints, of the display rows first to last (those on screen), only the cells whose look
    // (CellLook) differs from the last call's; the rest of the screen stays. A row that was not
    // in the last call's range, and every row after the rows, columns or order changed, repaints
    // whole. Rows outside the range are not looked at: they paint afresh when they come into view.
    void RepaintChangedCells(int first, int last);
    // Orders the rows by the column (stable, so equal rows keep their order); -1 restores
    // the snapshot order.
    void SortRows(int column, Qt::SortOrder order);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    // The snapshot's answers.
    virtual std::string CellText(int sourceRow, int column) const = 0;
    // Negative, 0 or positive as row a sorts before, with or after row b; by default the cell
    // texts without regard to case.
    virtual int CompareRows(int a, int b, int column) const;
    // Colours, fonts and pictures of a cell; nothing by default.
    virtual QVariant CellDecoration(int sourceRow, int column, int role) const;
    // What a cell's painter shows beyond its text and decorations (a delegate that paints the
    // row's live values itself); empty by default.
    virtual std::string CellPaintKey(int sourceRow, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override { SortRows(column, order); }

private:
    // What a cell shows: its text, decorations and paint key.
    struct TCellLook {
        std::array<QVariant, 6> Roles;
        std::string PaintKey;
        bool operator==(const TCellLook&) const = default;
    };
    TCellLook CellLook(int displayRow, int column) const;
    void ForgetLooks() { shownFirst_ = -1, shownLast_ = -2; }

    std::vector<TColObject> columns_;
    std::vector<TCellLook> shown_; // the looks of rows shownFirst_..shownLast_, row by row
    int shownFirst_ = -1, shownLast_ = -2;
    std::vector<uint8_t> alignments_;
    std::vector<int> order_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace korvane
