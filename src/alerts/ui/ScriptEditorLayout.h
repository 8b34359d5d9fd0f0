#pragma once
#include <qnamespace.h>

#include <initializer_list>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace korvane {

// The layouts the script editor's pages share. Main thread.

// A detail grid: labels in column 0, fields in column 1.
QGridLayout* NewDetailGrid();
struct TDetailRow {
    QLabel* Label;
    QWidget* Field;
};
// The rows from the grid's top, the space below them and the fields' column taking what is left.
void AddDetailRows(QGridLayout& grid, std::initializer_list<TDetailRow> rows,
                   Qt::Alignment labelAlignment = {});
// The buttons beside a list, top down.
QVBoxLayout* ButtonColumn(std::initializer_list<QPushButton*> buttons);

} // namespace korvane
