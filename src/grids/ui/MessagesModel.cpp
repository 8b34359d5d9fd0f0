#include "grids/ui/MessagesModel.h"

#include "core/TextUtils.h"
#include "core/ui/QtText.h"

#include <QCollator>

#include <cmath>

namespace korvane {

namespace {
int CompareIgnoringCase(const std::string& a, const std::string& b) {
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(ToQ(a), ToQ(b));
}

// By column index; the message column also answers for any other index.
const TGridColumn<TmsgItem> MessageColumns[] = {
    {"DT", [](const TmsgItem& item) { return FormatDateTime("mm.dd.yyyy hh:nn:ss", item.Time); },
     [](const TmsgItem& x, const TmsgItem& y) {
         const double diff = x.Time - y.Time;
         return std::fabs(diff) < 1.0 / MsPerDay ? 0 : (diff < 0 ? -1 : 1);
     }},
    {"Type", [](const TmsgItem& item) { return MessageKindCaption(item.Kind); },
     [](const TmsgItem& x, const TmsgItem& y) {
         return CompareIgnoringCase(MessageKindCaption(x.Kind), MessageKindCaption(y.Kind));
     }},
    {"Message", [](const TmsgItem& item) { return TrimBlanks(MessageText(item)); },
     [](const TmsgItem& x, const TmsgItem& y) {
         return CompareIgnoringCase(MessageText(x), MessageText(y));
     }},
};

const TGridColumn<TmsgItem>& ColumnAt(int column) {
    return MessageColumns[column == 0 || column == 1 ? column : 2];
}
} // namespace

TMessagesModel::TMessagesModel(const TmsgItemsList& lines, QObject* parent)
    : TGridModel(parent), lines_(lines) {
    SetColumns(FieldNames(MessageColumns));
}

void TMessagesModel::TakeNewLines() {
    // Lines are only ever appended, so the new ones are those past the rows shown.
    if (lines_.Count() < RowCount()) {
        ResetRows(lines_.Count());
        SortRows(SortColumn(), SortOrder());
    } else {
        AppendRows(lines_.Count() - RowCount());
    }
}

void TMessagesModel::ClearRows() {
    ResetRows(0);
}

std::string TMessagesModel::CellText(int sourceRow, int column) const {
    return ColumnAt(column).Text(lines_.Items(sourceRow));
}

int TMessagesModel::CompareRows(int a, int b, int column) const {
    return ColumnAt(column).Compare(lines_.Items(a), lines_.Items(b));
}

QVariant TMessagesModel::CellDecoration(int sourceRow, int column, int role) const {
    const TmsgItem& item = lines_.Items(sourceRow);
    switch (role) {
    case Qt::DecorationRole: {
        const int image = MessageKindImageIndex(item.Kind);
        if (column == 0 && image < static_cast<int>(images_.size()))
            return images_[image];
        return {};
    }
    case Qt::FontRole:
        return &item == lines_.Last() ? QVariant(lastLineFont_) : QVariant();
    default:
        return {};
    }
}

} // namespace korvane
