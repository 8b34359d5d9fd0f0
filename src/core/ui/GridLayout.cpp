#include "core/ui/GridLayout.h"

#include "core/Rounding.h"

#include <QAbstractSpinBox>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>
#include <stdexcept>

namespace korvane {

namespace {

int Nearest(double v) {
    return static_cast<int>(RoundHalfEven(v));
}

// Where a control of size `size` goes in a band [start, start + band) with the given gap.
int AlignedStart(int start, int band, int size, int gap, unsigned char alignment) {
    switch (alignment) {
    case 0:
        return start + gap / 2;
    case 2:
        return start + band - size - gap / 2;
    default:
        return start + Nearest(band / 2.0) - Nearest(size / 2.0) + gap / 4;
    }
}

} // namespace

int SingleLineEditHeight(const QWidget* edit) {
    bool frame = true;
    if (auto* line = qobject_cast<const QLineEdit*>(edit))
        frame = line->hasFrame();
    else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(edit))
        frame = spin->hasFrame();
    const int border = 1; // one pixel of border a side
    return QFontMetrics(edit->font()).height() + border * (frame ? 8 : 6);
}

TgridLayoutRow::TgridLayoutRow(int columns) {
    SetColCount(columns);
}

void TgridLayoutRow::SetColCount(int n) {
    n = std::max(n, 0);
    if (static_cast<int>(Cells.size()) > n)
        Cells.resize(n);
    while (static_cast<int>(Cells.size()) < n)
        Cells.push_back(std::make_unique<TlayoutItem>());
}

TgridLayout::TgridLayout(QObject* owner) : Tlayout(owner) {}
TgridLayout::~TgridLayout() = default;

void TgridLayout::SetRowCount(int n) {
    n = std::max(n, 0);
    if (static_cast<int>(rows_.size()) > n)
        rows_.resize(n);
    while (static_cast<int>(rows_.size()) < n)
        rows_.push_back(std::make_unique<TgridLayoutRow>(colCount_));
    rowCount_ = n;
}

void TgridLayout::SetColCount(int n) {
    n = std::max(n, 0);
    for (auto& row : rows_)
        row->SetColCount(n);
    colCount_ = n;
}

TgridLayoutRow& TgridLayout::Row(int row) const {
    if (row < 0 || row >= rowCount_)
        throw std::out_of_range("List index out of bounds (" + std::to_string(row) + ")");
    return *rows_[row];
}

TlayoutItem* TgridLayout::Cells(int column, int row) const {
    TgridLayoutRow& r = Row(row);
    if (column < 0 || column >= r.ColCount())
        return nullptr;
    return r.Cells[column].get();
}

TLayoutControl TgridLayout::CellControl(int column, int row) const {
    TlayoutItem* cell = Cells(column, row);
    return cell ? cell->Control() : TLayoutControl();
}

void TgridLayout::SetCellControl(int column, int row, const TLayoutControl& control) {
    if (TlayoutItem* cell = Cells(column, row))
        cell->SetControl(control);
}

template <typename Fn> void TgridLayout::ForEachCellOfColumn(int column, Fn fn) const {
    if (column < 0 || column >= colCount_)
        return;
    for (const auto& row : rows_)
        fn(*row->Cells[column]);
}

const TlayoutItem* TgridLayout::ColumnRecord(int column) const {
    if (rows_.empty() || column < 0 || column >= colCount_)
        return nullptr;
    return rows_.front()->Cells[column].get();
}

void TgridLayout::SetColumnFixed(int column, bool fixed) {
    ForEachCellOfColumn(column, [&](TlayoutItem& c) { c.Fixed = fixed ? 1 : 0; });
}

int TgridLayout::ColumnWidth(int column) const {
    const TlayoutItem* c = ColumnRecord(column);
    return c ? c->ColumnWidth : 0;
}
void TgridLayout::SetColumnWidth(int column, int w) {
    ForEachCellOfColumn(column, [&](TlayoutItem& c) { c.ColumnWidth = w; });
}
int TgridLayout::ColumnBaseWidth(int column) const {
    const TlayoutItem* c = ColumnRecord(column);
    return c ? c->BaseWidth : 0;
}
void TgridLayout::SetColumnBaseWidth(int column, int w) {
    ForEachCellOfColumn(column, [&](TlayoutItem& c) { c.BaseWidth = w; });
}
double TgridLayout::ColumnShare(int column) const {
    const TlayoutItem* c = ColumnRecord(column);
    return c ? c->Share : 0;
}
void TgridLayout::SetColumnShare(int column, double share) {
    ForEachCellOfColumn(column, [&](TlayoutItem& c) { c.Share = share; });
}
int TgridLayout::ColumnRemainderCount(int column) const {
    const TlayoutItem* c = ColumnRecord(column);
    return c ? c->RemainderCount : 0;
}
void TgridLayout::SetColumnRemainderCount(int column, int count) {
    ForEachCellOfColumn(column, [&](TlayoutItem& c) { c.RemainderCount = count; });
}
bool TgridLayout::ColumnFixed(int column) const {
    const TlayoutItem* c = ColumnRecord(column);
    return c && c->Fixed == 1;
}

int TgridLayout::RowHeight(int row) const {
    return Row(row).RowHeight;
}
void TgridLayout::SetRowHeight(int row, int h) {
    Row(row).RowHeight = h;
}
double TgridLayout::RowShare(int row) const {
    return Row(row).Share;
}
void TgridLayout::SetRowShare(int row, double share) {
    Row(row).Share = share;
}
int TgridLayout::RowRemainderCount(int row) const {
    return Row(row).RemainderCount;
}
void TgridLayout::SetRowRemainderCount(int row, int count) {
    Row(row).RemainderCount = count;
}

int TgridLayout::NaturalColumnWidth(int column) const {
    int widest = 0;
    ForEachCellOfColumn(column, [&](TlayoutItem& c) {
        if (c.Control())
            widest = std::max(widest, c.Control().Width());
    });
    return widest;
}

int TgridLayout::NaturalRowHeight(int row) const {
    if (row < 0 || row >= rowCount_)
        return 0;
    int tallest = 0;
    for (const auto& c : rows_[row]->Cells)
        if (c->Control())
            tallest = std::max(tallest, c->Control().Height());
    return tallest;
}

void TgridLayout::DoLayout() {
    for (int col = 0; col < colCount_; ++col)
        for (int row = 0; row < rowCount_; ++row)
            if (Tlayout* nested = rows_[row]->Cells[col]->NestedLayout())
                nested->DoLayout();

    int W = 0;
    for (int col = 0; col < colCount_; ++col) {
        const int natural = Link ? Link->NaturalColumnWidth(col) : NaturalColumnWidth(col);
        const int w = std::max(natural + HorizontalGap, MinColumnWidth);
        SetColumnWidth(col, w);
        SetColumnBaseWidth(col, w);
        W += ColumnWidth(col); // a grid without rows keeps no column record
    }
    int H = 0;
    for (int row = 0; row < rowCount_; ++row) {
        const int h = std::max(NaturalRowHeight(row) + VerticalGap, MinRowHeight);
        rows_[row]->RowHeight = h;
        H += h;
    }

    TResizeHandlerPause pause(Host);
    Host.SetClientWidth(W);
    Host.SetClientHeight(H);
    PlaceControls();

    int S = 0;
    for (const auto& row : rows_)
        S += row->RowHeight;
    for (const auto& row : rows_)
        row->Share = S == 0 ? 0.0 : static_cast<double>(row->RowHeight) / S;
    int F = 0;
    for (int col = 0; col < colCount_; ++col)
        if (!ColumnFixed(col))
            F += ColumnWidth(col);
    for (int col = 0; col < colCount_; ++col)
        if (!ColumnFixed(col))
            SetColumnShare(col, F == 0 ? 0.0 : static_cast<double>(ColumnWidth(col)) / F);

    if (Host.ClientWidth() != W || Host.ClientHeight() != H) {
        // The host kept another size: let the columns and rows fill what it has.
        Resize(Host.ClientWidth() - W, Host.ClientHeight() - S);
    }
}

void TgridLayout::PlaceControls() {
    int x = 0;
    for (int col = 0; col < colCount_; ++col) {
        const int colWidth = ColumnWidth(col);
        int y = 0;
        for (int row = 0; row < rowCount_; ++row) {
            TlayoutItem& cell = *rows_[row]->Cells[col];
            const int rowHeight = rows_[row]->RowHeight;
            const TLayoutControl& c = cell.Control();
            if (!c) {
                y += rowHeight;
                continue;
            }
            TResizeHandlerPause pause(c);
            NestedCanResize(cell.NestedLayout(), colWidth - HorizontalGap, rowHeight - VerticalGap);
            int w = colWidth - HorizontalGap;
            int h = rowHeight - VerticalGap;
            c.Constrain(w, h);
            c.SetWidth(w);
            c.SetHeight(h);
            if (QWidget* widget = c.Widget();
                widget && (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)))
                c.SetHeight(SingleLineEditHeight(widget));
            c.SetLeft(AlignedStart(x, colWidth, c.Width(), HorizontalGap, cell.HorizontalAlignment));
            c.SetTop(AlignedStart(y, rowHeight, c.Height(), VerticalGap, cell.VerticalAlignment));
            y += rowHeight;
        }
        x += colWidth;
    }
}

void TgridLayout::CanResize(int& newWidth, int& newHeight, bool& resize) {
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    TResizeHandlerPause pause(Host);
    resize = true;
    Host.Constrain(newWidth, newHeight);
    Resize(newWidth - Host.Width(), newHeight - Host.Height());
}

void TgridLayout::Resize(int dx, int dy) {
    TResizeHandlerPause pause(Host);
    // Hands out what rounding left over, one pixel at a time, first to those that had fewest.
    auto spread = [this](int remainder, auto canTake, auto take) {
        std::stable_sort(descriptors_.begin(), descriptors_.end(),
                         [](const TpozDescriptor& a, const TpozDescriptor& b) { return a.Count < b.Count; });
        const int step = remainder >= 0 ? 1 : -1;
        const int n = static_cast<int>(descriptors_.size());
        for (int i = 0, k = 0; i < std::abs(remainder); ++i, k = (k + 1) % n) {
            const int index = descriptors_[k].Index;
            if (canTake(index, step))
                take(index, step);
        }
        descriptors_.clear();
    };

    if (colCount_ > 0) {
        descriptors_.clear();
        int F = 0;
        for (int col = 0; col < colCount_; ++col) {
            descriptors_.push_back({col, ColumnRemainderCount(col)});
            if (!ColumnFixed(col))
                F += ColumnWidth(col);
        }
        const int T = F + dx;
        int G = 0;
        for (int col = 0; col < colCount_; ++col) {
            if (ColumnFixed(col)) {
                SetColumnWidth(col, ColumnBaseWidth(col));
            } else {
                SetColumnWidth(col, Nearest(ColumnShare(col) * T));
                G += ColumnWidth(col);
            }
        }
        spread(
            T - G, [this](int col, int step) { return !ColumnFixed(col) && ColumnWidth(col) + step >= 0; },
            [this](int col, int step) {
                SetColumnWidth(col, ColumnWidth(col) + step);
                SetColumnRemainderCount(col, ColumnRemainderCount(col) + 1);
            });
    }

    if (rowCount_ > 0) {
        descriptors_.clear();
        int S = 0;
        for (int row = 0; row < rowCount_; ++row) {
            descriptors_.push_back({row, rows_[row]->RemainderCount});
            S += rows_[row]->RowHeight;
        }
        const int T = S + dy;
        int G = 0;
        for (auto& row : rows_) {
            row->RowHeight = Nearest(row->Share * T);
            G += row->RowHeight;
        }
        spread(
            T - G, [this](int row, int step) { return rows_[row]->RowHeight + step >= 0; },
            [this](int row, int step) {
                rows_[row]->RowHeight += step;
                rows_[row]->RemainderCount += 1;
            });
    }

    PlaceControls();
}

void TgridLayout::StoreSizes(unsigned char mask, bool store) {
    for (int col = 0; col < colCount_; ++col)
        for (int row = 0; row < rowCount_; ++row)
            rows_[row]->Cells[col]->StoreSizes(mask, store);
}

TGridLayoutLink::~TGridLayoutLink() = default;

void TGridLayoutLink::Add(TgridLayout* grid) {
    grids_.push_back(grid);
    grid->Link = this;
}

int TGridLayoutLink::NaturalColumnWidth(int column) const {
    int widest = 0;
    for (const TgridLayout* grid : grids_)
        widest = std::max(widest, grid->NaturalColumnWidth(column));
    return widest;
}

} // namespace korvane
