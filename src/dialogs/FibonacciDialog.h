#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/AlertBlock.h"
#include "dialogs/DialogButtons.h"
#include "settings/FontDesc.h"

#include <array>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace korvane {

class TBgWithAlert;
class TColorButton;
class TGrFrameSet;
class TGroupBoxlayout;
class TPageControlayout;
class TborderLayout;
class TlayoutCheckBox;
class TlayoutLabel;
class TtreePrList;

// What the Fibonacci level tools' dialogs share: colour, width, pen style and label font on
// "Drawing properties"; sixteen level slots (a check box and a percent edit each) and the
// tool's flags on "Calc properties"; optionally the "Alerts" page. OK and "Set as default"
// refuse a checked slot whose percent is no number. In object mode OK writes the tool; in
// defaults mode the options named by the key prefix ("fibArcColor", "fibArcChecked3", …).
// Main thread.
class TFibonacciDialog : public TLayoutDialog {
    Q_OBJECT
public:
    static constexpr int SlotCount = 16;
    using TChecks = std::array<bool, SlotCount>;
    using TPercents = std::array<double, SlotCount>;

    // Controls from the tool, or from the prefix's options in defaults mode.
    void LoadFromObject();
    // "Set as default" only in object mode; captions, layout, then the modal loop.
    int Execute();

    // The sample panel's font, which OK gives the tool.
    const TFontDesc& SampleFont() const { return sampleFont_; }
    void SetSampleFont(const TFontDesc& font);

    QTabWidget* ParamsPgControl = nullptr;
    TColorButton* ColorBox = nullptr;
    QComboBox* WidthsComboBoxEx = nullptr;
    QComboBox* PSComboBoxEx = nullptr;
    QPushButton* SpeedButton3 = nullptr; // "..." opens the font dialog
    QLabel* LastPayFontPanel = nullptr;  // "Aa Bb Cc" in the edited font
    QGroupBox* LevelsGroupBox = nullptr;
    std::array<TlayoutCheckBox*, SlotCount> LevelChecks{};
    std::array<QLineEdit*, SlotCount> LevelEdits{};
    TAlertBlock Alerts; // empty without the "Alerts" page
    TDialogButtons Buttons;

protected:
    // With an alert key the dialog has the "Alerts" page, bound to the tool's alert mode.
    TFibonacciDialog(const char* name, bool defaultsMode, TGrFrameSet* body, TBgWithAlert& tool,
                     TtreePrList* options, std::string keyPrefix, std::string alertKey);

    // A flag box of the "Calc properties" page bound to a flag of the tool and to its options:
    // loaded from the last key, saved into every one (no key: the defaults leave it alone).
    TlayoutCheckBox* NewFlagBox(const char* name, bool& flag, std::vector<std::string> keys);
    // Lays the dialog out with these flag boxes under the levels, in this order; the others stay
    // hidden but keep their values.
    void BuildLayout(const std::vector<TlayoutCheckBox*>& placed);

    // The tool's levels: the arrays given to BindLevels, unless a tool keeps them otherwise.
    void BindLevels(TChecks& checked, TPercents& percents);
    virtual void ReadLevels(TChecks& checked, TPercents& percents) const;
    virtual void WriteLevels(const TChecks& checked, const TPercents& percents);
    // OK has written the tool's look, levels and flags: its geometry follows, before its alert
    // watches it.
    virtual void ToolChanged() = 0;
    // Who "Set as default" tells: the tool's class name.
    virtual std::string ClassName() const = 0;
    virtual void Localize();

    // OK refuses a bad percent; otherwise the tool or the defaults take the controls.
    void done(int result) override;

    bool defaultsMode_;
    TGrFrameSet* body_;
    TtreePrList* options_;
    QString notNumberMessage_;

private:
    struct TFlag {
        TlayoutCheckBox* Box;
        bool* Flag;
        std::vector<std::string> Keys;
    };
    void LoadDefaults();
    void ShowLevels(const TChecks& checked, const TPercents& percents);
    // The slots take their boxes and, while checked, their percent (an unchecked slot keeps its
    // percent).
    void TakeLevels(TChecks& checked, TPercents& percents) const;
    void ApplyToObject();
    // The prefix's options take the controls (edited values), then become current.
    void SaveDefaults();
    // The first checked slot whose percent is no number is told and focused: false.
    bool ValidateLevels();
    void SetAsDefault();
    void LevelClicked(int slot);
    void ChooseFont();
    void WidthChanged();

    TBgWithAlert& tool_;
    std::string prefix_;
    std::string alertKey_;
    std::vector<TFlag> flags_;
    TChecks* levelChecks_ = nullptr;
    TPercents* levelPercents_ = nullptr;
    TFontDesc sampleFont_;
    TborderLayout* top_ = nullptr;
    TPageControlayout* pages_ = nullptr;
    QWidget* calcPage_ = nullptr;
    TGroupBoxlayout* levelsLayout_ = nullptr;
    TlayoutLabel* colorLabel_ = nullptr;
    TlayoutLabel* widthLabel_ = nullptr;
    TlayoutLabel* styleLabel_ = nullptr;
    TlayoutLabel* fontLabel_ = nullptr;
};

} // namespace korvane
