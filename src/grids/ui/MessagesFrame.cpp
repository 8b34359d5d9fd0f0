/*
 * The grid frame of the messages window, over a message list it reads. TMessagesModel turns the
 * list into rows, and the frame sets up the tree view, draws the six kind pictures and sizes the
 * time column. DisplayedLines and SelectedLines map view rows back to list items through
 * SourceRow. New lines and clearing go straight to the model, and FontsApplied hands the model the
 * bold font for the newest line after each font change.
 */
#include "grids/ui/MessagesFrame.h"

#include "core/Dictionary.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QTreeView>

#include <algorithm>

namespace korvane {

namespace {

// The pictures of the line kinds: 0 information, 1 error, 2 and 3 spare, 4 request, 5 answer.
std::vector<QIcon> KindImages() {
    // Each picture is a 16 by 16 transparent pixmap with an antialiased disc of `fill`, a darker
    // outline, and a white round-capped two-pixel mark drawn by `mark`.
    const auto draw = [](QColor fill, auto&& mark) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(fill.darker(160), 1));
        p.setBrush(fill);
        // The 1.5 inset keeps the one-pixel outline inside the 16-pixel square.
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        mark(p);
        return QIcon(pixmap);
    };
    // Draws no mark, so the spare kinds are plain grey discs.
    const auto none = [](QPainter&) {};
    // The position in this list is the kind number, so the entries must stay in this order.
    return {
        draw(QColor(0x2f, 0x6f, 0xc4),
             [](QPainter& p) {
                 // Information: a dot above a short bar.
                 p.drawLine(QPointF(8, 7.5), QPointF(8, 11.5));
                 p.drawPoint(QPointF(8, 4.5));
             }),
        draw(QColor(0xd2, 0x3a, 0x2f),
             [](QPainter& p) {
                 // Error: a bar above a dot.
                 p.drawLine(QPointF(8, 4), QPointF(8, 8.5));
                 p.drawPoint(QPointF(8, 11.5));
             }),
        draw(QColor(0x8a, 0x93, 0x9c), none),
        draw(QColor(0x8a, 0x93, 0x9c), none),
        draw(QColor(0xe0, 0x8a, 0x00),
             [](QPainter& p) {
                 // Request: a shaft with an arrowhead pointing right.
                 p.drawLine(QPointF(4.5, 8), QPointF(11, 8));
                 p.drawLine(QPointF(8.5, 5), QPointF(11.5, 8));
                 p.drawLine(QPointF(8.5, 11), QPointF(11.5, 8));
             }),
        draw(QColor(0x1e, 0x9e, 0x4a),
             [](QPainter& p) {
                 QPainterPath tick(QPointF(4.5, 8.5));
                 tick.lineTo(7, 11);
                 tick.lineTo(11.5, 5.5);
                 // The brush is still the disc's fill, and without this the open tick path would
                 // be filled.
                 p.setBrush(Qt::NoBrush);
                 p.drawPath(tick);
             }),
    };
}

} // namespace

TMessageWindowFrame::TMessageWindowFrame(const TmsgItemsList& lines, QWidget* parent)
    : TBaseGrFrame(parent), lines_(lines), messages_(new TMessagesModel(lines)) {
    SetModel(messages_);
    messages_->SetImages(KindImages());
    VST()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    VST()->setIconSize(QSize(16, 16));
    // Columns keep their order, and the message column takes the rest of the width.
    VST()->header()->setSectionsMovable(false);
    VST()->header()->setStretchLastSection(true);
    SetGridColor(GridColor());
    // Fonts and captions are set before the time column is measured below, so the width follows
    // the view's font.
    ApplyFonts();
    LocalizeCaptions();
    // The time column holds a whole time beside its picture, in the font the view paints with,
    // and in bold on the newest line.
    const char* timeSample = "00.00.0000 00:00:00";
    VSTSetWidthMasks({timeSample, "", ""});
    QFont bold = VST()->font();
    bold.setBold(true);
    // Example: a bold sample 130 px wide gives 145, and the column becomes the larger of that and
    // the fitted width, plus the 16 px icon.
    const int boldFit = QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(timeSample)) + 15;
    VST()->setColumnWidth(0, std::max(ColumnFitWidth(0), boldFit) + VST()->iconSize().width());
}

void TMessageWindowFrame::LocalizeCaptions() {
    VSTSetColumnCaptions({Dictionary().GetText("MessagesWindowData", "Date/Time"),
                          Dictionary().GetText("MessagesWindowType", "Type"),
                          Dictionary().GetText("MessagesWindowMessage", "Message")});
}

void TMessageWindowFrame::FontsApplied() {
    // Rebuilt on every font change, so the bold line follows zoom and font changes.
    QFont bold = VST()->font();
    bold.setBold(true);
    messages_->SetLastLineFont(bold);
}

void TMessageWindowFrame::ScrollToLast() {
    // The newest line is the list's last item; a row below 0 means no row shows it, and nothing
    // scrolls.
    const int row = messages_->DisplayRowOf(lines_.Count() - 1);
    if (row >= 0)
        VST()->scrollTo(messages_->index(row, 0));
}

void TMessageWindowFrame::TakeNewLines() {
    messages_->TakeNewLines();
}

void TMessageWindowFrame::ClearRows() {
    messages_->ClearRows();
}

std::vector<const TmsgItem*> TMessageWindowFrame::DisplayedLines() const {
    std::vector<const TmsgItem*> shown;
    // Lines come in the order the view shows them, not the list's order.
    for (int row = 0; row < messages_->RowCount(); ++row)
        shown.push_back(&lines_.Items(messages_->SourceRow(row)));
    return shown;
}

std::vector<const TmsgItem*> TMessageWindowFrame::SelectedLines() const {
    std::vector<int> rows;
    for (const QModelIndex& index : VST()->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // selectedRows lists rows in selection order; sorting gives view order, e.g. picking rows 5
    // then 2 yields 2, 5.
    std::sort(rows.begin(), rows.end());
    std::vector<const TmsgItem*> selected;
    for (int row : rows)
        selected.push_back(&lines_.Items(messages_->SourceRow(row)));
    return selected;
}

} // namespace korvane
