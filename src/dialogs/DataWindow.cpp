/*
 * A floating, always-on-top tool window that lists label and value rows for the data items being
 * inspected, in a two-column tree. ShowValues formats the items through BuildInspectRows and fills
 * the rows, reusing them when the items' signature and the row count match. ShowValues also
 * records the row count for the items, and UpdateRowCount (called from ShowInspect) applies it.
 * FitToRows then sizes the window to that many rows, but only while the shared
 * NavigatorIni().InspectAutoSize flag is on. The context-menu action writes that flag and switches
 * the header between fitted and stretched columns.
 */
#include "dialogs/DataWindow.h"

#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "settings/ProgramOptions.h"
#include "shell/NavigatorIni.h"

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

TStaiesInfoWND::TStaiesInfoWND(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("StaiesInfoWND"));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("VST"));
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->header()->setStretchLastSection(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    // The switch of automatic sizing (the window's caption holds no buttons of ours here): on,
    // the window fits its rows and columns; off, it keeps the size the user gives it and the
    // columns share its width.
    autoSize_ = new QAction(QStringLiteral("Auto size"), this);
    autoSize_->setObjectName(QStringLiteral("AutoSizeItem"));
    autoSize_->setCheckable(true);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    list_->addAction(autoSize_);
    connect(autoSize_, &QAction::toggled, this, [this](bool on) {
        NavigatorIni().InspectAutoSize = on;
        list_->header()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Stretch);
        if (on) {
            list_->resizeColumnToContents(0);
            list_->resizeColumnToContents(1);
            FitToRows();
        }
    });
    Localize();
}

void TStaiesInfoWND::Localize() {
    setWindowTitle(ToQ(Dictionary().GetText("StaiesInfoWND.Caption", "Inspect")));
}

void TStaiesInfoWND::ShowInspect(int chartType) {
    Localize();
    // QAction emits toggled only when the checked state changes, so the header mode and sizing are
    // reapplied only when the stored flag differs from the action.
    autoSize_->setChecked(NavigatorIni().InspectAutoSize);
    UpdateRowCount(chartType);
    show();
    // The stored option is read after showing, so it takes effect from the next ShowValues;
    // without the option, the current value stays.
    if (TProgramOptions* options = ProgramOptions())
        colored_ = options->GetBoolDef("ColoredInspect", colored_);
}

void TStaiesInfoWND::ShowValues(const std::vector<const TData*>& items, int decimals, int chartType) {
    TInspectFormat format;
    format.Decimals = decimals;
    format.ChartType = chartType;
    format.Colored = colored_;
    if (TProgramOptions* options = ProgramOptions()) {
        format.DateTimeFormat = options->DateFormat + " " + options->TimeFormat;
        // The -1 default leaves the format's own digit count in place; any stored value of 0 or
        // more replaces it.
        const int digits = options->GetIntDef("InspectWinDigitsAfterPoint", -1);
        if (digits >= 0)
            format.OutputDigits = digits;
    }
    const std::vector<TInspectRow> rows = BuildInspectRows(items, format);
    // Stored here but not applied until UpdateRowCount copies it into rowsToShow_.
    nextRowCount_ = InspectRowCount(items, chartType);
    const std::string signature = InspectSignature(items);
    // The same kinds and count: overwritten in place, so the list does not flicker.
    if (signature != signature_ || list_->topLevelItemCount() != static_cast<int>(rows.size())) {
        list_->clear();
        // Empty items are created first; the loop below fills every one, whether new or reused.
        for (size_t i = 0; i < rows.size(); ++i)
            new QTreeWidgetItem(list_);
        signature_ = signature;
    }
    const QColor plain = list_->palette().color(QPalette::Text);
    for (size_t i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(i));
        item->setText(0, ToQ(rows[i].Label));
        item->setText(1, ToQ(rows[i].Value));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The packed colour keeps red in the low byte, then green, then blue: 0x0080FF gives red
        // 255, green 128, blue 0. Rows without a colour use the palette's text colour.
        const QColor colour = rows[i].Color
                                  ? QColor(int(*rows[i].Color & 0xFF), int((*rows[i].Color >> 8) & 0xFF),
                                           int((*rows[i].Color >> 16) & 0xFF))
                                  : plain;
        item->setForeground(0, colour);
        item->setForeground(1, colour);
    }
    if (NavigatorIni().InspectAutoSize) {
        list_->resizeColumnToContents(0);
        list_->resizeColumnToContents(1);
        FitToRows();
    }
}

// The chart type is ignored; the count comes from the last ShowValues call.
void TStaiesInfoWND::UpdateRowCount(int) {
    rowsToShow_ = nextRowCount_;
    FitToRows();
}

void TStaiesInfoWND::FitToRows() {
    if (!NavigatorIni().InspectAutoSize)
        return;
    // A 13-pixel font gives 17-pixel rows; rows are never shorter than 16.
    const int rowHeight = std::max(list_->fontMetrics().height() + 4, 16);
    const int frame = list_->frameWidth() * 2;
    // The scrollbar's width is added only when there are more items than rows to show. Columns of
    // 80 and 60 with a one-pixel frame give 80+60+2+2 = 144.
    const int width =
        list_->columnWidth(0) + list_->columnWidth(1) + frame + 2 +
        (list_->topLevelItemCount() > rowsToShow_ ? list_->verticalScrollBar()->sizeHint().width() : 0);
    // With 5 rows of 17 and that frame, the height is 85+2+4 = 91; the width is never less than
    // 120.
    resize(std::max(width, 120), rowsToShow_ * rowHeight + frame + 4);
}

} // namespace korvane
