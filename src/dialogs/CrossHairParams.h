#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

#include <array>

class QComboBox;

namespace korvane {

class TColorButton;
class TFontSampleRow;
class TborderLayout;
class TlayoutCheckBox;
class TlayoutLabel;

// "Cross Hair": the program-wide look of the chart's crosshair, read from and written to the
// program options directly (the lines, their style and colour, and the axis labels' fill,
// border, border width and font). No object, no defaults mode. Main thread.
class TCrossHairParams : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TCrossHairParams(QWidget* owner = nullptr);

    // Captions, layout, the options into the controls, then the modal loop.
    int Execute();

    // Horizontal line, vertical line, horizontal label, vertical label.
    std::array<TlayoutCheckBox*, 4> Shown{};
    QComboBox* PsComboBox = nullptr;
    TColorButton* LineColorBox = nullptr;
    TColorButton* FillColorBox = nullptr;
    TColorButton* BorderColorBox = nullptr;
    QComboBox* BorderWidthComboBox = nullptr;
    TFontSampleRow* FontPanel = nullptr;
    TDialogButtons Buttons;

protected:
    // OK writes every option and applies them; nothing is checked.
    void done(int result) override;

private:
    void Localize();
    void LoadOptions();
    void WriteOptions();

    TborderLayout* top_ = nullptr;
    TlayoutLabel* styleLabel_ = nullptr;
    TlayoutLabel* colorLabel_ = nullptr;
    TlayoutLabel* heading_ = nullptr;
    TlayoutLabel* fillLabel_ = nullptr;
    TlayoutLabel* borderLabel_ = nullptr;
    TlayoutLabel* borderWidthLabel_ = nullptr;
    TlayoutLabel* fontLabel_ = nullptr;
};

// Shows the dialog and answers its modal result (1 after OK).
int ShowCrossHairParams();

} // namespace korvane
