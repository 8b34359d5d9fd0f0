/*
 * Pure geometry for the print preview. BasePageSize picks the unzoomed page size from the screen's
 * size. ComputePageLayout fits the paper's proportions into the preview area and places the
 * margined printable area both in printer pixels and in scaled page pixels. Margins are converted
 * from centimetres to printer pixels as dpi × cm / 2.54.
 */
#include "dialogs/PageLayout.h"

#include "core/Rounding.h"

namespace korvane {

namespace {

// Centred when it fits, else 10 pixels in.
int Centred(int extent, int size) {
    // For example, an extent of 800 and a size of 500 give (800 − 500) / 2 = 150.
    return size < extent ? RoundToInt((extent - size) / 2.0) : 10;
}

} // namespace

QSize BasePageSize(QSize screen) {
    const int w = screen.width(), h = screen.height();
    // For example, a 1024×768 screen gives 910 × 650.
    const int width = w <= 640 ? 540 : w <= 800 ? 700 : w <= 1152 ? 910 : 1100;
    const int height = h <= 480 ? 400 : h <= 600 ? 500 : h <= 768 ? 650 : h <= 864 ? 720 : 880;
    return {width, height};
}

TPageLayout ComputePageLayout(const TPrinterMetrics& p, const TPageMargins& m, const QRect& area,
                              int maxWidth, int maxHeight) {
    // For example, a 1 cm margin at 600 dpi gives 600 / 2.54 = 236.2, which rounds to 236 pixels.
    const int L = RoundToInt(p.DpiX * m.Left / 2.54), R = RoundToInt(p.DpiX * m.Right / 2.54);
    const int T = RoundToInt(p.DpiY * m.Top / 2.54), B = RoundToInt(p.DpiY * m.Bottom / 2.54);
    TPageLayout layout;
    layout.PrinterContent = QRect(L, T, p.PrintableWidth - R - L, p.PrintableHeight - B - T);

    const int W = area.width(), H = area.height();
    const int areaRight = area.x() + W, areaBottom = area.y() + H;
    int left = 0, top = 0, width = 0, height = 0;
    // The shrink s grows by half on each try: 40, 60, 90, 135, and so on. With maxWidth 910,
    // landscape paper starts at a width of 910 − 5 − 40 = 865.
    int s = 40;
    // Shrink until the page ends inside the area, at most 11 tries.
    for (int i = 0; i < 11; ++i) {
        if (p.PhysicalWidth > p.PhysicalHeight) {
            width = maxWidth - 5 - s;
            left = Centred(W, width);
            height = RoundToInt(double(p.PhysicalHeight) / p.PhysicalWidth * width);
            top = Centred(H, height);
            s = RoundToInt(s * 1.5);
            if (top + height < areaBottom)
                break;
        } else {
            height = maxHeight - 5 - s;
            top = Centred(H, height);
            width = RoundToInt(double(p.PhysicalWidth) / p.PhysicalHeight * height);
            left = Centred(W, width);
            s = RoundToInt(s * 1.5);
            if (left + width < areaRight)
                break;
        }
    }
    layout.Page = QRect(left, top, width, height);

    const double w = width, h = height, pw = p.PhysicalWidth, ph = p.PhysicalHeight;
    TPageEdges& c = layout.PageContent;
    // Page pixels are printer pixels scaled by page width over paper width. The left edge is the
    // printable offset plus the left margin, each scaled and rounded on its own.
    c.Left = RoundToInt(p.OffsetX / pw * w) + RoundToInt(L / pw * w);
    c.Top = RoundToInt(p.OffsetY / ph * h) + RoundToInt(T / ph * h);
    // The right edge is the left edge plus the scaled printable width, less both scaled margins.
    // The left margin comes back out because c.Left already holds it.
    c.Right =
        RoundToInt(p.PrintableWidth / pw * w) + c.Left - RoundToInt(L / pw * w) - RoundToInt(R / pw * w);
    c.Bottom =
        c.Top + RoundToInt(p.PrintableHeight / ph * h) - RoundToInt(T / ph * h) - RoundToInt(B / ph * h);
    return layout;
}

} // namespace korvane
