#pragma once
#include "settings/FontDesc.h"

#include <QWidget>

#include <string>

class QCheckBox;
class QFontComboBox;
class QGroupBox;
class QLabel;

namespace korvane {

class TColorButton;

// A font chooser for property dialogs: the installed families and the four styles in a group.
// Hosts load a font with LoadFontStyle then SelectFontName; on OK they call SaveFontStyle and
// set the font's name from GetFontName. Main thread.
class TwndFntFrame : public QWidget {
    Q_OBJECT
public:
    explicit TwndFntFrame(QWidget* parent = nullptr);

    // Selects the family of that name, ignoring case; an unknown name leaves the list alone.
    void SelectFontName(const std::string& name);
    std::string GetFontName() const;
    virtual void LoadFontStyle(const TFontDesc& font);
    // The font's styles become exactly the ticked boxes; its name is left to the host.
    virtual void SaveFontStyle(TFontDesc& font) const;
    virtual void Localize();
    void SetGroupCaption(const std::string& caption);

    QFontComboBox* FontList() const { return fontList_; }
    QCheckBox* fsBoldCheckBox = nullptr;
    QCheckBox* fsItalicCheckBox = nullptr;
    QCheckBox* fsUnderlineCheckBox = nullptr;
    QCheckBox* fsStrikeOutCheckBox = nullptr;

protected:
    QGroupBox* group_ = nullptr;
    QFontComboBox* fontList_ = nullptr;
};

// The font chooser with a font-colour button under the styles.
class TColorwndFntFrame : public TwndFntFrame {
    Q_OBJECT
public:
    explicit TColorwndFntFrame(QWidget* parent = nullptr);

    void LoadFontStyle(const TFontDesc& font) override;
    void SaveFontStyle(TFontDesc& font) const override;
    void Localize() override;

    TColorButton* ColorBox() const { return colorBox_; }

private:
    QLabel* clrLabel_ = nullptr;
    TColorButton* colorBox_ = nullptr;
};

} // namespace korvane
