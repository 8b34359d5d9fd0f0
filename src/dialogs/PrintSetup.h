#pragma once
#include "core/VarParser.h"
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

#include <array>
#include <string>

class QComboBox;
class QLineEdit;

namespace korvane {

class TFontSampleRow;
class TProgramOptions;
class TborderLayout;
class TlayoutCheckBox;
class TlayoutLabel;

// "Page setup": the print margins (kept in centimetres, shown in the chosen unit), the printed
// header's font and the two print effects, written to the program options on OK. A margin that
// is no number or out of its option's bounds is refused with the focus back on its edit.
// Main thread.
class TPrintSetupF : public TLayoutDialog {
    Q_OBJECT
public:
    TPrintSetupF(TProgramOptions& options, QWidget* owner = nullptr);

    // Captions, the options into the controls, layout, then the modal loop.
    int Execute();

    QComboBox* UnitsComboBox = nullptr; // 0 inches, 1 centimetres
    // Top, bottom, left, right.
    std::array<QLineEdit*, 4> MarginEdits{};
    TFontSampleRow* FontPanel = nullptr;
    TlayoutCheckBox* WBCheckBox = nullptr;
    TlayoutCheckBox* BorWCheckBox = nullptr;
    TDialogButtons Buttons;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Localize();
    void LoadOptions();
    void UnitChanged();
    bool CheckNumber(QLineEdit& edit);
    bool CheckMarginRange(QLineEdit& edit, const char* key);
    void Refuse(QLineEdit& edit, const QString& message);
    bool Inches() const;

    TProgramOptions& options_;
    TVarParser parser_;
    TborderLayout* top_ = nullptr;
    std::array<TlayoutLabel*, 4> marginLabels_{};
    TlayoutLabel* unitsLabel_ = nullptr;
    TlayoutLabel* marginsHeading_ = nullptr;
    TlayoutLabel* titleHeading_ = nullptr;
    TlayoutLabel* fontLabel_ = nullptr;
    TlayoutLabel* effectsHeading_ = nullptr;
    int shownUnit_ = 0;
    bool refusing_ = false;
};

// Margins as the options and the dialog write them: two significant digits, two decimals.
std::string FormatMargin(double value);

// Shows the dialog over the program options; its modal result (1 after OK).
int ShowPrintSetup(TProgramOptions& options);

} // namespace korvane
