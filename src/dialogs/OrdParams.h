#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

#include <memory>
#include <string>

class QComboBox;

namespace korvane {

class TBg;
class TColorButton;
class TFontSampleRow;
class TGrFrameSet;
class TborderLayout;
class TlayoutLabel;
class TtreePrList;

// The look of a trading line: a pending or consolidated order, an open, summary or consolidated
// position, a price alert or an indicator order. Line colour, label colour and border, width and
// label font; positions also their label's loss colours ("Down Color", "Down Border"). Defaults
// mode edits the options of the object's class (orders: of their kind code). Created, shown and
// freed by ShowOrdParams; main thread.
class TOrdParams : public TLayoutDialog {
    Q_OBJECT
public:
    // The object decides the rows and captions; `kind` is the order kind code used when an
    // order line has no order of its own ("S", "L", …; anything else the entry orders').
    TOrdParams(bool defaultsMode, TGrFrameSet* body, const std::string& kind, TBg& object, TtreePrList* options,
               QWidget* owner = nullptr);
    ~TOrdParams() override;

    int Execute();

    // The option names and caption of the object's class.
    struct TKeys;

    TColorButton* ColorBox = nullptr;
    TColorButton* LCColorBox = nullptr;      // label colour ("Up Color" of positions)
    TColorButton* LBcolorColorBox = nullptr; // label border ("Up Border")
    TColorButton* LBdownColorBox = nullptr;  // positions only
    TColorButton* LBdownBColorBox = nullptr; // positions only
    QComboBox* WidthsComboBoxEx = nullptr;
    TFontSampleRow* FPanel = nullptr;
    TDialogButtons Buttons;

protected:
    // OK without a width is refused; any other close is never checked.
    void done(int result) override;

private:
    void LoadFromObject();
    void Localize();
    void SaveDefaults();
    void WriteObject();
    void SetAsDefault();
    bool IsPosition() const;

    bool defaultsMode_;
    TGrFrameSet* body_;
    TtreePrList* options_;
    TBg* object_;
    std::unique_ptr<TKeys> keys_;
    TborderLayout* top_ = nullptr;
    TlayoutLabel* colorLabel_ = nullptr;
    TlayoutLabel* labelColorLabel_ = nullptr;
    TlayoutLabel* labelBorderLabel_ = nullptr;
    TlayoutLabel* downColorLabel_ = nullptr;
    TlayoutLabel* downBorderLabel_ = nullptr;
    TlayoutLabel* widthLabel_ = nullptr;
    TlayoutLabel* fontLabel_ = nullptr;
};

// Object mode on a chart's trading line (the body, when given, repaints after "Set as default"),
// or defaults mode with a scratch line of the class and no body. The modal result.
int ShowOrdParams(bool defaultsMode, TGrFrameSet* body, const std::string& kind, TBg* object, TtreePrList* options);

// The objects this dialog serves.
bool IsTradingLineLook(const TBg& object);

} // namespace korvane
