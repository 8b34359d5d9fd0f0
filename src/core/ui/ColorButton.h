#pragma once
#include <QColor>
#include <QPushButton>

namespace korvane {

// A button that shows a colour and lets the user pick another one from the colour dialog.
// SetColor changes the colour without a signal; ColorChanged follows a pick. Main thread.
class TColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

signals:
    void ColorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Pick();

    QColor color_ = Qt::black;
};

} // namespace korvane
