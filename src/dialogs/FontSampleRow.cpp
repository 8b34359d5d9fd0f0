/*
 * Shows a tool's label font as a sample text with a "..." button beside it. SetFont stores the
 * description and paints the sample in its face and colour. The button's font dialog feeds its
 * choice back through SetFont, so the sample and Font() stay in step.
 */
#include "dialogs/FontSampleRow.h"

#include "core/ui/DialogFont.h"
#include "gridbase/GridFonts.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace korvane {

TFontSampleRow::TFontSampleRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FontRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Sample = new QLabel(QStringLiteral("Aa Bb Cc"), this);
    Sample->setObjectName(QStringLiteral("LastPayFontPanel"));
    Sample->setFrameShape(QFrame::Panel);
    Sample->setFrameShadow(QFrame::Sunken);
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setMinimumWidth(90);
    // The tag marks the sample to keep its own font instead of the dialog's.
    Sample->setProperty("Tag", KeepOwnFontTag);
    ChooseButton = new QToolButton(this);
    ChooseButton->setObjectName(QStringLiteral("SpeedButton3"));
    ChooseButton->setText(QStringLiteral("..."));
    row->addWidget(Sample, 1);
    row->addWidget(ChooseButton);
    connect(ChooseButton, &QToolButton::clicked, this, [this] { Choose(); });
    adjustSize();
}

void TFontSampleRow::SetFont(const TFontDesc& font) {
    font_ = font;
    Sample->setFont(ToQFont(font));
    QPalette palette = Sample->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    Sample->setPalette(palette);
}

void TFontSampleRow::Choose() {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ToQFont(font_), window());
    // Cancelling keeps the current font.
    if (!ok)
        return;
    // Starting from the current description keeps the colour and every field the font dialog does
    // not set.
    TFontDesc font = font_;
    font.Name = chosen.family().toStdString();
    // A font sized in pixels answers a pointSize of -1, and then the old size stays.
    font.Size = chosen.pointSize() > 0 ? chosen.pointSize() : font.Size;
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Underline = chosen.underline();
    font.StrikeOut = chosen.strikeOut();
    SetFont(font);
}

} // namespace korvane
