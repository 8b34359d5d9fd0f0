#include "dialogs/PageLayout.h"

#include "core/Rounding.h"

namespace korvane {

namespace {

int Round(double v) {
    return static_cast<int>(RoundHalfEven(v));
}

// Centred when it fits, else 10 pixels in.
int Centred(int extent, int size) {
    return size < extent ? Round((extent - size) / 2.0) : 10;
}

} // namespace

QSize BasePageSize(QSize screen) {
    const int w = screen.width(), h = screen.height();
    const int width = w <= 640 ? 540 : w <= 800 ? 700 : w <= 1152 ? 910 : 1100;
    const int height = h <= 480 ? 400 : h <= 600 ? 500 : h <= 768 ? 650 : h <= 864 ? 720 : 880;
    return {width, height};
}

TPageLayout ComputePageLayout(const TPrinterMetrics& p, const TPageMargins& m, const QRect& area,
                              int maxWidth, int maxHeight) {
    const int L = Round(p.DpiX * m.Left / 2.54), R = Round(p.DpiX * m.Right / 2.54);
    const int T = Round(p.DpiY * m.Top / 2.54), B = Round(p.DpiY * m.Bottom / 2.54);
    TPageLayout layout;
    layout.PrinterContent = QRect(L, T, p.PrintableWidth - R - L, p.PrintableHeight - B - T);

    const int W = area.width(), H = area.height();
    const int areaRight = area.x() + W, areaBottom = area.y() + H;
    int left = 0, top = 0, width = 0, height = 0;
    int s = 40;
    // Shrink until the page ends inside the area, at most 11 tries.
    for (int i = 0; i < 11; ++i) {
        if (p.PhysicalWidth > p.PhysicalHeight) {
            width = maxWidth - 5 - s;
            left = Centred(W, width);
            height = Round(double(p.PhysicalHeight) / p.PhysicalWidth * width);
            top = Centred(H, height);
            s = Round(s * 1.5);
            if (top + height < areaBottom)
                break;
        } else {
            height = maxHeight - 5 - s;
            top = Centred(H, height);
            width = Round(double(p.PhysicalWidth) / p.PhysicalHeight * height);
            left = Centred(W, width);
            s = Round(s * 1.5);
            if (left + width < areaRight)
                break;
        }
    }
    layout.Page = QRect(left, top, width, height);

    const double w = width, h = height, pw = p.PhysicalWidth, ph = p.PhysicalHeight;
    TPageEdges& c = layout.PageContent;
    c.Left = Round(p.OffsetX / pw * w) + Round(L / pw * w);
    c.Top = Round(p.OffsetY / ph * h) + Round(T / ph * h);
    c.Right = Round(p.PrintableWidth / pw * w) + c.Left - Round(L / pw * w) - Round(R / pw * w);
    c.Bottom = c.Top + Round(p.PrintableHeight / ph * h) - Round(T / ph * h) - Round(B / ph * h);
    return layout;
}

} // namespace korvane
