#pragma once
#include "alerts/PriceAlert.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class TalertList;

// The alert editor: creates one price alert or changes one, written back through the list's Add
// or Update when OK passes its check (a price that is not a number keeps it open). The opener
// sets the alert to edit (a copy; none for a new one), an instrument (-1 for none) and a price
// used instead of the alert's when the use-price flag is set. Modal; main thread.
class TAlertPropertiesEditor final : public QDialog {
public:
    explicit TAlertPropertiesEditor(TalertList& alerts, QWidget* parent = nullptr);

    void SetInputs(std::optional<Talert> alert, int32_t instrumentId, double price, bool usePrice);
    // Fills the controls from the inputs and shows the editor modally; true on OK.
    bool ShowModal();
    void done(int result) override;

    // The alert as the controls describe it, on top of `alert` (its id and last rate stay).
    void FillAlert(Talert& alert, double price) const;

    QLineEdit* PriceEdit() const { return price_; }
    QComboBox* SideComboBox() const { return side_; }
    QComboBox* InstrumentComboBox() const { return instrument_; }
    QLineEdit* DiscriptionEdit() const { return description_; }
    QLineEdit* SoundFileEdit() const { return soundFile_; }
    QPushButton* PlaySoundSpeedButton() const { return play_; }

private:
    void Fill();
    void Localize();
    bool Apply();
    void SelectInstrument(int32_t instrumentId);
    int32_t SelectedInstrument() const;

    TalertList& alerts_;
    std::optional<Talert> alert_;
    int32_t instrumentId_ = -1;
    double givenPrice_ = 0;
    bool usePrice_ = false;

    QLabel* priceLabel_;
    QLineEdit* price_;
    QComboBox* side_;
    QLabel* instrumentLabel_;
    QComboBox* instrument_;
    QLabel* descriptionLabel_;
    QLineEdit* description_;
    QLabel* soundLabel_;
    QLineEdit* soundFile_;
    QPushButton* play_;
    QPushButton* browse_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Opens the editor with those inputs (a null alert for a new one); true when it closed with OK.
bool ShowAlertPropertiesEditor(TalertList& alerts, const Talert* alert, int32_t instrumentId, double price,
                               bool usePrice, QWidget* parent = nullptr);

} // namespace korvane
