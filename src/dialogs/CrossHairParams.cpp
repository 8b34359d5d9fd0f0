/*
 * Edits the program-wide crosshair settings directly in the program options. There is no object or
 * defaults record. Execute hides the Default button, captions and lays out the controls, loads
 * every option into them and runs the modal loop. done on OK writes every control back and then
 * applies the options. ShownKeys and the Shown array share one order, so both LoadOptions and
 * WriteOptions pair them by index.
 */
#include "dialogs/CrossHairParams.h"

#include "alerts/ui/LineLookControls.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/DialogPages.h"
#include "dialogs/FontSampleRow.h"
#include "gridbase/GridFonts.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

namespace korvane {

namespace {

// Horizontal line, vertical line, horizontal label, vertical label, in the same order as Shown and
// its object names.
const char* const ShownKeys[] = {"crossH", "crossV", "crossHLabel", "crossVLabel"};

// The two lists are capped narrower than a full line picture and its caption: each picture keeps
// its left part, whose strokes and dashes stay at their true size, so the caption fits.
void ShortenPictures(QComboBox& list, int width) {
    const int height = list.iconSize().height();
    for (int i = 0; i < list.count(); ++i) {
        // Each icon is rendered at the list's current icon size before it is cropped, so the full
        // picture exists before it is cut.
        const QPixmap picture = list.itemIcon(i).pixmap(list.iconSize());
        // copy(0, 0, width, height) keeps the leftmost width pixels at the full height. With width
        // 20, only the first 20 pixels of each line picture remain.
        list.setItemIcon(i, QIcon(picture.copy(0, 0, width, height)));
    }
    // The icon size is narrowed as well, so the list does not stretch the cropped pictures back to
    // their old width.
    list.setIconSize(QSize(width, height));
}

} // namespace

TCrossHairParams::TCrossHairParams(QWidget* owner) : TLayoutDialog(owner) {
    setObjectName(QStringLiteral("CrossHairParams"));
    // These names are paired with Shown by index, in ShownKeys order.
    const char* names[] = {"HLineCheckBox", "VLineCheckBox", "HLabelCheckBox", "VLabelCheckBox"};
    for (size_t i = 0; i < Shown.size(); ++i) {
        Shown[i] = new TlayoutCheckBox;
        Shown[i]->setObjectName(QLatin1String(names[i]));
        Shown[i]->resize(0, Shown[i]->sizeHint().height()); // as wide as its caption, once it has one
    }
    styleLabel_ = NewLayoutLabel("lineStyleLabel");
    colorLabel_ = NewLayoutLabel("lineColorLabel");
    heading_ = NewLayoutLabel("CrossLabelLabel");
    fillLabel_ = NewLayoutLabel("FillColorLabel");
    borderLabel_ = NewLayoutLabel("BorderColorLabel");
    borderWidthLabel_ = NewLayoutLabel("BorderWidthLabel");
    fontLabel_ = NewLayoutLabel("LabelFontLabel");
    PsComboBox = NewPenStyleList();
    PsComboBox->setMaximumSize(100, 25);
    // The style list is capped at 100 x 25 and its pictures are cut to 20 pixels so the captions
    // still fit.
    ShortenPictures(*PsComboBox, 20);
    LineColorBox = NewColorBox("LineColorBox");
    FillColorBox = NewColorBox("FillColorBox");
    BorderColorBox = NewColorBox("BorderColorBox");
    BorderWidthComboBox = NewWidthsList();
    BorderWidthComboBox->setMaximumWidth(92);
    // The border-width list gets the same 20-pixel pictures inside its 92-pixel cap.
    ShortenPictures(*BorderWidthComboBox, 20);
    FontPanel = new TFontSampleRow;
    FontPanel->Sample->setMaximumSize(100, 50);

    Buttons = BuildDialogButtons(*this);
    // Captions are set before the grid is built so that each self-sizing control is measured with
    // its text.
    Localize();
    // The four switches take a row each; the heading stands alone above the label's rows.
    const std::vector<TLabelledRow> rows{
        {Shown[0], nullptr},         {Shown[1], nullptr},        {Shown[2], nullptr},
        {Shown[3], nullptr},         {styleLabel_, PsComboBox},  {colorLabel_, LineColorBox},
        {heading_, nullptr},         {fillLabel_, FillColorBox}, {borderLabel_, BorderColorBox},
        {borderWidthLabel_, BorderWidthComboBox}, {fontLabel_, FontPanel}};
    top_ = BuildGridDialog(*this, rows, Buttons);
    FinishLayout(top_);
}

void TCrossHairParams::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    setWindowTitle(Term(20004, "Cross Hair"));
    Shown[0]->SetCaption(Term(920005, "Display Horizontal Line Cursor"));
    Shown[1]->SetCaption(Term(920006, "Display Vertical Line Cursor"));
    Shown[2]->SetCaption(Term("CrossHairParams.HLabelCheckBox.Caption", "Display Horizontal Line Label"));
    Shown[3]->SetCaption(Term("CrossHairParams.VLabelCheckBox.Caption", "Display Vertical Line Label"));
    styleLabel_->SetCaption(Term(920007, "Line Cursor Style"));
    colorLabel_->SetCaption(Term(920257, "Line Cursor Color"));
    heading_->SetCaption(Term("CrossHairParams.CrossLabelLabel.Caption", "Cross Hair Label:"));
    fillLabel_->SetCaption(Term("CrossHairParams.FillColorLabel.Caption", "Fill Color"));
    borderLabel_->SetCaption(Term("CrossHairParams.BorderColorLabel.Caption", "Border Color"));
    borderWidthLabel_->SetCaption(Term("CrossHairParams.BorderWidthLabel.Caption", "Border Width"));
    fontLabel_->SetCaption(Term("OrdParams.LabelFontLabel.Caption", "Font"));
}

void TCrossHairParams::LoadOptions() {
    TProgramOptions* options = ProgramOptions();
    // Without program options the controls keep their construction state, and WriteOptions would
    // skip as well.
    if (!options)
        return;
    SelectPenStyle(*PsComboBox, options->GetInt("crossPS"));
    // The border's pen style is its width here: 0 shows "Width1".
    SelectWidth(*BorderWidthComboBox, options->GetInt("crossLabelBorderStyle"));
    // Each switch reads the option at its own index in ShownKeys.
    for (size_t i = 0; i < Shown.size(); ++i)
        Shown[i]->setChecked(options->GetBool(ShownKeys[i]));
    LineColorBox->SetColor(ToQColor(options->GetColor("crossColor")));
    BorderColorBox->SetColor(ToQColor(options->GetColor("crossColorBorder")));
    FillColorBox->SetColor(ToQColor(options->GetColor("crossColorLabel")));
    FontPanel->SetFont(options->GetFont("crossLabelFont"));
}

int TCrossHairParams::Execute() {
    // The Default button is hidden because the dialog always edits the program options themselves.
    ShowDefaultButton(Buttons, false);
    Localize();
    RelayoutKeepingMinimum(top_);
    // The options are read again on every Execute, so a reused dialog shows the current values
    // rather than the ones from an earlier showing.
    LoadOptions();
    return ShowModal();
}

void TCrossHairParams::WriteOptions() {
    TProgramOptions* options = ProgramOptions();
    if (!options)
        return;
    // A list with no selection (index -1) leaves the stored style untouched.
    if (PsComboBox->currentIndex() >= 0)
        options->SetInt("crossPS", PsComboBox->currentIndex());
    if (BorderWidthComboBox->currentIndex() >= 0)
        options->SetInt("crossLabelBorderStyle", BorderWidthComboBox->currentIndex() + 1);
    for (size_t i = 0; i < Shown.size(); ++i)
        options->SetBool(ShownKeys[i], Shown[i]->isChecked());
    options->SetColor("crossColor", FromQColor(LineColorBox->Color()));
    options->SetColor("crossColorBorder", FromQColor(BorderColorBox->Color()));
    options->SetColor("crossColorLabel", FromQColor(FillColorBox->Color()));
    // The font is written through the option tree, unlike the other values, which use the typed
    // setters.
    options->OptionTree().SetFont("crossLabelFont", FontPanel->Font());
    // Called once, after every value is written, so the drawing globals take the complete new set.
    options->ApplyToDrawingGlobals();
}

void TCrossHairParams::done(int result) {
    // Only OK writes. Cancel and closing the window leave the options as they were.
    if (result == mrOk)
        WriteOptions();
    TLayoutDialog::done(result);
}

int ShowCrossHairParams() {
    // The dialog lives on the stack and is destroyed when the modal loop returns.
    TCrossHairParams dialog;
    return dialog.Execute();
}

} // namespace korvane
