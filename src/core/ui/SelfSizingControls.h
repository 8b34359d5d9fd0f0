#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace korvane {

// Controls that size themselves to their caption when it is set (SetCaption stores the text,
// then measures it in the control's font). Main thread only.

// Lines are cut at line feeds (empty pieces skipped); width = widest line + 15, height = lines x
// (text height + 4). With word wrap on and a maximum width, long lines count as the lines they
// wrap into at that width.
class TlayoutLabel : public QLabel {
    Q_OBJECT
public:
    explicit TlayoutLabel(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }
};

// Width = caption width + 20; the height stays.
class TlayoutCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }
};

class TlayoutRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;
    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }
};

// Width = glyph + caption width + 10 within the width constraints; the height is raised, never
// lowered, to the caption's height + 5, then kept within the height constraints.
class TlayoutBitBtn : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }
};

} // namespace korvane
