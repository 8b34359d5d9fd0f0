/*
 * Collects fired alerts into a checkable list and, on closing, removes the checked ones from their
 * lists. AddFiredAlert appends a line together with a copy in copies_, so row i and copies_[i]
 * describe the same alert. done is reached through OK, reject or the window closing, and it runs
 * FormClose before the dialog ends. FormClose dispatches each checked copy by its kind to prices_,
 * fibonacci_ or tools_, then empties both the list and copies_.
 */
#include "alerts/ui/PriceAlertDialog.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {
constexpr int Gap = 5;
constexpr int PictureSize = 32; // within the 33 × 33 the picture may take
} // namespace

TPriceAlertDialog::TPriceAlertDialog(TalertList& prices, TFibAlertList& fibonacci, TDrawToolAlertList& tools,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), prices_(prices), fibonacci_(fibonacci), tools_(tools),
      picture_(new QLabel(this)), list_(new QListWidget(this)), ok_(new QPushButton(this)) {
    setObjectName(QStringLiteral("PriceAlertDialog"));
    setModal(false);
    list_->setObjectName(QStringLiteral("AlertsCheckListBox"));
    ok_->setObjectName(QStringLiteral("OkBitBtn"));
    picture_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(PictureSize, PictureSize));
    picture_->setAlignment(Qt::AlignTop);

    auto* centre = new QHBoxLayout;
    centre->setSpacing(Gap);
    centre->addWidget(picture_);
    centre->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addStretch();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(Gap, Gap, Gap, Gap);
    root->setSpacing(Gap);
    root->addLayout(centre, 1);
    root->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    Localize();
}

void TPriceAlertDialog::AddFiredAlert(const std::string& line, TFiredAlert copy) {
    const bool shown = isVisible();
    // This runs only before a batch is shown. The list may then grow to half the available width
    // of the dialog's screen, or of the primary screen when the dialog has none yet.
    if (!shown)
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
            list_->setMaximumWidth(screen->availableGeometry().width() / 2);
    auto* item = new QListWidgetItem(ToQ(line), list_);
    // Lines start checked, so closing at once removes every alert shown.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    copies_.push_back(std::move(copy));
    if (!shown)
        Localize();
    // Runs for every line, so a longer line widens the list up to its cap.
    FitList();
    if (!shown)
        show();
}

void TPriceAlertDialog::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TPriceAlertDialog::FormClose() {
    // The loop is bounded by both counts, so a line without a copy is skipped instead of being
    // read past the end of copies_.
    for (int i = 0; i < list_->count() && size_t(i) < copies_.size(); ++i) {
        if (list_->item(i)->checkState() != Qt::Checked)
            continue;
        // Failures are caught per alert, so one failing removal still lets the later checked
        // alerts go.
        try {
            std::visit(
                [this](const auto& alert) {
                    using Alert = std::decay_t<decltype(alert)>;
                    if constexpr (std::is_same_v<Alert, Talert>)
                        prices_.Remove(alert.Id);
                    else if constexpr (std::is_same_v<Alert, TFibAlert>)
                        fibonacci_.RemoveAndNotify(alert.Id);
                    else
                        tools_.RemoveAndNotify(alert.Id);
                },
                copies_[size_t(i)]);
        } catch (const std::exception& e) {
            LogFailure("Removing a fired alert", e);
        }
    }
    // Unchecked copies are only dropped here; their alerts stay in their lists.
    copies_.clear();
    list_->clear();
}

void TPriceAlertDialog::Localize() {
    ApplyDialogFont(this);
    const TDictionary& d = Dictionary();
    setWindowTitle(ToQ(d.GetText("PriceAlert1WindowCaption", "Price alert")));
    ok_->setText(ToQ(d.GetText("ButtonOk", "OK")));
}

// The list as wide as its longest line, up to its maximum width.
void TPriceAlertDialog::FitList() {
    // The width needed is the widest line plus both frame edges and a scroll bar. For example, 300
    // + 2 × 1 + 16 = 318, which is then capped by the half-screen maximum.
    const int content = list_->sizeHintForColumn(0) + 2 * list_->frameWidth() +
                        list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    list_->setMinimumWidth(std::min(content, list_->maximumWidth()));
    adjustSize();
}

} // namespace korvane
