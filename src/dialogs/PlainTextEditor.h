#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"
#include "settings/FontDesc.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QToolButton;

namespace korvane {

class TColorButton;
class TGrFrameSet;
class TborderLayout;
class TplainText;

// "Edit comments": the text of a chart comment with its font (name, size, bold, italic,
// underline, colour), alignment, background colour and transparency, previewed in the text box;
// or, in defaults mode (no text box, no "Set as default"), the options "Comments_Font",
// "Comments_TxtBkClr", "Comments_isTransparent" and "Comments_Aligment", written after a
// confirmation. A size that is not a whole number is ignored. Created, shown and freed by
// ShowPlainTextEditor; main thread.
class TPlainTextEditor : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TPlainTextEditor(QWidget* owner = nullptr);

    // The chart body that repaints after "Set as default" (may be null).
    void SetBody(TGrFrameSet* body) { body_ = body; }
    void SetDefaultsMode(bool on) { defaultsMode_ = on; }
    void LoadFromComment(TplainText* comment);
    int Execute();

    QComboBox* FontName = nullptr;
    QLineEdit* FontSize = nullptr;
    QToolButton* BoldButton = nullptr;
    QToolButton* ItalicButton = nullptr;
    QToolButton* UnderlineButton = nullptr;
    QToolButton* LeftAlign = nullptr;
    QToolButton* CenterAlign = nullptr;
    QToolButton* RightAlign = nullptr;
    TColorButton* FontColorBox = nullptr;
    TColorButton* BackColorBox = nullptr;
    QToolButton* Transparent = nullptr;
    QTextEdit* Memo = nullptr;
    QWidget* MainPanel = nullptr;
    TDialogButtons Buttons;

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void Localize();
    void Preview();
    void TransparentClicked();
    void StepSize(int delta);
    // The pressed alignment button: 0 left, 1 right, 2 centre; -1 for none.
    int PressedAlignment() const;
    // The font of the controls over `font` (a size that is not a number keeps font's size).
    TFontDesc EditedFont(TFontDesc font) const;
    void ApplyToComment();
    // Confirmation, the four options, the drawing values, the comment's own look, the body and
    // the chart windows.
    void SetAsDefault();

    bool defaultsMode_ = false;
    TGrFrameSet* body_ = nullptr;
    TplainText* comment_ = nullptr;
    TFontDesc previewFont_;
    QButtonGroup* alignments_ = nullptr;
    QWidget* toolsPanel_ = nullptr;
    QWidget* standardBar_ = nullptr;
    QWidget* colourBar_ = nullptr;
    QLabel* colorLabel_ = nullptr;
    QLabel* bkColorLabel_ = nullptr;
    TborderLayout* top_ = nullptr;
};

// Shows the editor for the comment (a scratch comment in defaults mode) and answers its modal
// result.
int ShowPlainTextEditor(bool defaultsMode, TGrFrameSet* body, TplainText* comment);

} // namespace korvane
