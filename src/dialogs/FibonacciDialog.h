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

class TBg;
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
    TFibonacciDialog(const char* name, bool defaultsMode, TGrFrameSet* body, TtreePrList* options,
                     std::string keyPrefix, bool alerts);

    // A flag box of the "Calc properties" page; placed by BuildLayout.
    TlayoutCheckBox* NewFlagBox(const char* name);
    // Lays the dialog out with these flag boxes under the levels, in this order; the others stay
    // hidden but keep their values.
    void BuildLayout(const std::vector<TlayoutCheckBox*>& placed);

    // Controls from the tool's look and levels, or from the prefix's options in defaults mode.
    void LoadLook(const TBg& tool);
    void LoadLevels(const TChecks& checked, const TPercents& percents);
    void LoadDefaultLookAndLevels();
    // The tool takes width (item + 1), colour, pen style and font; the slots take their boxes
    // and, while checked, their percent (an unchecked slot keeps its percent).
    void ApplyLook(TBg& tool) const;
    void ApplyLevels(TChecks& checked, TPercents& percents) const;
    // The prefix's look and level options take the controls (edited values only).
    void SaveLookAndLevelDefaults() const;
    // Edited option values made current and handed to the drawing globals; the chart repaints.
    void ApplyDefaults() const;

    virtual void Localize();
    virtual void ApplyToObject() = 0;
    virtual void SaveDefaults() = 0;
    // Who "Set as default" tells: the tool's class name.
    virtual std::string ClassName() const = 0;
    virtual TBg* Object() const = 0;

    // OK refuses a bad percent; otherwise the tool or the defaults take the controls.
    void done(int result) override;

    bool defaultsMode_;
    TGrFrameSet* body_;
    TtreePrList* options_;
    std::string prefix_;
    QString notNumberMessage_;

private:
    // The first checked slot whose percent is no number is told and focused: false.
    bool ValidateLevels();
    void SetAsDefault();
    void LevelClicked(int slot);
    void ChooseFont();
    void WidthChanged();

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
