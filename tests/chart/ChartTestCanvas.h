#pragma once
#include "chart/ui/QtCanvas.h"

#include <QImage>
#include <QPainter>

namespace korvane::test {

// An off-screen white image with a chart canvas painting on it.
class TImageCanvas {
public:
    TImageCanvas(int width, int height) : image_(width, height, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        painter_.begin(&image_);
        canvas_ = std::make_unique<TQtCanvas>(painter_);
    }
    TCanvas& Canvas() { return *canvas_; }
    // The pixel as 0x00BBGGRR, what the model calls a colour.
    TColor At(int x, int y) {
        const QRgb p = image_.pixel(x, y);
        return static_cast<TColor>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
    }
    QImage& Image() { return image_; }
    QPainter& Painter() { return painter_; }

private:
    QImage image_;
    QPainter painter_;
    std::unique_ptr<TQtCanvas> canvas_;
};

} // namespace korvane::test
