/*
 * Edits a private copy of the editor options in a three-page dialog. The attribute list shows one
 * highlighter attribute at a time in the colour and style controls. remembered_ holds the index on
 * show, so a row change first writes the controls back into that attribute and then loads the new
 * one. The font lives only in the sample label until StoreControls. done stores the controls on OK
 * only, and Execute copies the options back to the caller only then.
 */
#include "alerts/ui/EditorOptionsForm.h"

#include "alerts/ui/ExprLexer.h"
#include "alerts/ui/OkCancelButtons.h"
#include "core/ui/ColorButton.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "gridbase/GridFonts.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace korvane {

namespace {

// Sets the object name for lookup. Localize later replaces the bold, italic and underline texts;
// the two code switches keep theirs.
QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

TEditorOptionsForm::TEditorOptionsForm(QWidget* parent)
    : QDialog(parent), codeParameters_(CheckBox(this, "CodeParametersCheckBox", "Code parameters")),
      codeCompletion_(CheckBox(this, "CodeCompletionCheckBox", "Code completion")),
      fontLabel_(new QLabel(this)), sample_(new QLabel(QStringLiteral("Aa Bb Cc"), this)),
      attrList_(new QListWidget(this)), backgroundLabel_(new QLabel(this)),
      foregroundLabel_(new QLabel(this)), background_(new TColorButton(this)),
      foreground_(new TColorButton(this)), bold_(CheckBox(this, "BoldCheckBox", "Bold")),
      italic_(CheckBox(this, "ItalicCheckBox", "Italic")),
      underline_(CheckBox(this, "UnderlineCheckBox", "Underline")) {
    sample_->setObjectName("SamplePanel");
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setFrameShape(QFrame::StyledPanel);
    sample_->setMinimumSize(160, 60);
    attrList_->setObjectName("AttrListBox");
    background_->setObjectName("BackgroundColorButton");
    foreground_->setObjectName("ForegroundColorButton");
    background_->SetOtherCaption(QStringLiteral("&Other"));
    foreground_->SetOtherCaption(QStringLiteral("&Other"));
    // The font button opens the font dialog on the sample's font.
    auto* fontButton = new QPushButton(QStringLiteral("..."), this);
    fontButton->setObjectName("FontButton");
    connect(fontButton, &QPushButton::clicked, this, &TEditorOptionsForm::ChooseFont);
    // Every row change, by click or by keyboard, goes through AttrListBoxClick.
    connect(attrList_, &QListWidget::currentRowChanged, this, [this] { AttrListBoxClick(); });

    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl");
    auto* general = new QWidget;
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(codeParameters_);
    generalLayout->addWidget(codeCompletion_);
    generalLayout->addStretch();
    pages->addTab(general, QStringLiteral("General"));
    auto* display = new QWidget;
    auto* displayLayout = new QHBoxLayout(display);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontLabel_);
    fontRow->addWidget(fontButton);
    displayLayout->addLayout(fontRow);
    displayLayout->addWidget(sample_, 1);
    pages->addTab(display, QStringLiteral("Display"));
    auto* color = new QWidget;
    auto* colorLayout = new QHBoxLayout(color);
    auto* attribute = new QGridLayout;
    attribute->addWidget(backgroundLabel_, 0, 0);
    attribute->addWidget(background_, 0, 1);
    attribute->addWidget(foregroundLabel_, 1, 0);
    attribute->addWidget(foreground_, 1, 1);
    attribute->addWidget(bold_, 2, 0, 1, 2);
    attribute->addWidget(italic_, 3, 0, 1, 2);
    attribute->addWidget(underline_, 4, 0, 1, 2);
    attribute->setRowStretch(5, 1);
    colorLayout->addWidget(attrList_, 1);
    colorLayout->addLayout(attribute);
    pages->addTab(color, QStringLiteral("Color"));

    const auto [ok, cancel] = MakeOkCancelButtons(*this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(pages, 1);
    top->addLayout(buttons);
    Localize();
}

void TEditorOptionsForm::Localize() {
    setWindowTitle(Term(90300, "Editor Options"));
    fontLabel_->setText(Term(90312, "Font:"));
    bold_->setText(Term(90313, "Bold"));
    italic_->setText(Term(90314, "Italic"));
    underline_->setText(Term(90315, "Underline"));
    backgroundLabel_->setText(Term(90316, "Background color:"));
    foregroundLabel_->setText(Term(90317, "Foreground color:"));
}

// Resets remembered_ so the controls' old contents are never stored into the new copy. The blocker
// keeps clear and addItem from calling AttrListBoxClick mid-fill; the call after it shows row 0,
// or nothing when there are no attributes.
void TEditorOptionsForm::LoadControls(const TEditorOptions& options) {
    options_.Assign(options);
    remembered_ = -1;
    {
        const QSignalBlocker block(attrList_);
        attrList_->clear();
        for (int i = 0; i < options_.AttributeCount(); ++i)
            attrList_->addItem(ToQ(options_.Attributes(i).DisplayName));
        attrList_->setCurrentRow(options_.AttributeCount() ? 0 : -1);
    }
    AttrListBoxClick();
    sample_->setFont(ToQFont(options_.Font()));
    codeParameters_->setChecked(options_.CodeParameters);
    codeCompletion_->setChecked(options_.CodeCompletion);
}

void TEditorOptionsForm::AttrListBoxClick() {
    // Stores first, because the controls still hold the attribute that was on show. Then it shows
    // the new current row, which is -1 on an empty list.
    if (remembered_ != -1)
        StoreAttribute(remembered_);
    remembered_ = attrList_->currentRow();
    if (remembered_ >= 0)
        ShowAttribute(remembered_);
}

void TEditorOptionsForm::StoreAttribute(int index) {
    // Ignores -1 and indices past the list.
    if (index < 0 || index >= options_.AttributeCount())
        return;
    THighlighterAttibutesDesc& d = options_.Attributes(index);
    // An unchanged colour keeps its value, so a system colour stays one.
    if (background_->Color() != ToQColor(d.Background))
        d.Background = FromQColor(background_->Color());
    if (foreground_->Color() != ToQColor(d.Foreground))
        d.Foreground = FromQColor(foreground_->Color());
    // Style is a bit set: bold and underline checked gives fsBold | fsUnderline, and nothing
    // checked gives 0.
    d.Style =
        static_cast<unsigned char>((bold_->isChecked() ? fsBold : 0) | (italic_->isChecked() ? fsItalic : 0) |
                                   (underline_->isChecked() ? fsUnderline : 0));
}

// No range check here; AttrListBoxClick only passes a current row of at least 0.
void TEditorOptionsForm::ShowAttribute(int index) {
    const THighlighterAttibutesDesc& d = options_.Attributes(index);
    background_->SetColor(ToQColor(d.Background));
    foreground_->SetColor(ToQColor(d.Foreground));
    bold_->setChecked(d.Style & fsBold);
    italic_->setChecked(d.Style & fsItalic);
    underline_->setChecked(d.Style & fsUnderline);
}

void TEditorOptionsForm::ChooseFont() {
    QFontDialog dialog(sample_->font(), this);
    dialog.setObjectName("FontDialog");
    // A cancelled font dialog keeps the sample's font.
    if (dialog.exec() == QDialog::Accepted)
        sample_->setFont(dialog.selectedFont());
}

void TEditorOptionsForm::StoreControls() {
    // The current row is the one on show, so its controls are stored just as on a row change.
    StoreAttribute(attrList_->currentRow());
    options_.SetFont(FromQFont(sample_->font(), options_.Font()));
    options_.CodeParameters = codeParameters_->isChecked();
    options_.CodeCompletion = codeCompletion_->isChecked();
}

// Cancel skips StoreControls. Edits already stored by row changes stay in options_, but Execute
// does not copy them back.
void TEditorOptionsForm::done(int result) {
    if (result == QDialog::Accepted)
        StoreControls();
    QDialog::done(result);
}

// Works on a dialog-local copy; the caller's options change only on OK.
bool TEditorOptionsForm::Execute(TEditorOptions& options, QWidget* parent) {
    TEditorOptionsForm form(parent);
    form.LoadControls(options);
    if (form.exec() != QDialog::Accepted)
        return false;
    options.Assign(form.Options());
    return true;
}

// Nothing is applied or saved when the dialog is cancelled.
bool EditEditorOptions(TEditorOptions& options, QsciScintilla& editor, TtreePrList& programOptions,
                       QWidget* parent) {
    if (!TEditorOptionsForm::Execute(options, parent))
        return false;
    ApplyEditorOptions(options, editor);
    options.Save(programOptions);
    return true;
}

} // namespace korvane
