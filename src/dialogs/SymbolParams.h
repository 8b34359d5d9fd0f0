#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace korvane {

class TColorButton;
class TGrFrameSet;
class TGrSymbol;
class TborderLayout;
class TlayoutLabel;
class TtreePrList;

// "Symbol Properties": the colour and size class of a chart symbol and, in object mode, its
// character (picked with the symbol picker, shown in the symbol font); in defaults mode the
// options "Symbols_Color" and "Symbols_Size", with no "Symbol" row and a fixed size. Created,
// shown and freed by ShowSymbolParams; main thread.
class TSymbolParams : public TLayoutDialog {
    Q_OBJECT
public:
    TSymbolParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options, QWidget* owner = nullptr);

    void LoadFromObject(TGrSymbol* symbol);
    int Execute();

    TColorButton* ColorBox = nullptr;
    QComboBox* sizeComboBox = nullptr;
    QPushButton* SymbolButton = nullptr; // "...": the symbol picker
    QLabel* FPanel = nullptr;            // the character in the symbol font
    TDialogButtons Buttons;

protected:
    void done(int result) override;

private:
    void Localize();
    void PickSymbol();
    void SaveDefaults();
    void WriteObject();
    void SetAsDefault();

    bool defaultsMode_;
    TGrFrameSet* body_;
    TtreePrList* options_;
    TGrSymbol* symbol_ = nullptr;
    TborderLayout* top_ = nullptr;
    TlayoutLabel* colorLabel_ = nullptr;
    TlayoutLabel* sizeLabel_ = nullptr;
    TlayoutLabel* symbolLabel_ = nullptr;
};

// Object mode on a chart's symbol (the body repaints after "Set as default"), or defaults mode
// with a scratch symbol and no body. The modal result.
int ShowSymbolParams(bool defaultsMode, TGrFrameSet* body, TGrSymbol* symbol, TtreePrList* options);

} // namespace korvane
