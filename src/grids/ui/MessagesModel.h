#pragma once
#include "gridbase/GridModel.h"
#include "grids/MessageItems.h"

#include <QFont>
#include <QIcon>

#include <vector>

namespace korvane {

// The Activity Log's rows over the global line list, chosen by column index (0 "DT", 1 "Type",
// 2 "Message"; the log's columns cannot move). Main thread only.
class TMessagesModel : public TGridModel {
    Q_OBJECT
public:
    explicit TMessagesModel(const TmsgItemsList& lines, QObject* parent = nullptr);

    // Shows lines the list gained since the last call as new rows; selection stays.
    void TakeNewLines();
    // Forgets every row (after the list was cleared).
    void ClearRows();

    std::string CellText(int sourceRow, int column) const override;
    // Times as times (less than 1 ms apart are equal); types and messages ignoring case.
    int CompareRows(int a, int b, int column) const override;
    QVariant CellDecoration(int sourceRow, int column, int role) const override;

    // Pictures by image index.
    void SetImages(std::vector<QIcon> images) { images_ = std::move(images); }
    // Font of the row of the last line added (the grid's font, bold).
    void SetLastLineFont(QFont font) { lastLineFont_ = std::move(font); }

private:
    const TmsgItemsList& lines_;
    std::vector<QIcon> images_;
    QFont lastLineFont_;
};

} // namespace korvane
