#pragma once
#include <QColor>
#include <QPushButton>
#include <QVector>

namespace korvane {

// A button that shows a colour and lets the user pick another one: from the colour dialog, or,
// once a palette is set, from a popup of the palette's swatches with an "Other" button that opens
// the colour dialog. SetColor changes the colour without a signal; ColorChanged follows a pick.
// Main thread.
class TColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    // Swatches in rows of `columns`; the caption names the button to the colour dialog.
    void SetPalette(const QVector<QColor>& colors, int columns, const QString& otherCaption);
    const QVector<QColor>& Palette() const { return palette_; }
    void SetOtherCaption(const QString& caption) { otherCaption_ = caption; }
    const QString& OtherCaption() const { return otherCaption_; }
    // Takes a colour as a pick by the user (a signal when it differs).
    void PickColor(const QColor& color);

signals:
    void ColorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Pick();
    void PickOther();
    void PopupPalette();

    QColor color_ = Qt::black;
    QVector<QColor> palette_;
    int columns_ = 5;
    QString otherCaption_;
};

} // namespace korvane
