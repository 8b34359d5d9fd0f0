/*
 * Builds the "Price Alerts" window and keeps its lines in step with the alert list. The
 * constructor lays out a tree list beside a column of four buttons and wires header clicks and
 * button clicks to the handlers. Refresh rebuilds every line from a fresh copy of the list, sorted
 * by `sortColumn_` and `direction_`, and keeps `copies_` indexed exactly like the lines. Add and
 * Edit go through the alert editor and refresh only after OK; Delete asks first, removes the alert
 * by id, refreshes and reselects a nearby line. `ShowPriceAlertsWindow` uses a file-level pointer
 * to refuse a second window while one is running.
 */
#include "alerts/ui/Alerts.h"

#include "alerts/PriceAlertList.h"
#include "alerts/ui/AlertPropertiesEditor.h"
#include "alerts/ui/OkCancelButtons.h"
#include "core/ui/DialogFont.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "market/InstrumentContainer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {

// The image list that supplies both the line icon (used in Refresh) and the header sort arrows
// (used in ListViewColumnClick).
const QString GridImages = QStringLiteral("GridCommonImageList");
constexpr int LineImage = 5, AscendingImage = 0, DescendingImage = 1;
// Must match the three header labels set in Localize and the three texts each line gets;
// ListViewColumnClick clears this many header icons.
constexpr int ColumnCount = 3;

// Instrument names and messages compare as ordinal strings, prices as numbers; any other
// column leaves the order.
int AlertListCompare(const Talert& a, const Talert& b, int column) {
    // Column numbers follow the header order. The result is negative, zero or positive, so the
    // sort lambda can flip it by multiplying with `direction_`.
    switch (column) {
    case 0:
        return a.InstrumentName.compare(b.InstrumentName);
    case 1:
        // An explicit -1/0/1 instead of a difference, so the result is an int whatever the size of
        // the price gap.
        return a.Price < b.Price ? -1 : a.Price > b.Price ? 1 : 0;
    case 2:
        return a.Description.compare(b.Description);
    default:
        return 0;
    }
}

// The window shown while it is open.
TAlerts* OpenWindow = nullptr;

} // namespace

// The buttons start with empty texts; Localize fills them in later.
TAlerts::TAlerts(TalertList& alerts, QWidget* parent)
    : QDialog(parent), alerts_(alerts), list_(new QTreeWidget(this)),
      add_(NamedButton(this, "ADDButton", QString())), edit_(NamedButton(this, "EditButton", QString())),
      delete_(NamedButton(this, "DelButton", QString())),
      close_(NamedButton(this, "CloseButton", QString())) {
    setObjectName(QStringLiteral("Alerts"));
    setModal(true);
    list_->setObjectName(QStringLiteral("ListView"));
    list_->setColumnCount(ColumnCount);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(false);
    // Price and message headers are right-aligned to match the per-line alignment that Refresh
    // sets.
    for (int column : {1, 2})
        list_->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    // The selection keeps its colour when the list loses the focus.
    QPalette palette = list_->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    list_->setPalette(palette);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(5);
    // With auto-default off, a button does not become the default merely by taking the focus, so
    // Enter does not press whichever button was last focused.
    for (QPushButton* b : {add_, edit_, delete_, close_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(5, 5, 5, 5);
    root->setSpacing(5);
    // The stretch factor gives all extra width to the list; the button column keeps its own size.
    root->addWidget(list_, 1);
    root->addLayout(buttons);

    connect(list_->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListViewColumnClick(column); });
    connect(add_, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(edit_, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteClick(); });
    // Close ends the dialog with `mrOk`, but ShowPriceAlertsWindow ignores the result.
    connect(close_, &QPushButton::clicked, this, [this] { done(mrOk); });

    // The lines and texts are in place before `adjustSize`, so the first size fits them (columns
    // resize to their contents). That size then becomes the minimum.
    Refresh();
    ApplyDialogFont(this);
    Localize();
    adjustSize();
    setMinimumSize(size());
}

void TAlerts::Localize() {
    setWindowTitle(Term("Alerts.Caption", "Price Alerts"));
    list_->setHeaderLabels({Term("Alerts.AlertInstrument", "Instrument"), Term("Alerts.AlertPrice", "Price"),
                            Term("Alerts.AlertDiscription", "Message")});
    add_->setText(Term("ADDButton", "Add"));
    edit_->setText(Term("EditButton", "Edit"));
    delete_->setText(Term("DelButton", "Delete"));
    close_->setText(Term("CloseButton", "Close"));
}

void TAlerts::Refresh() {
    list_->clear();
    copies_.clear();
    // When the list gives no copies the window stays empty; `copies_` is already cleared, so
    // LineAlert holds nothing stale.
    std::optional<std::vector<Talert>> copies = alerts_.CopyAlerts(false, {});
    if (!copies)
        return;
    // With direction 0 the list's own order stays. The stable sort keeps that order among equal
    // keys. Example: with direction -1 and a compare of 1 (a after b), the product is -1 < 0, so a
    // goes first and the order is descending.
    if (direction_ != 0)
        std::stable_sort(copies->begin(), copies->end(), [this](const Talert& a, const Talert& b) {
            return AlertListCompare(a, b, sortColumn_) * direction_ < 0;
        });
    const QIcon image = ImageListIcon(GridImages, LineImage);
    for (Talert& copy : *copies) {
        // An alert whose instrument is not found gets neither a line nor a copy, which keeps
        // `copies_[i]` matched to top-level item i.
        const TInstrumentModel* instrument = InstrumentContainer().FindById(copy.InstrumentId);
        if (!instrument)
            continue;
        auto* line = new QTreeWidgetItem(
            list_, {ToQ(instrument->Name()), ToQ(instrument->FormatRate(copy.Price)), ToQ(copy.Description)});
        line->setIcon(0, image);
        line->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        line->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The copy is stored only after its line exists, so the two stay index-aligned.
        copies_.push_back(std::move(copy));
    }
}

// Example: the sort column starts at -1 and the direction at 0. A first click on Price only makes
// it the sort column, since the direction stays 0. A second click sorts ascending.
void TAlerts::ListViewColumnClick(int column) {
    if (column == sortColumn_)
        direction_ = direction_ == -1 ? 0 : direction_ == 0 ? 1 : -1;
    sortColumn_ = column;
    // Every header icon is cleared before one is set, so at most the sort column shows an arrow,
    // and none shows when the direction is 0.
    for (int i = 0; i < ColumnCount; ++i)
        list_->headerItem()->setIcon(i, QIcon());
    if (direction_ != 0)
        list_->headerItem()->setIcon(
            column, ImageListIcon(GridImages, direction_ > 0 ? AscendingImage : DescendingImage));
    Refresh();
}

int TAlerts::SelectedLine() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    // Selection is single, so the front item is the only one; -1 means nothing is selected.
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.front());
}

void TAlerts::SelectLine(int line) {
    // An out-of-range line, such as -1 after the last alert is deleted, gives no item and selects
    // nothing.
    if (QTreeWidgetItem* item = list_->topLevelItem(line))
        list_->setCurrentItem(item);
}

void TAlerts::AddClick() {
    // A null alert, instrument -1 and no price make the editor create a new alert. The lines are
    // refreshed only after OK.
    if (ShowAlertPropertiesEditor(alerts_, nullptr, -1, 0, false, this))
        Refresh();
}

void TAlerts::EditClick() {
    const int line = SelectedLine();
    if (line < 0)
        return;
    // The alert is taken by value, so the editor's input does not depend on `copies_`, which the
    // following Refresh clears.
    const Talert copy = LineAlert(line);
    if (ShowAlertPropertiesEditor(alerts_, &copy, -1, 0, false, this))
        Refresh();
}

void TAlerts::DeleteClick() {
    const int line = SelectedLine();
    if (line < 0)
        return;
    // Any answer other than `mrOk` leaves the alert in place.
    if (TConfirmWindow::Execute(FromQ(Term("Alerts.delMSG", "Do your realy wont to delete alert")), this) !=
        mrOk)
        return;
    // The alert is removed by its id, because line positions index only the window's own copies.
    alerts_.Remove(LineAlert(line).Id);
    Refresh();
    const int count = list_->topLevelItemCount();
    SelectLine(line < count ? line : count - 1);
}

void TAlerts::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring happens after the base show, once the window has its final size.
    CentreOnOwner(*this);
}

bool ShowPriceAlertsWindow(TalertList& alerts, QWidget* parent) {
    // `OpenWindow` is set only during `exec`, so a call made from inside the running window's
    // event loop returns here at once.
    if (OpenWindow)
        return false;
    TAlerts window(alerts, parent);
    OpenWindow = &window;
    window.exec();
    OpenWindow = nullptr;
    return true;
}

} // namespace korvane
