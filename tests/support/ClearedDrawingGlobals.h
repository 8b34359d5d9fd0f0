#pragma once
// Chart drawing tables cleared for one test and put back as they were at its end: a test that
// reads unset slots as 0, black or "no font" must not see what a program options object (which
// outlives the test that made it) wrote there.
#include "settings/DrawingGlobals.h"

namespace korvane::test {

class TClearedDrawingGlobals {
public:
    TClearedDrawingGlobals()
        : colors_(ChartObjectColors), integers_(ChartObjectPenWidths), levels_(ChartObjectLevels),
          fonts_(ChartObjectFonts) {
        ChartObjectColors = {};
        ChartObjectPenWidths = {};
        ChartObjectLevels = {};
        ChartObjectFonts = {};
    }
    ~TClearedDrawingGlobals() {
        ChartObjectColors = colors_;
        ChartObjectPenWidths = integers_;
        ChartObjectLevels = levels_;
        ChartObjectFonts = fonts_;
    }
    TClearedDrawingGlobals(const TClearedDrawingGlobals&) = delete;
    TClearedDrawingGlobals& operator=(const TClearedDrawingGlobals&) = delete;

private:
    decltype(ChartObjectColors) colors_;
    decltype(ChartObjectPenWidths) integers_;
    decltype(ChartObjectLevels) levels_;
    decltype(ChartObjectFonts) fonts_;
};

} // namespace korvane::test
