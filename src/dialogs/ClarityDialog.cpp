/*
 * Shows one layer's clarity as a 0..100 % slider and its visibility as a check box. The
 * constructor builds the controls and grid once. Execute captions the dialog, loads the layer's
 * values and runs the modal loop, and done writes them back on OK. Whenever the slider moves,
 * ShowTitle rewrites the title label from the prefix that Localize stores.
 */
#include "dialogs/ClarityDialog.h"

#include "chart/Layers.h"
#include "chartwin/ChartBody.h"
#include "core/Rounding.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/DialogPages.h"

#include <QSlider>

namespace korvane {

TClarityDialog::TClarityDialog(Tlayer& layer, TGrFrameSet* body, QWidget* owner)
    : TLayoutDialog(owner), layer_(layer), body_(body) {
    setObjectName(QStringLiteral("ClarityDialog"));
    PTitleLabel = NewLayoutLabel("PTitleLabel");
    ClarutyTrack = new QSlider(Qt::Horizontal);
    ClarutyTrack->setObjectName(QStringLiteral("ClarutyTrack"));
    ClarutyTrack->setRange(0, 100);
    ClarutyTrack->setTickInterval(10);
    ClarutyTrack->setTickPosition(QSlider::TicksBelow);
    ClarutyTrack->setMaximumWidth(240);
    ClarutyTrack->resize(220, ClarutyTrack->sizeHint().height());
    visibleCb = new TlayoutCheckBox;
    visibleCb->setObjectName(QStringLiteral("visibleCb"));
    visibleCb->resize(0, visibleCb->sizeHint().height());
    Buttons = BuildDialogButtons(*this);
    ShowDefaultButton(Buttons, false);
    // Localize runs before BuildGridDialog so that the label and check box have their captions
    // when the grid measures them. Execute calls it again on every showing.
    Localize();
    top_ = BuildGridDialog(*this, {{PTitleLabel, nullptr}, {ClarutyTrack, nullptr}, {visibleCb, nullptr}},
                           Buttons);
    FinishLayout(top_);
    // The title follows the slider while the user drags it. Execute draws the title itself after
    // loading.
    connect(ClarutyTrack, &QSlider::valueChanged, this, [this] { ShowTitle(); });
}

void TClarityDialog::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    visibleCb->SetCaption(Term("ClarityDialog.visibleCb.Caption", "Visible"));
    // The prefix is kept rather than the label's caption so that ShowTitle only has to append the
    // number, giving for example "Clarity : 50 %".
    titlePrefix_ = Term("ClarityDialog.PTitleLabel.Caption", "Clarity") + QStringLiteral(" : ");
}

void TClarityDialog::ShowTitle() {
    PTitleLabel->SetCaption(titlePrefix_ + QString::number(ClarutyTrack->value()) + QStringLiteral(" %"));
}

int TClarityDialog::Execute() {
    Localize();
    setWindowTitle(QString::fromStdString(layer_.Caption()));
    {
        // The blocker stops the load from firing valueChanged and redrawing the title partway
        // through. ShowTitle below draws it once.
        const QSignalBlocker quiet(ClarutyTrack);
        // Clarity 128 maps to 128 * 100 / 255 = 50.196, which rounds to 50 %.
        ClarutyTrack->setValue(static_cast<int>(RoundHalfEven(layer_.Clarity * 100.0 / 255)));
    }
    visibleCb->setChecked(layer_.IsVisible());
    ShowTitle();
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

void TClarityDialog::done(int result) {
    if (result == mrOk) {
        // Converts back from percent. 50 % gives 127.5, which RoundHalfEven turns into 128, so an
        // untouched 128 survives OK unchanged.
        layer_.Clarity = static_cast<uint8_t>(RoundHalfEven(ClarutyTrack->value() * 255.0 / 100));
        layer_.SetVisible(visibleCb->isChecked());
        // The chart body is refreshed only when the caller passed one. A null body still gets the
        // layer written.
        if (body_)
            body_->RefreshDefault();
    }
    TLayoutDialog::done(result);
}

int ShowClarityDialog(Tlayer& layer, TGrFrameSet* body) {
    TClarityDialog dialog(layer, body);
    return dialog.Execute();
}

} // namespace korvane
