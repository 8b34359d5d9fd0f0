/*
 * A QWidget that wraps a QTreeView over a TGridModel and shows a subclass's snapshot rows as a
 * table. Columns can be sorted, moved, hidden and resized, and the frame handles fonts, keypad
 * zoom and the selection colour, saving them to XML and to the program options. Refresh requests
 * are merged: PostRefresh posts one custom event, event() takes the pending code, and Rebuild
 * takes a snapshot, then either resets the rows or repaints the visible cells, and restores the
 * selection by row key. The optional layout_ list mirrors captions, visibility, widths, positions
 * and sort order. SetModel must come before the methods that dereference model_.
 */
#include "gridbase/BaseGridFrame.h"

#include "core/Color.h"
#include "core/DetailedLog.h"
#include "core/Rounding.h"
#include "core/XMLUtils.h"
#include "core/ui/QtText.h"
#include "gridbase/GridFonts.h"
#include "gridbase/PropertyPages.h"
#include "gridbase/TableProperties.h"
#include "platform/TextCase.h"
#include "settings/GridColPropertyList.h"
#include "settings/ProgramOptions.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace korvane {

namespace {
// A private event type, offset from QEvent::User by WM_GRID_REFRESH, so the frame can tell its own
// refresh events apart in event().
const QEvent::Type GridRefreshEvent = static_cast<QEvent::Type>(QEvent::User + WM_GRID_REFRESH);
} // namespace

// Gives every row the frame's node height and draws the horizontal and vertical grid lines.
class TRowHeightDelegate : public QStyledItemDelegate {
public:
    // Parented to the frame, so Qt deletes it along with the frame.
    TRowHeightDelegate(TBaseGrFrame* frame) : QStyledItemDelegate(frame), frame_(frame) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Every row gets the frame's current row height, which ApplyFonts updates before relaying
        // out the items.
        size.setHeight(frame_->RowHeight());
        return size;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        // Drawing the right and bottom edge of each cell in the Midlight colour gives the table
        // its grid lines.
        painter->setPen(option.palette.color(QPalette::Midlight));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }

private:
    TBaseGrFrame* frame_;
};

TBaseGrFrame::TBaseGrFrame(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeView(this);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    tree_->setUniformRowHeights(true);
    tree_->setAllColumnsShowFocus(true);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setAlternatingRowColors(false);
    tree_->setSortingEnabled(false);
    delegate_ = new TRowHeightDelegate(this);
    tree_->setItemDelegate(delegate_);
    QHeaderView* header = tree_->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Column -1 means the indicator starts with no column marked as sorted.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setStretchLastSection(false);
    // A starting height only; ApplyFonts sets the header height from the cell font.
    header->setFixedHeight(22);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // sectionClicked does not say which mouse button was used, so this filter records the pressed
    // button for VSTHeaderClick.
    header->viewport()->installEventFilter(this);
    tree_->installEventFilter(this);
    layout->addWidget(tree_);

    mnColumns_ = new QMenu(this);
    connect(header, &QHeaderView::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu is rebuilt each time it opens, so its items follow the current column order and
        // visibility.
        mnColumnsPopup();
        mnColumns_->popup(tree_->header()->mapToGlobal(pos));
    });
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { VSTHeaderClick(column, pressedButton_); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { CaptureLayoutPositions(); });

    cellFont_.Name = headerFont_.Name = "DejaVu Sans";
    // The starting grid colour is the palette's active highlight, so the selection looks unchanged
    // until SetGridColor is called.
    gridColor_ = FromQColor(tree_->palette().color(QPalette::Active, QPalette::Highlight));
}

TBaseGrFrame::~TBaseGrFrame() {
    // Out of every listener list first, so no notification reaches a half-destroyed frame.
    for (TEventWaiterList* list : listened_)
        list->RemoveWaiter(this);
    ReleaseView();
}

// Safe to call twice: after the first call tree_ is null and this returns at once.
void TBaseGrFrame::ReleaseView() {
    if (!tree_)
        return;
    tree_->removeEventFilter(this);
    tree_->viewport()->removeEventFilter(this); // subclasses watch it
    tree_->header()->viewport()->removeEventFilter(this);
    // Removes every connection from the header to this frame, the three lambdas made in the
    // constructor among them.
    tree_->header()->disconnect(this);
    if (tree_->selectionModel())
        tree_->selectionModel()->disconnect(this);
    // tree_ is set to null before the delete, so any filtered event during deletion finds it null
    // and falls through in eventFilter.
    delete std::exchange(tree_, nullptr);
}

// The frame takes ownership of the model. The view has a selection model only after setModel, so
// the connection has to come after it.
void TBaseGrFrame::SetModel(TGridModel* model) {
    model_ = model;
    model_->setParent(this);
    tree_->setModel(model_);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { SelectionChanged(); });
}

void TBaseGrFrame::Listen(TEventWaiterList& list) {
    // The list is recorded so the destructor can remove this frame from it.
    list.AddWaiter(this);
    listened_.push_back(&list);
}

void TBaseGrFrame::VSTSetColumns(const std::vector<std::string>& fieldNames) {
    model_->SetColumns(fieldNames);
}

void TBaseGrFrame::VSTSetColumnCaptions(const std::vector<std::string>& captions) {
    model_->SetColumnCaptions(captions);
}

void TBaseGrFrame::VSTSetWidthMasks(const std::vector<std::string>& samples) {
    model_->SetWidthMasks(samples);
}

void TBaseGrFrame::SetColumnWidths(const std::vector<int>& widths) {
    // Widths beyond the column count are ignored; if fewer widths are given, the remaining columns
    // keep theirs.
    const int n = std::min(static_cast<int>(widths.size()), model_->ColumnCount());
    for (int i = 0; i < n; ++i)
        tree_->setColumnWidth(i, widths[i]);
}

int TBaseGrFrame::FindColumn(const std::string& fieldName) const {
    return model_ ? model_->FindColumn(fieldName) : -1;
}

int TBaseGrFrame::ColumnWidth(int column) const {
    // A hidden column answers the width it had when it was hidden.
    return tree_->isColumnHidden(column) ? model_->Column(column).Width : tree_->columnWidth(column);
}

bool TBaseGrFrame::ColumnVisible(int column) const {
    return !tree_->isColumnHidden(column);
}

void TBaseGrFrame::SetColumnVisible(int column, bool visible) {
    // An index out of range or an unchanged state does nothing. Without this check, hiding an
    // already hidden column would overwrite its saved width with the width Qt reports for it while
    // hidden.
    if (column < 0 || column >= model_->ColumnCount() || visible == ColumnVisible(column))
        return;
    if (!visible)
        model_->Column(column).Width = tree_->columnWidth(column);
    tree_->setColumnHidden(column, !visible);
}

void TBaseGrFrame::SetColumnTexts(int column, const std::string& caption, const std::string& hint) {
    if (column < 0 || column >= model_->ColumnCount())
        return;
    TColObject& c = model_->Column(column);
    std::string shownHint = hint;
    // Only a column already in the layout updates its entry. An empty hint keeps the entry's
    // stored hint, and the header then shows that stored hint instead of the empty one.
    if (layout_ && layout_->Contains(c.FieldName)) {
        TGridColProperty& entry = layout_->FindOrAdd(c.FieldName);
        entry.Caption = caption;
        if (!hint.empty())
            entry.Hint = hint;
        shownHint = entry.Hint;
    }
    c.DisplayName = caption;
    c.Hint = shownHint;
    // Emitted on the model so the header repaints the new caption and tooltip.
    emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

void TBaseGrFrame::PostRefresh(int32_t eventCode) {
    // refresh_ collects the codes, and an event is posted only when Request returns true, so
    // several requests can be served by one event.
    if (refresh_.Request(eventCode))
        QCoreApplication::postEvent(this, new QEvent(GridRefreshEvent));
}

void TBaseGrFrame::RefreshNow() {
    // Rebuilds at once with code 0, instead of waiting for a posted event.
    HandleRefresh(0);
}

// The first argument is not used; this entry point just forwards to PostRefresh.
void TBaseGrFrame::RequestRefresh(void*, int32_t eventCode) {
    PostRefresh(eventCode);
}

bool TBaseGrFrame::event(QEvent* e) {
    if (e->type() == GridRefreshEvent) {
        // An event with no pending code is still consumed, but nothing is rebuilt.
        if (const auto code = refresh_.Take())
            HandleRefresh(*code);
        return true;
    }
    return QWidget::event(e);
}

bool TBaseGrFrame::eventFilter(QObject* watched, QEvent* e) {
    if (!tree_) // the view is being released
        return QWidget::eventFilter(watched, e);
    if (watched == tree_->header()->viewport() && e->type() == QEvent::MouseButtonPress)
        pressedButton_ = static_cast<QMouseEvent*>(e)->button();
    // A handled zoom key is consumed, so the tree does not also act on it.
    if (watched == tree_ && e->type() == QEvent::KeyPress && HandleZoomKey(*static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::eventFilter(watched, e);
}

void TBaseGrFrame::HandleRefresh(int32_t eventCode) {
    Rebuild(eventCode);
    // Called after Rebuild because the rows, and so the current selection, may have changed.
    SelectionChanged();
}

int TBaseGrFrame::SelectedSourceRow() const {
    const QModelIndexList rows =
        tree_->selectionModel() ? tree_->selectionModel()->selectedRows() : QModelIndexList{};
    // Sorting reorders the display rows, so the display row is mapped back to its source row.
    return rows.isEmpty() ? -1 : model_->SourceRow(rows.first().row());
}

void TBaseGrFrame::SelectDisplayRow(int row) {
    if (row < 0 || row >= model_->RowCount())
        return;
    tree_->setCurrentIndex(model_->index(row, 0));
}

void TBaseGrFrame::Rebuild(int32_t eventCode) {
    // Nothing happens while the tree is hidden or has no model.
    if (!model_ || !tree_->isVisible())
        return;
    const int selected = SelectedSourceRow();
    // The key is read before the snapshot because a source row index may point to a different row
    // afterwards.
    const std::string selectedKey = selected >= 0 ? RowKey(selected) : std::string();
    UpdateCaption();
    const int count = TakeSnapshot();
    // A full reset happens when the row count changes or the code asks for a full rebuild;
    // otherwise only the changed visible cells are repainted.
    if (count != model_->RowCount() || eventCode == GridFullRebuildCode) {
        const int sortColumn = model_->SortColumn();
        const Qt::SortOrder sortOrder = model_->SortOrder();
        model_->ResetRows(count);
        // A reset drops the display order, so the sort that was active before is applied again.
        if (sortColumn >= 0)
            model_->SortRows(sortColumn, sortOrder);
        // Row 0 is selected first, so some row stays selected even when the old key is no longer
        // found.
        SelectDisplayRow(0);
        if (!selectedKey.empty())
            for (int row = 0; row < model_->RowCount(); ++row)
                if (RowKey(model_->SourceRow(row)) == selectedKey) {
                    SelectDisplayRow(row);
                    break;
                }
    } else {
        RepaintChangedCells();
    }
    // The layout's sort column, if any, is applied on both paths; SortColMode 1 means descending.
    if (layout_ && !layout_->SortColName.empty())
        SortBy(FindColumn(layout_->SortColName),
               layout_->SortColMode == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (OnCaption)
        OnCaption(*this);
}

void TBaseGrFrame::RepaintChangedCells() {
    // The index at the viewport's top-left corner is the first visible row.
    const QModelIndex top = tree_->indexAt(QPoint(0, 0));
    if (!top.isValid())
        return; // no row or no column on screen
    const QModelIndex bottom = tree_->indexAt(QPoint(0, tree_->viewport()->height() - 1));
    // If the rows end above the bottom of the viewport, the range runs to the last row; five rows
    // in a taller view repaint rows 0 to 4.
    model_->RepaintChangedCells(top.row(), bottom.isValid() ? bottom.row() : model_->RowCount() - 1);
}

void TBaseGrFrame::SortBy(int column, Qt::SortOrder order) {
    tree_->header()->setSortIndicator(column, order);
    model_->SortRows(column, order);
}

void TBaseGrFrame::VSTHeaderClick(int column, Qt::MouseButton button) {
    if (button != Qt::LeftButton || column < 0 || column >= model_->ColumnCount())
        return;
    // Clicking the column already sorted ascending turns it to descending; any other click sorts
    // ascending.
    const Qt::SortOrder order = model_->SortColumn() == column && model_->SortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    SortBy(column, order);
    if (layout_) {
        layout_->SortColName = model_->Column(column).FieldName;
        // Stored under the field name, so the sort survives column moves, and Rebuild applies it
        // again.
        layout_->SortColMode = order == Qt::DescendingOrder ? 1 : 0;
    }
}

void TBaseGrFrame::mnColumnsPopup() {
    mnColumns_->clear();
    const QHeaderView* header = tree_->header();
    // Goes through the header in visual order so the menu matches the on-screen column order;
    // columns with no display name are left out.
    for (int position = 0; position < header->count(); ++position) {
        const int column = header->logicalIndex(position);
        const std::string& name = model_->Column(column).DisplayName;
        if (name.empty())
            continue;
        QAction* item = mnColumns_->addAction(ToQ(name));
        item->setCheckable(true);
        item->setChecked(ColumnVisible(column));
        connect(item, &QAction::toggled, this, [this, column](bool checked) {
            SetColumnVisible(column, checked);
            // If OnColumnVisibility is set, it is told of the change instead of the layout entry.
            if (OnColumnVisibility)
                OnColumnVisibility(model_->Column(column));
            else if (layout_)
                layout_->FindOrAdd(model_->Column(column).FieldName).Visible = checked;
        });
    }
}

int TBaseGrFrame::MeasureTextWidth(const TFontDesc& font, const std::string& text) const {
    return QFontMetrics(ToQFont(font)).horizontalAdvance(ToQ(text));
}

int TBaseGrFrame::MeasureTextHeight(const TFontDesc& font, const std::string& text) const {
    // The line height of the font, as a text row needs it, not the glyphs' tight bounds.
    return QFontMetrics(ToQFont(font)).size(Qt::TextSingleLine, ToQ(text)).height();
}

void TBaseGrFrame::ApplyFonts() {
    tree_->setFont(ToQFont(cellFont_));
    tree_->header()->setFont(ToQFont(headerFont_));
    QPalette palette = tree_->palette();
    palette.setColor(QPalette::Text, ToQColor(cellFont_.Color));
    tree_->setPalette(palette);
    // The height is measured on "0" and is at least 1; the header is 1.2 times that, rounded half
    // to even, so h = 15 gives a header of 18.
    const int h = std::max(MeasureTextHeight(cellFont_, "0"), 1);
    tree_->setUpdatesEnabled(false);
    tree_->header()->setFixedHeight(static_cast<int>(RoundHalfEven(h * 1.2)));
    // The delegate reads rowHeight_, and doItemsLayout makes the view ask for row sizes again.
    rowHeight_ = h;
    tree_->doItemsLayout();
    tree_->setUpdatesEnabled(true);
    FontsApplied();
}

void TBaseGrFrame::ScaleColumnsToFont(const TFontDesc& oldCellFont) {
    tree_->setUpdatesEnabled(false);
    if (oldCellFont.Size > 0 && cellFont_.Size > 0)
        for (int i = 0; i < model_->ColumnCount(); ++i) {
            // Each width scales by the ratio of the new to the old size: 100 at size 8 going to 9
            // gives 112.5, which rounds half to even to 112. Hidden columns scale their saved
            // width.
            const double width = ColumnWidth(i) * static_cast<double>(cellFont_.Size) / oldCellFont.Size;
            const int scaled = static_cast<int>(RoundHalfEven(width));
            if (tree_->isColumnHidden(i))
                model_->Column(i).Width = scaled;
            else
                tree_->setColumnWidth(i, scaled);
        }
    tree_->setFont(ToQFont(cellFont_));
    // The tree's header shows the cell size; the frame's header font keeps its own size.
    QFont header = ToQFont(headerFont_);
    // The header takes the cell size, but never less than 1.
    header.setPointSize(std::max(cellFont_.Size, 1));
    tree_->header()->setFont(header);
    tree_->setUpdatesEnabled(true);
    FontsApplied();
}

int TBaseGrFrame::ColumnFitWidth(int column) const {
    if (!model_ || column < 0 || column >= model_->ColumnCount())
        return 0;
    const TColObject& c = model_->Column(column);
    // The samples were chosen for the frame's own fonts; the view may paint in a wider one (a
    // localised family, the platform's default), and the width must hold the text in that too.
    const QString caption = ToQ(c.DisplayName);
    const QString sample = ToQ(c.WidthSample);
    const int byCaption = std::max(MeasureTextWidth(headerFont_, c.DisplayName),
                                   QFontMetrics(tree_->header()->font()).horizontalAdvance(caption)) + 15;
    const int bySample = std::max(MeasureTextWidth(cellFont_, c.WidthSample),
                                  QFontMetrics(tree_->font()).horizontalAdvance(sample)) + 15;
    // The wider of the two is converted to int16_t.
    return static_cast<int16_t>(std::max(byCaption, bySample));
}

void TBaseGrFrame::FitColumnsToHeaders(bool force) {
    // Once saved widths have been restored, they win unless force is set.
    if (widthsRestored_ && !force)
        return;
    for (int i = 0; i < model_->ColumnCount(); ++i)
        tree_->setColumnWidth(i, ColumnFitWidth(i));
}

void TBaseGrFrame::AutoFitColumns(bool force) {
    if (widthsRestored_ && !force)
        return;
    // With no rows there is no content to measure, so the widths come from the headers alone.
    if (model_->RowCount() == 0) {
        FitColumnsToHeaders(force);
        return;
    }
    tree_->setUpdatesEnabled(false);
    for (int i = 0; i < model_->ColumnCount(); ++i) {
        tree_->resizeColumnToContents(i);
        // Fitting to the content may leave a column narrower than its caption, so the width is
        // raised to the caption width plus 12.
        const int least = MeasureTextWidth(headerFont_, model_->Column(i).DisplayName) + 12;
        if (tree_->columnWidth(i) < least)
            tree_->setColumnWidth(i, least);
    }
    tree_->setUpdatesEnabled(true);
}

void TBaseGrFrame::Zoom(bool (*step)(TFontDesc&)) {
    const TFontDesc old = cellFont_;
    // The cell font moves first; the header font only once the cell font is at its limit.
    if (!step(cellFont_) && !step(headerFont_))
        return;
    // After a zoom the frame no longer counts as using the defaults, so ApplyOptions does not
    // overwrite the zoomed fonts.
    defaultProperties_ = false;
    ApplyFonts();
    // The old cell font gives the scaling ratio; if only the header font changed, the cells' ratio
    // is 1.
    ScaleColumnsToFont(old);
}

void TBaseGrFrame::ZoomIn() {
    Zoom(GrowFontSize);
}

void TBaseGrFrame::ZoomOut() {
    Zoom(ShrinkFontSize);
}

bool TBaseGrFrame::HandleZoomKey(const QKeyEvent& key) {
    // Only the keypad plus and minus keys zoom; the same keys on the main keyboard are passed
    // through.
    if (!(key.modifiers() & Qt::KeypadModifier))
        return false;
    if (key.key() == Qt::Key_Plus)
        ZoomIn();
    else if (key.key() == Qt::Key_Minus)
        ZoomOut();
    else
        return false;
    return true;
}

void TBaseGrFrame::SetGridColor(TColor color) {
    gridColor_ = color;
    QPalette palette = tree_->palette();
    const QColor selection = ToQColor(color);
    // The selected text gets a colour that contrasts with the new selection colour.
    const QColor text = ToQColor(ContrastTextColor(FromQColor(selection)));
    palette.setColor(QPalette::Active, QPalette::Highlight, selection);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, text);
    // Without the focus the selection is a light blend of the colour over the window.
    QColor blended = palette.color(QPalette::Base);
    // A 3:1 blend of the base colour and the selection colour: a base of 255 and a selection of 51
    // give (765 + 51) / 4 = 204.
    blended.setRgb((blended.red() * 3 + selection.red()) / 4, (blended.green() * 3 + selection.green()) / 4,
                   (blended.blue() * 3 + selection.blue()) / 4);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, blended);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     ToQColor(ContrastTextColor(FromQColor(blended))));
    tree_->setPalette(palette);
}

int TBaseGrFrame::ShowProperties(int kind) {
    const TFontDesc old = cellFont_;
    const int result = ShowTableProperties(*this, false, kind);
    // Only an accepted dialog marks the properties as changed, applies the fonts and scales the
    // columns from the old cell font.
    if (result == QDialog::Accepted) {
        defaultProperties_ = false;
        RequestRefresh(this, 0);
        ApplyFonts();
        ScaleColumnsToFont(old);
    }
    return result;
}

void TBaseGrFrame::EditTableProperties(TOrderCondTypeList* rowTypes, TGridColPropertyList* layout, int kind) {
    // Each page gets its target before it is registered, so the properties dialog opens on the
    // right lists.
    const auto add = [](auto& page, auto* target) {
        page.SetTarget(target);
        RegisterTablePropertyPage(page.Caption(), &page);
    };
    if (rowTypes)
        add(RowColourPropertyPage(), rowTypes);
    if (layout)
        add(CellsPropertyPage(), layout);
    // Column properties are applied again only when a layout page was offered and the dialog was
    // accepted.
    if (ShowProperties(kind) == QDialog::Accepted && layout)
        ApplyColumnProperties();
}

void TBaseGrFrame::SetTableFontMenu(QMenu* menu) {
    tableFontMenu_ = menu;
    // The index of a menu item is turned into a font size by FontSizeAt when it is clicked.
    BuildFontSizeMenu(menu, [this](int index) { FontSizeItemClick(index); });
}

void TBaseGrFrame::CheckFontSizeItem() {
    if (!tableFontMenu_)
        return;
    const int index = FontSizeIndex(cellFont_.Size);
    const QList<QAction*> items = tableFontMenu_->actions();
    // Marks the item for the current cell size; a size with no item (-1) leaves the marks as they
    // are.
    if (index >= 0 && index < items.size())
        items[index]->setChecked(true);
}

void TBaseGrFrame::FontSizeItemClick(int index) {
    const TFontDesc old = cellFont_;
    // A menu choice sets the cell and header fonts to the same size.
    cellFont_.Size = headerFont_.Size = FontSizeAt(index);
    defaultProperties_ = false;
    RequestRefresh(this, 0);
    ApplyFonts();
    ScaleColumnsToFont(old);
}

void TBaseGrFrame::RestoreDefaultProperties() {
    // Already on the defaults, so there is nothing to reload or rescale.
    if (defaultProperties_)
        return;
    const TFontDesc old = cellFont_;
    defaultProperties_ = true;
    LoadDefaultProperties();
    RequestRefresh(this, 0);
    ApplyFonts();
    ScaleColumnsToFont(old);
}

void TBaseGrFrame::ApplyOptions(bool force, const std::string& frameClassName) {
    // Only the frame whose class name matches responds.
    if (!SameText(frameClassName, FrameClassName()))
        return;
    // force drops the user's own properties and returns the frame to the defaults.
    if (force)
        defaultProperties_ = true;
    if (defaultProperties_) {
        LoadDefaultProperties();
        RequestRefresh(this, 0);
    }
}

void TBaseGrFrame::EnableSetDefaultItem(QAction* item) const {
    // The item is enabled only after the user has changed the frame's properties.
    item->setEnabled(!defaultProperties_);
}

void TBaseGrFrame::ApplyLayoutList() {
    if (!layout_ || !model_)
        return;
    for (int i = 0; i < model_->ColumnCount(); ++i)
        layout_->FindOrAdd(model_->Column(i).FieldName).ColWidth = ColumnWidth(i);
    tree_->setUpdatesEnabled(false);
    for (int i = 0; i < model_->ColumnCount(); ++i) {
        const TGridColProperty& entry = layout_->FindOrAdd(model_->Column(i).FieldName);
        SetColumnVisible(i, entry.Visible);
        model_->SetColumnAlignment(i, entry.HAlign);
    }
    // Entries are placed in ascending order of position. Moving a section to position p then only
    // shifts sections at p or later, so the ones already placed stay put.
    layout_->SortByPosition();
    QHeaderView* header = tree_->header();
    // The moves below follow the layout; they must not be captured back into it half-way.
    applyingLayout_ = true;
    for (int e = 0; e < layout_->Count(); ++e) {
        const TGridColProperty& entry = layout_->Items(e);
        for (int i = 0; i < model_->ColumnCount(); ++i)
            if (model_->Column(i).FieldName == entry.Name) {
                // A saved position is clamped into the header's range, which guards against files
                // from a different column count.
                const int to = std::clamp(entry.ColPosition, 0, header->count() - 1);
                header->moveSection(header->visualIndex(i), to);
                break;
            }
    }
    applyingLayout_ = false;
    tree_->setUpdatesEnabled(true);
}

void TBaseGrFrame::LoadLayoutDefaults(const TGridColPropertyList& defaults) {
    if (!layout_)
        return;
    layout_->LoadDefaults(defaults);
    ApplyColumnProperties();
}

void TBaseGrFrame::CaptureLayoutPositions() {
    if (!layout_ || !model_ || applyingLayout_)
        return;
    for (int i = 0; i < model_->ColumnCount(); ++i)
        layout_->FindOrAdd(model_->Column(i).FieldName).ColPosition = tree_->header()->visualIndex(i);
}

void TBaseGrFrame::SaveToXML(pugi::xml_node parent) {
    pugi::xml_node frame = parent.append_child(FrameClassName().c_str());
    frame.append_attribute("defaultProperties") = defaultProperties_ ? 1 : 0;
    pugi::xml_node colls = frame.append_child("Colls");
    // Columns are written only while the tree is visible. Otherwise Colls is saved empty, and
    // LoadFromXML then restores columns only if the model has none.
    if (tree_->isVisible())
        for (int i = 0; i < model_->ColumnCount(); ++i) {
            const TColObject& c = model_->Column(i);
            // Entries are named Col0, Col1, ... by logical index, and LoadFromXML reads them back
            // by the same names.
            pugi::xml_node col = colls.append_child(("Col" + std::to_string(i)).c_str());
            col.append_attribute("fieldName") = c.FieldName.c_str();
            col.append_attribute("displayName") = c.DisplayName.c_str();
            col.append_attribute("sortMode") = c.SortMode;
            col.append_attribute("width") = ColumnWidth(i);
        }
    SaveAdvProperties(frame.append_child("advProperty"));
    if (layout_) {
        // Positions are captured first, so the file holds the current on-screen order.
        CaptureLayoutPositions();
        layout_->SaveToXML(frame);
    }
}

void TBaseGrFrame::LoadFromXML(pugi::xml_node parent) {
    const pugi::xml_node frame = parent.child(FrameClassName().c_str());
    // A missing or empty frame element leaves every setting as it is.
    if (!frame.first_child())
        return;
    defaultProperties_ = ReadIntAttrDef(frame, "defaultProperties", defaultProperties_ ? 1 : 0) != 0;
    const pugi::xml_node colls = frame.child("Colls");
    // Counts the child nodes of Colls, then reads them by name. A missing name gives empty strings
    // and the default values of ReadIntAttrDef.
    const int count = static_cast<int>(std::distance(colls.begin(), colls.end()));
    std::vector<TColObject> loaded;
    for (int n = 0; n < count; ++n) {
        const pugi::xml_node col = colls.child(("Col" + std::to_string(n)).c_str());
        TColObject c;
        c.FieldName = col.attribute("fieldName").value();
        c.DisplayName = col.attribute("displayName").value();
        c.SortMode = static_cast<uint8_t>(ReadIntAttrDef(col, "sortMode", 0));
        c.Width = ReadIntAttrDef(col, "width", 0);
        loaded.push_back(std::move(c));
    }
    const pugi::xml_node adv = frame.child("advProperty");
    // Read only when the element holds something; LoadAdvProperties also applies the fonts.
    if (adv.first_attribute() || adv.first_child())
        LoadAdvProperties(adv);
    // A saved layout of another column set (an older version's) keeps only the flag and fonts.
    if (count == model_->ColumnCount()) {
        ApplyColumnLayout(loaded);
        // Marks the widths as restored, so a later auto-fit without force leaves them alone.
        widthsRestored_ = true;
    }
    if (layout_ && frame.child("GridColPropertyList")) {
        layout_->LoadFromXML(frame.child("GridColPropertyList"));
        ApplyColumnProperties();
        // List and grid agree afterwards, whatever positions the file held.
        CaptureLayoutPositions();
    }
}

void TBaseGrFrame::ApplyColumnLayout(const std::vector<TColObject>& columns) {
    for (const TColObject& c : columns) {
        // Matched by field name, not by position; saved names the model does not know are skipped.
        const int i = FindColumn(c.FieldName);
        if (i < 0)
            continue;
        TColObject& own = model_->Column(i);
        own.DisplayName = c.DisplayName;
        own.SortMode = c.SortMode;
        own.Width = c.Width;
        // A hidden column keeps the width only in the model, and the width is applied when the
        // column is shown.
        if (!tree_->isColumnHidden(i))
            tree_->setColumnWidth(i, c.Width);
        emit model_->headerDataChanged(Qt::Horizontal, i, i);
    }
}

void TBaseGrFrame::SaveAdvProperties(pugi::xml_node advProperty) {
    // An empty key turns off saving that item.
    if (!advKeys_.Font.empty())
        WriteFontAttributes(advProperty.append_child(advKeys_.Font.c_str()), cellFont_);
    if (!advKeys_.HeaderFont.empty())
        WriteFontAttributes(advProperty.append_child(advKeys_.HeaderFont.c_str()), headerFont_);
    if (!advKeys_.Color.empty())
        advProperty.append_attribute(advKeys_.Color.c_str()) = gridColor_;
}

void TBaseGrFrame::LoadAdvProperties(pugi::xml_node advProperty) {
    try {
        if (!advKeys_.Font.empty())
            ReadFontAttributes(advProperty.child(advKeys_.Font.c_str()), cellFont_);
        if (!advKeys_.HeaderFont.empty())
            ReadFontAttributes(advProperty.child(advKeys_.HeaderFont.c_str()), headerFont_);
    } catch (const std::invalid_argument& e) {
        // A font the file cannot parse is logged and skipped; the colour and the ApplyFonts call
        // still run.
        LogFailure("TBaseGrFrame.LoadAdvProperties", e);
    }
    if (!advKeys_.Color.empty() && advProperty.attribute(advKeys_.Color.c_str()))
        SetGridColor(ReadIntAttrDef(advProperty, advKeys_.Color.c_str(), gridColor_));
    ApplyFonts();
}

void TBaseGrFrame::LoadDefaultProperties() {
    TProgramOptions* options = ProgramOptions();
    // Without program options the frame keeps its current properties.
    if (!options)
        return;
    try {
        if (!advKeys_.Font.empty())
            cellFont_ = options->GetFont(advKeys_.Font);
        if (!advKeys_.HeaderFont.empty())
            headerFont_ = options->GetFont(advKeys_.HeaderFont);
        if (!advKeys_.Color.empty())
            SetGridColor(options->GetColor(advKeys_.Color));
    } catch (const std::exception& e) {
        // Any exception is logged, and the keys after the failing one are skipped.
        LogFailure("TBaseGrFrame.LoadDefaultProperties", e);
    }
}

void TBaseGrFrame::SaveDefaultProperties() {
    // Mirrors LoadDefaultProperties and writes each item that has a key.
    TProgramOptions* options = ProgramOptions();
    if (!options)
        return;
    try {
        if (!advKeys_.Font.empty())
            SetOptionFont(*options, advKeys_.Font, cellFont_);
        if (!advKeys_.HeaderFont.empty())
            SetOptionFont(*options, advKeys_.HeaderFont, headerFont_);
        if (!advKeys_.Color.empty())
            options->SetColor(advKeys_.Color, gridColor_);
    } catch (const std::exception& e) {
        LogFailure("TBaseGrFrame.SaveDefaultProperties", e);
    }
}

} // namespace korvane
