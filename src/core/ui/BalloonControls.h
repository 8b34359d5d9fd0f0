#pragma once
// The small owner-drawn buttons of the balloon windows. Each has three looks: 0 normal,
// 1 under the mouse, 2 pressed; with images (a list of one picture per look) it draws the
// picture of the current look, without them a plain drawing. Main thread only.
#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPixmap>

namespace korvane {

class TBlnButtonBase : public QAbstractButton {
    Q_OBJECT
public:
    explicit TBlnButtonBase(QWidget* parent);

    QList<QPixmap> Images;
    int ModalResult = 0;
    int State() const { return state_; }

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Draws the picture of the current look; false when there is none.
    bool DrawStateImage(QPainter& p, int x, int y) const;

private:
    int state_ = 0;
};

// A row button: the picture, and the caption centred in a rounded frame.
class TBlnSpeedButton : public TBlnButtonBase {
    Q_OBJECT
public:
    explicit TBlnSpeedButton(QWidget* parent);
    QColor Color{255, 255, 225};
    QColor LineColor{224, 224, 224};
    // Sizes the button to one picture.
    void SetImages(const QList<QPixmap>& images);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A choice button of a dialog balloon: the picture at the left, the caption word-wrapped
// beside it; its height follows the wrapped caption.
class TBlnOptionButton : public TBlnButtonBase {
    Q_OBJECT
public:
    explicit TBlnOptionButton(QWidget* parent);
    QColor Color{255, 255, 225};
    int LeftSpacing = 2, TopSpacing = 4, MarginSpacing = 5, TextLSpacing = 18, TextTSpacing = 4;
    void SetImages(const QList<QPixmap>& images);
    // Height = max(wrapped caption height + 9, image height) - 1 for the current width.
    void FitHeight();

protected:
    void paintEvent(QPaintEvent*) override;
};

// The check box of a tip balloon: a click toggles Checked before the click is reported;
// without images it draws a 13 x 13 sunken box with a tick.
class TBlnCheckBox : public TBlnOptionButton {
    Q_OBJECT
public:
    explicit TBlnCheckBox(QWidget* parent);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); }

protected:
    void paintEvent(QPaintEvent*) override;
};

// The close cross of a balloon.
class TBlnImageButton : public TBlnButtonBase {
    Q_OBJECT
public:
    explicit TBlnImageButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace korvane
