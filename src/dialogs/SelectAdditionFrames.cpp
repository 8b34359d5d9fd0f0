/*
 * Turns supplementary frame names into localized captions and runs a checklist dialog that lets
 * the user pick which of those frames to show. The constructor places the list in the centre of a
 * border layout and the OK and Cancel buttons in a flow layout on the right. Execute rebuilds the
 * items from the offered names, with each raw name stored in the item's user data. It runs the
 * modal loop, collects the checked names, then empties the list again. ShowSelectAdditionFrames
 * creates the dialog over the active window for a single run.
 */
#include "dialogs/SelectAdditionFrames.h"

#include "core/ui/BorderLayout.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"

#include <QApplication>
#include <QListWidget>

#include <algorithm>

namespace korvane {

// Names not matched here are shown unchanged; both spreadsheet names share one caption.
QString FrameCaption(const std::string& name) {
    if (name == "Accounts")
        return Term("AccountInformationWCaption", "Accounts");
    if (name == "Spreadsheet" || name == "Spreadsheet long")
        return Term("SpreadsheetWCaption", "Spreadsheet");
    if (name == "Open positions")
        return Term("OpenPositionsFrame.FrameCaption", "Open Position");
    if (name == "Order list")
        return Term("OrdersWCaption", "Orders");
    if (name == "Summary by accounts")
        return Term("SummaryOpenPositionFrameFrameCaption", "Summary by accounts");
    return ToQ(name);
}

TSelectAdditionFrames::TSelectAdditionFrames(QWidget* owner) : TLayoutDialog(owner) {
    setObjectName(QStringLiteral("SelectAdditionFrames"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    FramesCheckListBox = new QListWidget(this);
    FramesCheckListBox->setObjectName(QStringLiteral("FramesCheckListBox"));
    FramesCheckListBox->resize(200, 120);
    auto* buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("LPanel"));
    // The buttons share one width and are laid out within buttonPanel with 5-pixel gaps.
    auto* flow = new TflowLayout(this);
    flow->Host = buttonPanel;
    flow->Gap = 5;
    flow->LineGap = 5;
    flow->GrowToWidest = true;
    flow->EqualWidth = true;
    OKButton = new TlayoutBitBtn(buttonPanel);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new TlayoutBitBtn(buttonPanel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    for (TlayoutBitBtn* button : {OKButton, CancelButton}) {
        button->setAutoDefault(false);
        flow->AddControl(button)->Flags = 1;
    }
    // OK closes with mrOk through the layout dialog's modal result; Cancel rejects.
    connect(OKButton, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, &TLayoutDialog::reject);
    // Captions are set before the layout is finished, and again by each Execute.
    Localize();
    top_ = new TborderLayout(this);
    top_->Host = this;
    top_->SetRegion(TborderLayout::CentreRegion, FramesCheckListBox, nullptr);
    top_->SetRegion(TborderLayout::RightRegion, buttonPanel, flow);
    FinishLayout(top_);
}

void TSelectAdditionFrames::Localize() {
    ApplyDialogFont(this);
    OKButton->SetCaption(Term("ButtonOK", "OK"));
    CancelButton->SetCaption(Term("ButtonCancel", "Cancel"));
    setWindowTitle(Term("SelectAdditionFrames.Caption", "Select frames"));
}

int TSelectAdditionFrames::Execute(const std::vector<std::string>& offered,
                                   const std::vector<std::string>& shown, std::vector<std::string>& chosen) {
    FramesCheckListBox->clear();
    // Emptied first, so `chosen` holds only this run's picks.
    chosen.clear();
    for (const std::string& name : offered) {
        auto* item = new QListWidgetItem(FrameCaption(name), FramesCheckListBox);
        // The untranslated name kept here is what goes back into `chosen`, not the caption.
        item->setData(Qt::UserRole, ToQ(name));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Names in `shown` that are not offered create no item and are ignored.
        const bool isShown = std::find(shown.begin(), shown.end(), name) != shown.end();
        item->setCheckState(isShown ? Qt::Checked : Qt::Unchecked);
    }
    Localize();
    // Redone because the items and captions have changed since construction.
    RelayoutKeepingMinimum(top_);
    if (QWidget* over = parentWidget())
        move(over->geometry().center() - rect().center());
    const int result = ShowModal();
    // Read whatever the modal result, so Cancel also fills `chosen` with the current checks.
    for (int i = 0; i < FramesCheckListBox->count(); ++i)
        if (QListWidgetItem* item = FramesCheckListBox->item(i); item->checkState() == Qt::Checked)
            chosen.push_back(item->data(Qt::UserRole).toString().toStdString());
    // The items are removed once read, so none survive into the next Execute.
    FramesCheckListBox->clear();
    return result;
}

int ShowSelectAdditionFrames(const std::vector<std::string>& offered, const std::vector<std::string>& shown,
                             std::vector<std::string>& chosen) {
    // activeWindow() may be null; the dialog then has no parent and is not centred.
    TSelectAdditionFrames dialog(QApplication::activeWindow());
    return dialog.Execute(offered, shown, chosen);
}

} // namespace korvane
