/*
 * Lets the user place a signal in a new chart pane or in one of the existing panes, and marks the
 * pane chosen in the list on the chart itself. Execute fills the dialog from PaneChoices, runs it
 * modally and maps the list row back to a pane through panes_, which holds the panes in row order.
 * At most one TPaneHighlight exists at a time: each change of row or choice deletes the old one
 * before making the next, and both Execute and the destructor stop it.
 */
#include "alerts/ui/SelectFrameDialog.h"

#include "alerts/StudyPlacement.h"
#include "alerts/ui/OkCancelButtons.h"
#include "chartwin/ChartPane.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

// The highlight is a child of the pane and filters the events of the chart area. A 400 ms timer
// toggles on_ and repaints, so the frame blinks.
TPaneHighlight::TPaneHighlight(TGrFrame& pane) : QObject(&pane), pane_(pane), area_(pane.ChartArea()) {
    setObjectName(QStringLiteral("PaneHighlight"));
    area_->installEventFilter(this);
    auto* blink = new QTimer(this);
    connect(blink, &QTimer::timeout, this, [this] {
        on_ = !on_;
        if (area_)
            area_->update();
    });
    blink->start(400);
    area_->update();
}

// Removing the filter and repainting wipes the mark off the pane.
TPaneHighlight::~TPaneHighlight() {
    if (area_) {
        area_->removeEventFilter(this);
        area_->update();
    }
}

// Re-sends the paint event with painting_ set, so the nested call passes it through to the chart
// untouched. It then draws the dotted frame on top and returns true so the event is not delivered
// twice. For a 200 by 100 area, rect() runs from 0,0 to 199,99 and the frame from 3,3 to 195,95.
bool TPaneHighlight::eventFilter(QObject* watched, QEvent* event) {
    if (watched != area_ || event->type() != QEvent::Paint || painting_)
        return false;
    // The chart paints first; the mark goes over it.
    painting_ = true;
    QCoreApplication::sendEvent(watched, event);
    painting_ = false;
    if (on_) {
        QPainter painter(area_);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(area_->rect().adjusted(3, 3, -4, -4));
    }
    return true;
}

TSelectFrameForSignal::TSelectFrameForSignal()
    : NewFrameRadioButton(new QRadioButton(Term("SelectFrameForSignal.NewFrameRadioButton.Caption", "New frame"), this)),
      ExistentFrameRadioButton(
          new QRadioButton(Term("SelectFrameForSignal.ExistentFrameRadioButton.Caption", "Existent frame"), this)),
      FramesListBox(new QListWidget(this)) {
    setObjectName(QStringLiteral("SelectFrameForSignal"));
    setWindowTitle(Term("SelectFrameForSignal.caption", "Select frame"));
    NewFrameRadioButton->setObjectName(QStringLiteral("NewFrameRadioButton"));
    ExistentFrameRadioButton->setObjectName(QStringLiteral("ExistentFrameRadioButton"));
    FramesListBox->setObjectName(QStringLiteral("FramesListBox"));
    const TOkCancelButtons buttons = MakeOkCancelButtons(*this);
    OKButton = buttons.Ok;
    auto* root = new QVBoxLayout(this);
    root->setSpacing(5);
    root->addWidget(NewFrameRadioButton);
    root->addWidget(ExistentFrameRadioButton);
    root->addWidget(FramesListBox, 1);
    root->addLayout(CentredButtonRow({buttons.Ok, buttons.Cancel}));
    connect(NewFrameRadioButton, &QRadioButton::toggled, this, [this] { ChoiceChanged(); });
    connect(FramesListBox, &QListWidget::currentRowChanged, this, [this] { HighlightSelected(); });
    ApplyDialogFont(this);
}

TSelectFrameForSignal::~TSelectFrameForSignal() {
    StopHighlight();
}

// Returns 1 on OK and 2 otherwise. chosen is a pane only for OK with Existent frame checked and a
// valid row; in every other case it is null.
int TSelectFrameForSignal::Execute(TGrFrameSet& body, const TSignal& definition, TGrFrame*& chosen) {
    TSelectFrameForSignal dialog;
    dialog.SelectPane(body, definition);
    const int result = dialog.exec() == QDialog::Accepted ? 1 : 2;
    const int row = dialog.FramesListBox->currentRow();
    chosen = result == 1 && dialog.ExistentFrameRadioButton->isChecked() && row >= 0 &&
                     row < static_cast<int>(dialog.panes_.size())
                 ? dialog.panes_[static_cast<size_t>(row)]
                 : nullptr;
    dialog.StopHighlight();
    dialog.panes_.clear();
    return result;
}

void TSelectFrameForSignal::SelectPane(TGrFrameSet& body, const TSignal& definition) {
    FramesListBox->clear();
    panes_.clear();
    for (const TPaneChoice& choice : PaneChoices(body, definition)) {
        panes_.push_back(choice.Pane);
        FramesListBox->addItem(ToQ(choice.Caption));
    }
    // On a fresh dialog neither button is checked, so checking this one emits no toggled from
    // NewFrameRadioButton, and ChoiceChanged is called directly. Setting row 0 afterwards starts
    // the highlight.
    ExistentFrameRadioButton->setChecked(true);
    ChoiceChanged();
    if (!panes_.empty())
        FramesListBox->setCurrentRow(0);
}

TGrFrame* TSelectFrameForSignal::HighlightedPane() const {
    return highlight_ ? &highlight_->Pane() : nullptr;
}

void TSelectFrameForSignal::ChoiceChanged() {
    const bool existent = ExistentFrameRadioButton->isChecked();
    FramesListBox->setEnabled(existent);
    // Nothing to join: only a new pane can be confirmed.
    OKButton->setEnabled(!existent || !panes_.empty());
    if (existent)
        HighlightSelected();
    else
        StopHighlight();
}

void TSelectFrameForSignal::HighlightSelected() {
    StopHighlight();
    const int row = FramesListBox->currentRow();
    if (ExistentFrameRadioButton->isChecked() && row >= 0 && row < static_cast<int>(panes_.size()))
        highlight_ = new TPaneHighlight(*panes_[static_cast<size_t>(row)]);
}

void TSelectFrameForSignal::StopHighlight() {
    // Deleting the highlight runs its destructor, which clears the mark from the pane.
    delete highlight_.data();
}

} // namespace korvane
