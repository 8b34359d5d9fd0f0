#include "grids/ui/MessagesModel.h"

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

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
} // namespace

TMessagesModel::TMessagesModel(const TmsgItemsList& lines, QObject* parent)
    : TGridModel(parent), lines_(lines) {
    SetColumns({"DT", "Type", "Message"});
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
    const TmsgItem& item = lines_.Items(sourceRow);
    switch (column) {
    case 0:
        return FormatDateTime("mm.dd.yyyy hh:nn:ss", item.Time);
    case 1:
        return MessageKindCaption(item.Kind);
    default:
        return Trimmed(MessageText(item));
    }
}

int TMessagesModel::CompareRows(int a, int b, int column) const {
    const TmsgItem& x = lines_.Items(a);
    const TmsgItem& y = lines_.Items(b);
    switch (column) {
    case 0: {
        const double diff = x.Time - y.Time;
        return std::fabs(diff) < 1.0 / MsPerDay ? 0 : (diff < 0 ? -1 : 1);
    }
    case 1:
        return CompareIgnoringCase(MessageKindCaption(x.Kind), MessageKindCaption(y.Kind));
    default:
        return CompareIgnoringCase(MessageText(x), MessageText(y));
    }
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
