/*
 * Opens the positions summary frame as a managed window captioned "Summary", at a starting size of
 * 760 by 260.
 */
#include "grids/ui/SummaryByOpenPositionWin.h"

namespace korvane {

TSummaryByOpenPositionWin::TSummaryByOpenPositionWin(QWidget* parent)
    : TGridFrameWindowOf("TSummaryByOpenPositionWin", "TSummaryOpenPositionFrame",
                         "SummaryOpenPositionFrame1", parent) {
    SetWindowCaption("Summary");
    resize(760, 260);
}

} // namespace korvane
