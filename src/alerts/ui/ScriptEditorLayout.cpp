/*
 * Builds the layouts that the script editor's pages share: a spaced two-column detail grid filled
 * row by row from label/field pairs, and a button column whose trailing stretch keeps its buttons
 * at the top.
 */
#include "alerts/ui/ScriptEditorLayout.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

QGridLayout* NewDetailGrid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(5);
    return grid;
}

void AddDetailRows(QGridLayout& grid, std::initializer_list<TDetailRow> rows, Qt::Alignment labelAlignment) {
    int r = 0;
    for (const TDetailRow& row : rows) {
        grid.addWidget(row.Label, r, 0, labelAlignment);
        grid.addWidget(row.Field, r, 1);
        ++r;
    }
    // The stretch goes on the row after the last one, so the rows stay packed at the top; with
    // three rows it lands on row 3, and with no rows on row 0.
    grid.setRowStretch(r, 1);
    grid.setColumnStretch(1, 1);
}

QVBoxLayout* ButtonColumn(std::initializer_list<QPushButton*> buttons) {
    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    for (QPushButton* b : buttons)
        column->addWidget(b);
    column->addStretch(1);
    return column;
}

} // namespace korvane
