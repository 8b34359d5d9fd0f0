#pragma once
#include "grids/ui/GridFrameWindow.h"
#include "grids/ui/SummaryOpenPositionFrame.h"

namespace korvane {

// The managed window of the positions summary. Main thread only.
class TSummaryByOpenPositionWin : public TGridFrameWindowOf<TSummaryOpenPositionFrame> {
    Q_OBJECT
public:
    explicit TSummaryByOpenPositionWin(QWidget* parent = nullptr);
};

} // namespace korvane
