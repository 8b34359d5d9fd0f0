/*
 * Builds the closed positions window, with a row of two date pickers and Submit above the closed
 * positions frame, and runs one closed-position request at a time. Submit gives the chosen range
 * to the frame, installs a reply handler on the container and sends the request. Until the handler
 * runs or the send fails, waiting_ is set, Submit is disabled and the wait cursor is shown;
 * EndWaiting undoes all three together. The first show after construction, or after a desktop
 * restore, submits once by itself.
 */
#include "grids/ui/ClosedPositionsWindow.h"

#include "core/ActivityLogSink.h"
#include "core/Dictionary.h"
#include "core/ServerClock.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "grids/ui/ClosedPositionsFrame.h"
#include "market/ClosedPositionContainer.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Only the calendar day is kept, at midnight, so picking the same day in both pickers gives begin
// equal to end.
TDateTime DateOf(const QDateEdit& picker) {
    const QDate d = picker.date();
    return EncodeDateTime(d.year(), d.month(), d.day());
}

} // namespace

TClosedPositionsWindow::TClosedPositionsWindow(QWidget* parent)
    : TGridFrameWindow("TClosedPositionsWindow", "TClosedPositionsFrame", parent) {
    auto* client = new QWidget;
    auto* top = new QWidget(client);
    top->setObjectName("TopPanel");
    label1_ = new QLabel("Beginning date", top);
    label1_->setObjectName("Label1");
    start_ = new QDateEdit(top);
    start_->setObjectName("StartDateTimePicker");
    label2_ = new QLabel("Ending date", top);
    label2_->setObjectName("Label2");
    end_ = new QDateEdit(top);
    end_->setObjectName("EndDateTimePicker");
    submit_ = new QPushButton("Submit", top);
    submit_->setObjectName("SubmitButton");
    for (QDateEdit* picker : {start_, end_}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat("yyyy-MM-dd");
    }
    // The default range is the two days before today plus today.
    const QDate today = QDate::currentDate();
    start_->setDate(today.addDays(-2));
    end_->setDate(today);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(6, 4, 6, 4);
    for (QWidget* w : std::initializer_list<QWidget*>{label1_, start_, label2_, end_, submit_})
        row->addWidget(w);
    row->addStretch(1);

    frame_ = new TClosedPositionsFrame(client);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top);
    column->addWidget(frame_, 1);
    SetGridFrame(frame_, "ClosedPositionsFrame1", client);
    SetWindowCaption("Closed position");
    connect(submit_, &QPushButton::clicked, this, [this] { SubmitButtonClick(); });
    resize(760, 300);
}

// The reply handler captures this, so a request still pending when the window goes away must have
// its handler cleared first. EndWaiting then restores the cursor that Submit pushed.
TClosedPositionsWindow::~TClosedPositionsWindow() {
    if (waiting_)
        ClosedPositionContainer().SetReplyHandler(nullptr);
    EndWaiting();
}

void TClosedPositionsWindow::Localize() {
    ApplyDialogFont(this);
    const TDictionary& d = Dictionary();
    label1_->setText(ToQ(d.GetText("ClosedPositionsWindow.LabelBeginningdate", "Beginning date")));
    label2_->setText(ToQ(d.GetText("ClosedPositionsWindow.LabelEndingdate", "Ending date")));
    submit_->setText(ToQ(d.GetText("ClosedPositionsWindow.ButtonSubmit", "Submit")));
    frame_->LocalizeCaptions();
}

void TClosedPositionsWindow::LoadFrame(pugi::xml_node node) {
    frame_->LoadFromNode(node);
}

void TClosedPositionsWindow::SaveFrame(pugi::xml_node windowNode) {
    frame_->SaveToNode(windowNode);
}

// Every show posts a grid refresh from the container as it is now. submitOnShow_ starts true and
// is cleared before submitting, so only the first show, or the first one after
// SetRestoredFromDesktop(true), sends a request.
void TClosedPositionsWindow::showEvent(QShowEvent* event) {
    TGridFrameWindow::showEvent(event);
    frame_->RequestRefresh(this, 0);
    if (submitOnShow_) {
        submitOnShow_ = false;
        SubmitButtonClick();
    }
}

void TClosedPositionsWindow::SubmitButtonClick() {
    // A second click while waiting would replace the handler and push a second override cursor,
    // and EndWaiting restores only one.
    if (waiting_)
        return;
    submit_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waiting_ = true;
    const TDateTime begin = DateOf(*start_), end = DateOf(*end_);
    // The frame gets the same range that is sent, so its report menu covers the requested days.
    frame_->SetDates(begin, end);
    TClosedPositionContainer& container = ClosedPositionContainer();
    // The handler is in place before the request goes out.
    container.SetReplyHandler([this](TClosedPositionContainer& c) { ClosedPositionsResponse(c); });
    if (container.RequestClosedPositions(begin, end) == TClosedPositionContainer::RequestResult::Sent)
        return;
    // No reply will come: Submit works again at once and the log says why.
    container.SetReplyHandler(nullptr);
    EndWaiting();
    AddActivityLogEntry(MessageKindError, NoActionIndex,
                        {Dictionary().GetText("ClosedPositionsWindow.NotSent",
                                              "Closed positions were not requested: not logged in")},
                        ServerNow());
}

// The handler is one-shot: it removes itself on the first reply and enables Submit again.
void TClosedPositionsWindow::ClosedPositionsResponse(TClosedPositionContainer& container) {
    container.SetReplyHandler(nullptr);
    EndWaiting();
}

// The waiting_ guard makes the cursor restore happen once per Submit, even though the destructor
// calls this every time.
void TClosedPositionsWindow::EndWaiting() {
    if (!waiting_)
        return;
    waiting_ = false;
    submit_->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

} // namespace korvane
