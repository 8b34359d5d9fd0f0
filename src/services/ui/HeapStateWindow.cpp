/*
 * Shows the allocator figures in a two-column, read-only table: the constructor writes one row per
 * figure with its name, and RefreshFigures fills in the values.
 */
#include "services/ui/HeapStateWindow.h"

#include "services/HeapState.h"

#include <QHeaderView>
#include <QTableWidget>

namespace korvane {

THeapState_Window::THeapState_Window() : TBase_Window("THeapState_Window") {
    setWindowTitle(QStringLiteral("Heap state"));
    const auto figures = HeapFigures();
    grid_ = new QTableWidget(int(figures.size()), 2, this);
    grid_->setObjectName(QStringLiteral("SG"));
    grid_->setHorizontalHeaderLabels({QString(), QString()});
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < int(figures.size()); ++row) {
        grid_->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(figures[size_t(row)].Name)));
        // The value cell starts empty and is filled by RefreshFigures.
        grid_->setItem(row, 1, new QTableWidgetItem);
    }
    setCentralWidget(grid_);
    resize(300, 360);
}

void THeapState_Window::RefreshFigures() {
    const auto figures = HeapFigures();
    // Rows are matched by position, so HeapFigures must keep the count and order it had at
    // construction.
    for (int row = 0; row < int(figures.size()); ++row)
        grid_->item(row, 1)->setText(QString::number(figures[size_t(row)].Value));
}

} // namespace korvane
