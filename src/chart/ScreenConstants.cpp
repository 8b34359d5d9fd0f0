#include "chart/ScreenConstants.h"

namespace korvane {

namespace {

// One column per screen height class: up to 480, 600, 768, 864 pixels, and above.
struct TByHeight {
    int HitTolerance, AxisTopMargin, AxisBottomMargin, PaneMinHeight, SecondHeight, SplitterGap, SmallSizeA,
        MaxPriceGridSpacing, SegmentTolerance, SecondTolerance, PrintPreviewHeight;
};
constexpr TByHeight HeightClasses[] = {
    {3, 10, 15, 30, 20, 2, 1, 30, 1, 2, 400}, {3, 10, 20, 50, 20, 2, 1, 30, 1, 2, 500},
    {4, 10, 20, 70, 20, 3, 2, 40, 1, 2, 650}, {5, 15, 25, 100, 0, 3, 3, 50, 1, 3, 720},
    {6, 20, 30, 0, 0, 3, 3, 50, 3, 4, 880},
};

int HeightClass(int height) {
    if (height <= 480)
        return 0;
    if (height <= 600)
        return 1;
    if (height <= 768)
        return 2;
    return height <= 864 ? 3 : 4;
}

TScrnConst& Current() {
    static TScrnConst constants = ScreenConstantsFor(1024, 768);
    return constants;
}

} // namespace

TScrnConst ScreenConstantsFor(int screenWidth, int screenHeight) {
    const TByHeight& h = HeightClasses[HeightClass(screenHeight)];
    TScrnConst c;
    c.HitTolerance = h.HitTolerance;
    c.AxisTopMargin = h.AxisTopMargin;
    c.AxisBottomMargin = h.AxisBottomMargin;
    c.PaneMinHeight = h.PaneMinHeight;
    c.SecondHeight = h.SecondHeight;
    c.SplitterGap = h.SplitterGap;
    c.SmallSizeA = h.SmallSizeA;
    c.MaxPriceGridSpacing = h.MaxPriceGridSpacing;
    c.SegmentTolerance = h.SegmentTolerance;
    c.SecondTolerance = h.SecondTolerance;
    c.PrintPreviewHeight = h.PrintPreviewHeight;
    const bool narrowBand = screenHeight >= 769 && screenHeight <= 864;
    c.LineTolerance = narrowBand ? 1 : 3;
    c.BoxTolerance = narrowBand ? 3 : 4;
    c.SamePriceRows = screenHeight <= 768 ? 2 : screenHeight <= 864 ? 3 : 4;
    c.PrintPreviewWidth = screenWidth <= 640    ? 540
                          : screenWidth <= 800  ? 700
                          : screenWidth <= 1152 ? 910
                                                : 1100;
    return c;
}

const TScrnConst& ScrnConst() {
    return Current();
}

void SetScrnConst(const TScrnConst& constants) {
    Current() = constants;
}

} // namespace korvane
