#pragma once
#include "settings/FontDesc.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace korvane {

// A tool's label font in a dialog: a sample "Aa Bb Cc" in that font and a "..." button that
// opens the font dialog on it; the dialog font is never applied to the sample. Main thread.
class TFontSampleRow : public QWidget {
    Q_OBJECT
public:
    explicit TFontSampleRow(QWidget* parent = nullptr);

    void SetFont(const TFontDesc& font);
    const TFontDesc& Font() const { return font_; }

    QLabel* Sample = nullptr;
    QToolButton* ChooseButton = nullptr;

private:
    void Choose();

    TFontDesc font_;
};

} // namespace korvane
