/*
 * Shows one editable rate under a message line and, on OK, parses it and hands it with the event
 * key to the setter. The constructor sets up the edit with the chart's decimals and a "." mark,
 * builds a one-row grid with the message panel in the top region, and Execute relocalizes,
 * relayouts and runs the modal loop.
 */
#include "dialogs/ChangeIOrderValue.h"

#include "core/NumberText.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/DialogPages.h"

#include <QMessageBox>

#include <stdexcept>

namespace korvane {

TChangeIOrderValueWindow::TChangeIOrderValueWindow(std::string eventKey, int digits, double value,
                                                   TIndicatorOrderRateSetter setRate, QWidget* owner)
    : TLayoutDialog(owner), eventKey_(std::move(eventKey)), setRate_(std::move(setRate)) {
    setObjectName(QStringLiteral("ChangeIOrderValueWindow"));
    MsgPanel = NewLayoutLabel("MsgPanel");
    RateLabel = NewLayoutLabel("RateLabel");
    RateMaskEdit = new TCurrencyMaskEditACT;
    RateMaskEdit->setObjectName(QStringLiteral("RateMaskEdit"));
    RateMaskEdit->SetDcmSeparator(QLatin1Char('.'));
    RateMaskEdit->SetAfterPoint(digits);
    RateMaskEdit->SetBeforePoint(4);
    RateMaskEdit->SetValue(value);
    // A fixed width of 100 pixels; the height follows the edit's own size hint.
    RateMaskEdit->resize(100, RateMaskEdit->sizeHint().height());
    Buttons = BuildDialogButtons(*this);
    ShowDefaultButton(Buttons, false);
    Localize();
    // The message panel is not one of the grid rows, so it gets the dialog as parent here and is
    // put into the top region after the grid is built.
    MsgPanel->setParent(this);
    top_ = BuildGridDialog(*this, {{RateLabel, RateMaskEdit}}, Buttons);
    top_->SetRegion(TborderLayout::TopRegion, MsgPanel, nullptr);
    FinishLayout(top_);
}

void TChangeIOrderValueWindow::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    setWindowTitle(Term(3254, "Change Indicator's order value"));
    MsgPanel->SetCaption(Term(3256, "Change value"));
    RateLabel->SetCaption(Term(3255, "Value"));
}

int TChangeIOrderValueWindow::Execute() {
    Localize();
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

void TChangeIOrderValueWindow::done(int result) {
    // Only OK parses; any other result closes without calling the setter.
    if (result == mrOk) {
        double value = 0;
        try {
            value = StrToFloatAnySep(RateMaskEdit->text().trimmed().toStdString());
        } catch (const std::exception&) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Velmora"),
                            Term("OrdersRequestmsgMustNumberInRate", "You must enter number in rate field!"),
                            QMessageBox::Ok, this);
            box.exec();
            // Returning before the base done keeps the dialog open for another try.
            return;
        }
        // With no setter the value is dropped, but the dialog still closes with OK.
        if (setRate_)
            setRate_(eventKey_, value);
    }
    TLayoutDialog::done(result);
}

int ShowChangeIOrderValue(const std::string& eventKey, int digits, double value,
                          const TIndicatorOrderRateSetter& setRate) {
    TChangeIOrderValueWindow dialog(eventKey, digits, value, setRate);
    return dialog.Execute();
}

} // namespace korvane
