/*
 * Builds the font choosers of the property dialogs. The base frame is a group box holding a
 * non-editable family list above a two-by-two grid of style check boxes. The colour variant adds a
 * label and colour button row inside the same group. Load and save copy the four style flags
 * between the boxes and a TFontDesc; the colour variant calls the base first and then moves the
 * colour through ToQColor and FromQColor. Localize swaps the built-in English texts for dictionary
 * terms and applies the dialog font.
 */
#include "gridbase/FontFrames.h"

#include "core/Dictionary.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "gridbase/GridFonts.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvane {

// The outer layout has no margins, so the group box fills the whole frame. Every later widget,
// including the colour row of the subclass, goes inside the group.
TwndFntFrame::TwndFntFrame(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    group_ = new QGroupBox(QStringLiteral("Font"), this);
    outer->addWidget(group_);
    auto* inner = new QVBoxLayout(group_);
    fontList_ = new QFontComboBox(group_);
    fontList_->setEditable(false);
    inner->addWidget(fontList_);
    auto* styles = new QGridLayout;
    styles->setSpacing(4);
    // Each box is parented to the group and named after its public member. The minimum height of
    // 15 keeps the two rows of the style grid from collapsing.
    auto box = [this](const char* name, const char* text) {
        auto* b = new QCheckBox(QString::fromLatin1(text), group_);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(15);
        return b;
    };
    fsBoldCheckBox = box("fsBoldCheckBox", "Bold");
    fsItalicCheckBox = box("fsItalicCheckBox", "Italic");
    fsUnderlineCheckBox = box("fsUnderlineCheckBox", "Underline");
    fsStrikeOutCheckBox = box("fsStrikeOutCheckBox", "StrikeOut");
    styles->addWidget(fsBoldCheckBox, 0, 0);
    styles->addWidget(fsItalicCheckBox, 1, 0);
    styles->addWidget(fsUnderlineCheckBox, 0, 1);
    styles->addWidget(fsStrikeOutCheckBox, 1, 1);
    inner->addLayout(styles);
}

void TwndFntFrame::SelectFontName(const std::string& name) {
    // Qt::MatchFixedString compares whole names without regard to case. A miss gives -1, and the
    // current family stays selected.
    const int index = fontList_->findText(ToQ(name), Qt::MatchFixedString);
    if (index >= 0)
        fontList_->setCurrentIndex(index);
}

// Answers the family the list shows, which is still the previous one when SelectFontName found no
// match.
std::string TwndFntFrame::GetFontName() const {
    return FromQ(fontList_->currentText());
}

void TwndFntFrame::LoadFontStyle(const TFontDesc& font) {
    fsBoldCheckBox->setChecked(font.Bold);
    fsItalicCheckBox->setChecked(font.Italic);
    fsUnderlineCheckBox->setChecked(font.Underline);
    fsStrikeOutCheckBox->setChecked(font.StrikeOut);
}

void TwndFntFrame::SaveFontStyle(TFontDesc& font) const {
    font.Bold = fsBoldCheckBox->isChecked();
    font.Italic = fsItalicCheckBox->isChecked();
    font.Underline = fsUnderlineCheckBox->isChecked();
    font.StrikeOut = fsStrikeOutCheckBox->isChecked();
}

void TwndFntFrame::Localize() {
    ApplyDialogFont(this);
    const TDictionary& d = Dictionary();
    fsBoldCheckBox->setText(ToQ(d.GetText("fsBold", "Bold")));
    fsItalicCheckBox->setText(ToQ(d.GetText("fsItalic", "Italic")));
    fsUnderlineCheckBox->setText(ToQ(d.GetText("fsUnderline", "Underline")));
    fsStrikeOutCheckBox->setText(ToQ(d.GetText("fsStrikeOut", "StrikeOut")));
    // This resets the group title to the dictionary's "Font" term. A caption set with
    // SetGroupCaption before Localize is lost, so hosts set their caption afterwards.
    group_->setTitle(ToQ(d.GetText("Font", "Font")));
}

void TwndFntFrame::SetGroupCaption(const std::string& caption) {
    group_->setTitle(ToQ(caption));
}

TColorwndFntFrame::TColorwndFntFrame(QWidget* parent) : TwndFntFrame(parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    clrLabel_ = new QLabel(QStringLiteral("Font Color"), group_);
    colorBox_ = new TColorButton(group_);
    colorBox_->setObjectName(QStringLiteral("ColorBox"));
    row->addWidget(clrLabel_);
    row->addWidget(colorBox_);
    row->addStretch();
    // The cast depends on the base constructor having given the group a QVBoxLayout. The colour
    // row is appended after the style grid, so it sits below the styles.
    static_cast<QVBoxLayout*>(group_->layout())->addLayout(row);
}

void TColorwndFntFrame::LoadFontStyle(const TFontDesc& font) {
    TwndFntFrame::LoadFontStyle(font);
    // The base call loads the styles first, then the colour button takes the font's colour.
    colorBox_->SetColor(ToQColor(font.Color));
}

void TColorwndFntFrame::SaveFontStyle(TFontDesc& font) const {
    TwndFntFrame::SaveFontStyle(font);
    font.Color = FromQColor(colorBox_->Color());
}

void TColorwndFntFrame::Localize() {
    TwndFntFrame::Localize();
    const TDictionary& d = Dictionary();
    colorBox_->setToolTip(ToQ(d.GetText("OtherBtnCaption", "Other")));
    clrLabel_->setText(ToQ(d.GetText("FontclrLabelCaption", "Font Color")));
}

} // namespace korvane
