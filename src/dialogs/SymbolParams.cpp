/*
 * Runs the "Symbol Properties" dialog for a chart symbol's colour, size class and, outside
 * defaults mode, its character. The constructor always builds the colour and size rows. It adds
 * the character row with its picker button and preview only over a chart symbol. LoadFromObject
 * fills the controls from the symbol, taking the size choices from the "Symbols_Size" option. On
 * close, done() passes both writers to TakeEdits; "Set as default" saves the colour and size into
 * the options tree, notifies other windows and clears the symbol's own look.
 */
#include "dialogs/SymbolParams.h"

#include "chart/ChartCanvas.h"
#include "chart/ChartSymbols.h"
#include "chartwin/ChartBody.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "core/ui/Symbols.h"
#include "dialogs/DialogPages.h"
#include "dialogs/EditTargets.h"
#include "alerts/ui/LineLookControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "settings/ui/OptionCombos.h"
#include "shell/WindowManager.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace korvane {

TSymbolParams::TSymbolParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options, QWidget* owner)
    : TLayoutDialog(owner), defaultsMode_(defaultsMode), body_(body), options_(options) {
    setObjectName(QStringLiteral("SymbolParams"));
    colorLabel_ = NewLayoutLabel("colorLabel");
    sizeLabel_ = NewLayoutLabel("SizeLabel");
    ColorBox = NewColorBox("ColorBox");
    // The colour button is made at most 50 pixels wide.
    ColorBox->resize(std::min(ColorBox->width(), 50), ColorBox->height());
    sizeComboBox = new QComboBox;
    sizeComboBox->setObjectName(QStringLiteral("sizeComboBox"));
    sizeComboBox->setMinimumWidth(90);
    sizeComboBox->adjustSize();
    std::vector<TLabelledRow> rows{{colorLabel_, ColorBox}, {sizeLabel_, sizeComboBox}};
    // The character row only over a chart's symbol.
    if (!defaultsMode_) {
        // The character row widgets are created only here, which is why every later use of FPanel
        // and symbolLabel_ checks for null.
        symbolLabel_ = NewLayoutLabel("SymbolLabel");
        auto* symbolRow = new QWidget;
        symbolRow->setObjectName(QStringLiteral("SymbolRow"));
        SymbolButton = new QPushButton(QStringLiteral("..."), symbolRow);
        SymbolButton->setObjectName(QStringLiteral("SymbolButton"));
        SymbolButton->setGeometry(0, 0, 25, 22);
        FPanel = new QLabel(symbolRow);
        FPanel->setObjectName(QStringLiteral("FPanel"));
        FPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        FPanel->setAlignment(Qt::AlignCenter);
        // The preview shows the character in the symbol font at size 24.
        TFontDesc font;
        font.Name = SymbolFontName;
        font.Size = 24;
        FPanel->setFont(ToQFont(font));
        FPanel->setGeometry(30, 0, 100, 50);
        symbolRow->resize(130, 50);
        rows.emplace_back(symbolLabel_, symbolRow);
        connect(SymbolButton, &QPushButton::clicked, this, [this] { PickSymbol(); });
    }
    Buttons = BuildDialogButtons(*this);
    Localize();
    top_ = BuildGridDialog(*this, rows, Buttons);
    FinishLayout(top_);
    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });
}

void TSymbolParams::LoadFromObject(TGrSymbol* symbol) {
    symbol_ = symbol;
    // With a null symbol nothing is loaded, and done() reports that there is no target.
    if (!symbol)
        return;
    ColorBox->SetColor(ToQColor(symbol->Font.Color));
    if (FPanel)
        FPanel->setText(ToQ(symbol->Text));
    sizeComboBox->clear();
    // Without the "Symbols_Size" node or its integer-choice definition, the combo stays empty at
    // index -1, so neither writer touches the size.
    TtreePrList* node = options_ ? options_->FindByName("Symbols_Size") : nullptr;
    if (const auto* sizes = node ? dynamic_cast<const TIntCaseDef*>(node->Property()) : nullptr) {
        FillIntCaseCombo(sizeComboBox, *sizes);
        const int item = symbol->SizeClass();
        // A size class outside the choices leaves nothing selected; for example, class 5 with four
        // entries gives -1.
        sizeComboBox->setCurrentIndex(item >= 0 && item < sizeComboBox->count() ? item : -1);
    }
}

void TSymbolParams::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    ColorBox->SetOtherCaption(Term("OtherBtnCaption", "Other"));
    setWindowTitle(Term("SymbolParams.Caption", "Symbol Properties"));
    colorLabel_->SetCaption(Term("SymbolParams.colorLabel.Caption", "Color "));
    sizeLabel_->SetCaption(Term("SymbolParams.SizeLabel.Caption", "Size"));
    if (symbolLabel_)
        symbolLabel_->SetCaption(Term("SymbolParams.SymbolLabel.Caption", "Symbol"));
}

int TSymbolParams::Execute() {
    ShowDefaultButton(Buttons, !defaultsMode_);
    Localize();
    RelayoutKeepingMinimum(top_);
    // Defaults keep the dialog's size; over a symbol it may grow.
    if (defaultsMode_)
        setFixedSize(size());
    else
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Focus goes to OK, so Enter accepts at once.
    Buttons.OK->setFocus();
    return ShowModal();
}

void TSymbolParams::PickSymbol() {
    std::string chosen;
    // A cancelled picker keeps the current character.
    if (TSymbols::Execute(chosen) == mrOk && FPanel)
        FPanel->setText(ToQ(chosen));
}

void TSymbolParams::WriteObject() {
    symbol_->Font.Color = FromQColor(ColorBox->Color());
    // An empty preview keeps the symbol's existing text.
    if (FPanel && !FPanel->text().isEmpty())
        symbol_->Text = FromQ(FPanel->text());
    // The combo index is stored as the size class itself, the same index SaveDefaults writes to
    // "Symbols_Size".
    if (sizeComboBox->currentIndex() >= 0)
        symbol_->SetSizeClass(sizeComboBox->currentIndex());
}

void TSymbolParams::done(int result) {
    // TakeEdits receives the mode, whether a symbol exists and both writers, and decides which of
    // them runs.
    TakeEdits(result, {.DefaultsMode = defaultsMode_,
                       .HasTarget = symbol_ != nullptr,
                       .SaveDefaults = [this] { SaveDefaults(); },
                       .WriteObject = [this] { WriteObject(); }});
    // Cleared whatever the result, so nothing can write through this dialog to the symbol after it
    // closes.
    symbol_ = nullptr;
    TLayoutDialog::done(result);
}

void TSymbolParams::SaveDefaults() {
    if (!options_)
        return;
    // The colour is always saved; the size only when one is chosen.
    SetEditedColor(*options_, "Symbols_Color", FromQColor(ColorBox->Color()));
    if (sizeComboBox->currentIndex() >= 0)
        SetEditedInt(*options_, "Symbols_Size", sizeComboBox->currentIndex());
    ApplyEditedOptions(*options_);
    if (body_)
        body_->RepaintPanes();
}

void TSymbolParams::SetAsDefault() {
    if (!ConfirmNewDefaults(this))
        return;
    SaveDefaults();
    WindowManager().NotifyDefaultsChanged("TGrSymbol");
    // The symbol drops its own look after the new defaults are saved.
    if (symbol_)
        symbol_->SetOwnLook(false);
    if (body_)
        body_->RepaintPanes();
}

int ShowSymbolParams(bool defaultsMode, TGrFrameSet* body, TGrSymbol* symbol, TtreePrList* options) {
    // The dialog has no owner; Execute runs even when the symbol is null.
    TSymbolParams dialog(defaultsMode, body, options);
    dialog.LoadFromObject(symbol);
    return dialog.Execute();
}

} // namespace korvane
