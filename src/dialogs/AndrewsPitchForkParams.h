#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

class QCheckBox;
class QComboBox;
class QTabWidget;

namespace korvane {

class TAndrewsPitchFork;
class TColorButton;
class TFontSampleRow;
class TGrFrameSet;
class TLevelSlotsBox;
class TborderLayout;
class TlayoutCheckBox;
class TlayoutLabel;
class TtreePrList;

// "Andrews PitchFork properties": the main, high-fork and low-fork colours, width, pen style and
// label font of one pitchfork, its sixteen tine multiples and "Show Tine Labels"; or the "apf"
// option keys in defaults mode. Its extension and connector flags are not edited here and pass
// through unchanged; it has no alert. Created, shown and freed by ShowAndrewsPitchForkParams;
// main thread.
class TAndrewsPitchForkParams : public TLayoutDialog {
    Q_OBJECT
public:
    TAndrewsPitchForkParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options);
    void LoadFromObject(TAndrewsPitchFork* fork);
    // "Set as default" only in object mode; captions, layout, then the modal loop.
    int Execute();

    QTabWidget* ParamsPgControl = nullptr;
    TColorButton* ColorBox = nullptr;
    TColorButton* HFColorBox = nullptr;
    TColorButton* LFColorBox = nullptr;
    QComboBox* WidthsComboBoxEx = nullptr;
    QComboBox* PSComboBoxEx = nullptr;
    TFontSampleRow* FontRow = nullptr;
    TLevelSlotsBox* LinePercentageGBox = nullptr;
    TlayoutCheckBox* ShowPercentCheckBox = nullptr;
    TDialogButtons Buttons;

protected:
    // OK: a tine multiple that is no number is refused; otherwise the fork or the defaults take
    // the controls.
    void done(int result) override;

private:
    void Localize();
    void WriteObject();
    void SaveDefaults();
    void SetAsDefault();
    void WidthChanged();

    bool defaultsMode_;
    TGrFrameSet* body_;
    TtreePrList* options_;
    TAndrewsPitchFork* fork_ = nullptr;
    QString notNumberMessage_;
    TborderLayout* top_ = nullptr;
    TlayoutLabel* colorLabel_ = nullptr;
    TlayoutLabel* widthLabel_ = nullptr;
    TlayoutLabel* styleLabel_ = nullptr;
    TlayoutLabel* fontLabel_ = nullptr;
    TlayoutLabel* highLabel_ = nullptr;
    TlayoutLabel* lowLabel_ = nullptr;
};

int ShowAndrewsPitchForkParams(bool defaultsMode, TGrFrameSet* body, TAndrewsPitchFork* fork,
                               TtreePrList* options);

} // namespace korvane
