#include "gridbase/GridModel.h"

#include "core/ui/QtText.h"

#include <algorithm>
#include <numeric>

namespace korvane {

void TGridModel::SetColumns(const std::vector<std::string>& fieldNames) {
    beginResetModel();
    columns_.clear();
    for (const std::string& name : fieldNames)
        columns_.push_back({0, name, name, 0, name, {}});
    alignments_.assign(columns_.size(), 0);
    ForgetLooks();
    endResetModel();
}

void TGridModel::SetColumnCaptions(const std::vector<std::string>& captions) {
    const size_t n = std::min(captions.size(), columns_.size());
    for (size_t i = 0; i < n; ++i) {
        columns_[i].DisplayName = captions[i];
        if (columns_[i].WidthSample.empty())
            columns_[i].WidthSample = captions[i];
    }
    if (n > 0)
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(n) - 1);
}

void TGridModel::SetWidthMasks(const std::vector<std::string>& samples) {
    const size_t n = std::min(samples.size(), columns_.size());
    for (size_t i = 0; i < n; ++i)
        columns_[i].WidthSample = samples[i];
}

int TGridModel::FindColumn(const std::string& fieldName) const {
    const QString wanted = ToQ(fieldName);
    for (size_t i = 0; i < columns_.size(); ++i)
        if (ToQ(columns_[i].FieldName).compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void TGridModel::SetColumnAlignment(int column, uint8_t hAlign) {
    if (column < 0 || column >= ColumnCount())
        return;
    alignments_[column] = hAlign;
    if (!order_.empty())
        emit dataChanged(index(0, column), index(RowCount() - 1, column), {Qt::TextAlignmentRole});
}

int TGridModel::DisplayRowOf(int sourceRow) const {
    const auto it = std::find(order_.begin(), order_.end(), sourceRow);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

void TGridModel::ResetRows(int count) {
    beginResetModel();
    order_.resize(std::max(count, 0));
    std::iota(order_.begin(), order_.end(), 0);
    ForgetLooks();
    endResetModel();
}

void TGridModel::AppendRows(int count) {
    for (int i = 0; i < count; ++i) {
        const int source = static_cast<int>(order_.size());
        auto at = order_.end();
        // A search instead of a new sort: long logs grow by a few rows at a time.
        if (sortColumn_ >= 0)
            at = std::upper_bound(order_.begin(), order_.end(), source, [&](int a, int b) {
                const int c = CompareRows(a, b, sortColumn_);
                return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
            });
        const int row = static_cast<int>(at - order_.begin());
        beginInsertRows({}, row, row);
        order_.insert(at, source);
        ForgetLooks();
        endInsertRows();
    }
}

void TGridModel::InvalidateRows() {
    ForgetLooks();
    if (!order_.empty() && !columns_.empty())
        emit dataChanged(index(0, 0), index(RowCount() - 1, ColumnCount() - 1));
}

TGridModel::TCellLook TGridModel::CellLook(int displayRow, int column) const {
    static constexpr int roles[] = {Qt::DisplayRole,    Qt::DecorationRole, Qt::FontRole,
                                    Qt::BackgroundRole, Qt::ForegroundRole, Qt::CheckStateRole};
    TCellLook look;
    const QModelIndex at = index(displayRow, column);
    for (size_t i = 0; i < look.Roles.size(); ++i)
        look.Roles[i] = data(at, roles[i]);
    look.PaintKey = CellPaintKey(order_[displayRow], column);
    return look;
}

void TGridModel::RepaintChangedCells(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, RowCount() - 1);
    const int columns = ColumnCount();
    std::vector<TCellLook> looks;
    looks.reserve(static_cast<size_t>(std::max(0, last - first + 1) * columns));
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < columns; ++column) {
            looks.push_back(CellLook(row, column));
            const bool kept = row >= shownFirst_ && row <= shownLast_;
            // Values compared as painted: a colour or text equal to the last one leaves the cell.
            if (kept && shown_[static_cast<size_t>((row - shownFirst_) * columns + column)] == looks.back())
                continue;
            const QModelIndex cell = index(row, column);
            emit dataChanged(cell, cell);
        }
    shown_ = std::move(looks);
    shownFirst_ = first;
    shownLast_ = last;
}

void TGridModel::SortRows(int column, Qt::SortOrder order) {
    sortColumn_ = column >= 0 && column < ColumnCount() ? column : -1;
    sortOrder_ = order;
    std::vector<int> sorted = order_;
    if (sortColumn_ < 0)
        std::iota(sorted.begin(), sorted.end(), 0);
    else
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
            const int c = CompareRows(a, b, sortColumn_);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
    // The grids sort again after every refresh: an order that stands repaints nothing.
    if (sorted == order_)
        return;
    ForgetLooks();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldSource;
    for (const QModelIndex& i : before)
        oldSource.push_back(order_.at(i.row()));
    order_ = std::move(sorted);
    QModelIndexList after;
    for (size_t i = 0; i < oldSource.size(); ++i)
        after.push_back(index(DisplayRowOf(oldSource[i]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::string TGridModel::CellPaintKey(int, int) const {
    return {};
}

int TGridModel::CompareRows(int a, int b, int column) const {
    return ToQ(CellText(a, column)).compare(ToQ(CellText(b, column)), Qt::CaseInsensitive);
}

QVariant TGridModel::CellDecoration(int, int, int) const {
    return {};
}

int TGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int TGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= RowCount() || index.column() >= ColumnCount())
        return {};
    const int row = order_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return ToQ(CellText(row, index.column()));
    case Qt::TextAlignmentRole: {
        static constexpr Qt::Alignment byCode[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        const uint8_t code = alignments_[index.column()];
        return QVariant::fromValue((code < 3 ? byCode[code] : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return CellDecoration(row, index.column(), role);
    }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount())
        return {};
    if (role == Qt::ToolTipRole && !columns_[section].Hint.empty())
        return ToQ(columns_[section].Hint);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return ToQ(columns_[section].DisplayName);
    return {};
}

} // namespace korvane
