/*
 * Provides a modal editor for one price alert: its price, quote side, instrument, message, and a
 * WAV sound file that can be played or picked by browsing. The caller stores inputs with
 * SetInputs, then ShowModal fills the controls from them and runs the dialog. On OK, done calls
 * Apply, which parses the price and writes the controls either into a copy of the given alert,
 * updating the list, or into a new alert, adding it. A price that is not a number keeps the dialog
 * open. ShowAlertPropertiesEditor performs these steps in order on a one-off editor.
 */
#include "alerts/ui/AlertPropertiesEditor.h"

#include "alerts/PriceAlertList.h"
#include "alerts/ui/OkCancelButtons.h"
#include "core/NumberText.h"
#include "core/WavPlayer.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/NamedWidget.h"
#include "core/ui/QtText.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The side list's items: "BID" watches the bid (side "S"), "ASK" the ask (side "B").
constexpr int BidItem = 0;
// These are item indices in the side combo. Fill and FillAlert map them to and from TQuoteSide,
// and any side other than Ask shows as BID.
constexpr int AskItem = 1;

QLabel* NamedLabel(QWidget* owner, const char* name) {
    return Named(new QLabel(owner), name);
}

} // namespace

// Every control is created in the initializer list as a child of the dialog with an object name.
// Captions come later, from Localize, each time Fill runs.
TAlertPropertiesEditor::TAlertPropertiesEditor(TalertList& alerts, QWidget* parent)
    : QDialog(parent), alerts_(alerts), priceLabel_(NamedLabel(this, "priceLabel")),
      price_(Named(new QLineEdit(this), "PriceEdit")), side_(Named(new QComboBox(this), "SideComboBox")),
      instrumentLabel_(NamedLabel(this, "InstrumentLabel")),
      instrument_(Named(new QComboBox(this), "InstrumentComboBox")),
      descriptionLabel_(NamedLabel(this, "DiscriptionLabel")),
      description_(Named(new QLineEdit(this), "DiscriptionEdit")), soundLabel_(NamedLabel(this, "Soundfile")),
      soundFile_(Named(new QLineEdit(this), "SoundFileEdit")),
      play_(NewDialogButton(this, "PlaySoundSpeedButton")),
      browse_(NewDialogButton(this, "BrowselayoutBitBtn")) {
    setObjectName(QStringLiteral("AlertPropertiesEditor"));
    setModal(true);
    side_->addItems({QStringLiteral("BID"), QStringLiteral("ASK")});
    instrument_->setEditable(false);
    play_->setText(QStringLiteral(">"));
    play_->setFixedWidth(30);
    const TOkCancelButtons buttons = MakeOkCancelButtons(*this);
    ok_ = buttons.Ok;
    cancel_ = buttons.Cancel;

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(5);
    grid->addWidget(priceLabel_, 0, 0);
    grid->addWidget(price_, 0, 1);
    grid->addWidget(side_, 0, 3);
    grid->addWidget(instrumentLabel_, 1, 0);
    grid->addWidget(instrument_, 1, 1);
    grid->addWidget(descriptionLabel_, 2, 0);
    grid->addWidget(description_, 2, 1, 1, 3);
    grid->addWidget(soundLabel_, 3, 0);
    grid->addWidget(soundFile_, 3, 1);
    grid->addWidget(play_, 3, 2);
    grid->addWidget(browse_, 3, 3);
    grid->setColumnStretch(1, 1);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addStretch();
    root->addLayout(OkCancelRow(buttons, 15));

    // The play button is enabled only while a sound file name is present.
    connect(soundFile_, &QLineEdit::textChanged, this,
            [this](const QString& text) { play_->setEnabled(!text.isEmpty()); });
    // Playing a file that is not there plays nothing.
    connect(play_, &QPushButton::clicked, this, [this] {
        if (QFileInfo::exists(soundFile_->text()))
            WavPlayer().PlayFile(FromQ(soundFile_->text()));
    });
    connect(browse_, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("(*.wav) (*.wav)"));
        if (!file.isEmpty())
            soundFile_->setText(file);
    });
}

// Only stores the inputs; nothing is shown until ShowModal. An empty alert means a new one,
// instrumentId -1 means no instrument is given, and usePrice lets price replace the alert's own
// price.
void TAlertPropertiesEditor::SetInputs(std::optional<Talert> alert, int32_t instrumentId, double price,
                                       bool usePrice) {
    alert_ = std::move(alert);
    instrumentId_ = instrumentId;
    givenPrice_ = price;
    usePrice_ = usePrice;
}

bool TAlertPropertiesEditor::ShowModal() {
    Fill();
    return exec() == QDialog::Accepted;
}

void TAlertPropertiesEditor::SelectInstrument(int32_t instrumentId) {
    const int index = instrument_->findData(instrumentId);
    if (index >= 0)
        instrument_->setCurrentIndex(index);
}

// The instrument list is rebuilt from the container on every call, with each item carrying its
// InstrumentId as data. The first item is preselected before the inputs choose another.
void TAlertPropertiesEditor::Fill() {
    instrument_->clear();
    const TInstrumentContainer& instruments = InstrumentContainer();
    for (int i = 0; i < instruments.Count(); ++i)
        instrument_->addItem(ToQ(instruments.Items(i).Name()), instruments.Items(i).InstrumentId());
    if (instrument_->count() > 0)
        instrument_->setCurrentIndex(0);
    instrument_->setEnabled(true);
    if (alert_) {
        description_->setText(ToQ(alert_->Description));
        price_->clear();
        // When the alert's instrument is unknown, the first instrument stays selected and the
        // price box stays empty, because the price is formatted by that instrument.
        if (const TInstrumentModel* known = instruments.FindById(alert_->InstrumentId)) {
            SelectInstrument(alert_->InstrumentId);
            price_->setText(ToQ(known->FormatRate(usePrice_ ? givenPrice_ : alert_->Price)));
        }
        side_->setCurrentIndex(alert_->Side == TQuoteSide::Ask ? AskItem : BidItem);
        soundFile_->setText(ToQ(alert_->SoundFileName));
    } else {
        description_->clear();
        std::string price;
        // A new alert's price box stays empty unless a price is to be used and an instrument is
        // given.
        if (usePrice_ && instrumentId_ != -1)
            FormatRateById(instrumentId_, givenPrice_, price);
        price_->setText(ToQ(price));
        // A given instrument is selected and the list is disabled, so the new alert cannot move to
        // another instrument.
        if (instrumentId_ != -1) {
            SelectInstrument(instrumentId_);
            instrument_->setEnabled(false);
        }
        side_->setCurrentIndex(BidItem);
        soundFile_->clear();
    }
    // This is set directly as well, because the textChanged handler runs only when the text
    // actually changes.
    play_->setEnabled(!soundFile_->text().isEmpty());
    ApplyDialogFont(this);
    Localize();
    adjustSize();
}

void TAlertPropertiesEditor::Localize() {
    setWindowTitle(Term("AlertPropertiesEditor.Caption", "Alert"));
    priceLabel_->setText(Term("AlertPropertiesEditor.priceLabel.Caption", "Price"));
    instrumentLabel_->setText(Term("AlertPropertiesEditor.InstrumentLabel.Caption", "Instrument"));
    descriptionLabel_->setText(Term("AlertPropertiesEditor.DiscriptionLabel.Caption", "Message"));
    soundLabel_->setText(Term("AlertPropertiesEditor.Soundfile.Caption", "Sound file"));
    browse_->setText(Term("AlertPropertiesEditor.BrowselayoutBitBtn.Caption", "Browse..."));
    play_->setToolTip(Term("AlertPropertiesEditor.PlaySoundSpeedButton.Hint", "Play sound"));
    ok_->setText(Term("ButtonOK", "OK"));
    cancel_->setText(Term("ButtonCancel", "Cancel"));
}

int32_t TAlertPropertiesEditor::SelectedInstrument() const {
    // Returns -1 when nothing is selected, as happens with an empty instrument container.
    return instrument_->currentIndex() >= 0 ? instrument_->currentData().toInt() : -1;
}

void TAlertPropertiesEditor::FillAlert(Talert& alert, double price) const {
    alert.Description = FromQ(description_->text());
    alert.Price = price;
    alert.SetInstrument(SelectedInstrument());
    const std::string name = FromQ(instrument_->currentText());
    // The currencies are split at the first slash: "EUR/USD" gives Ccy1 "EUR" and Ccy2 "USD". A
    // name with no slash becomes Ccy1 whole, with an empty Ccy2.
    const size_t slash = name.find('/');
    alert.InstrumentName = name;
    alert.Ccy1 = name.substr(0, slash);
    alert.Ccy2 = slash == std::string::npos ? std::string() : name.substr(slash + 1);
    alert.Side = side_->currentIndex() == AskItem ? TQuoteSide::Ask : TQuoteSide::Bid;
    alert.SoundFileName = FromQ(soundFile_->text());
}

bool TAlertPropertiesEditor::Apply() {
    double price = 0;
    // The trimmed text must parse as a number. Otherwise a warning box appears, focus returns to
    // the price box, and false tells done to keep the dialog open.
    if (!TryParseFloat(FromQ(price_->text().trimmed()), price)) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Korvane"),
                        Term("notNumberErrorMsg", "Pleas enter number"), QMessageBox::Ok, this);
        box.exec();
        price_->setFocus();
        return false;
    }
    if (alert_) {
        // The edited copy goes back through the list's Update. The caller's own alert is
        // untouched, since the editor holds a copy.
        FillAlert(*alert_, price);
        alerts_.Update(*alert_);
    } else {
        // The new alert starts from the current quote of the side it watches.
        Talert alert = Talert::CreateForInstrument(
            SelectedInstrument(), side_->currentIndex() == AskItem ? TQuoteSide::Ask : TQuoteSide::Bid);
        FillAlert(alert, price);
        alerts_.Add(alert);
    }
    return true;
}

void TAlertPropertiesEditor::done(int result) {
    // OK runs Apply first, and a failed Apply returns without closing; Cancel closes without
    // writing anything. usePrice_ is cleared on every close, so a later Fill without new inputs
    // shows the alert's own price.
    if (result == QDialog::Accepted && !Apply())
        return;
    usePrice_ = false;
    QDialog::done(result);
}

bool ShowAlertPropertiesEditor(TalertList& alerts, const Talert* alert, int32_t instrumentId, double price,
                               bool usePrice, QWidget* parent) {
    TAlertPropertiesEditor editor(alerts, parent);
    // A null alert makes a new alert; otherwise the editor works on a copy. The result is true
    // only when OK was pressed and Apply saved the alert.
    editor.SetInputs(alert ? std::optional<Talert>(*alert) : std::nullopt, instrumentId, price, usePrice);
    return editor.ShowModal();
}

} // namespace korvane
