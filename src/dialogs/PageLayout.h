#pragma once
#include <QRect>
#include <QSize>

namespace korvane {

// A printer's page in its own pixels: the physical paper, the printable area and its offset on
// the paper, and the resolution in dots per inch.
struct TPrinterMetrics {
    int PhysicalWidth = 7015, PhysicalHeight = 4960;
    int PrintableWidth = 6744, PrintableHeight = 4676;
    int OffsetX = 130, OffsetY = 150;
    int DpiX = 600, DpiY = 600;
};
// The page laid out when no printer is installed: A4 landscape at 600 dots per inch.
inline constexpr TPrinterMetrics NoPrinterMetrics{};

// Print margins in centimetres.
struct TPageMargins {
    double Left = 1.0, Right = 0.5, Top = 0.5, Bottom = 0.5;
};

// Edges of a rectangle, the right and bottom ones outside it.
struct TPageEdges {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

struct TPageLayout {
    QRect Page;             // screen pixels, inside the area
    QRect PrinterContent;   // printer pixels from the printable area's corner: inside the margins
    TPageEdges PageContent; // page pixels from the page's corner: the printable area less the margins
};

// The unzoomed preview page for a screen of that size.
QSize BasePageSize(QSize screen);

// The page as large as fits `maxWidth` × `maxHeight`, centred in `area` (landscape paper sized by
// its width, portrait by its height), and the content rectangles inside the margins. Pure.
TPageLayout ComputePageLayout(const TPrinterMetrics& printer, const TPageMargins& margins, const QRect& area,
                              int maxWidth, int maxHeight);

} // namespace korvane
