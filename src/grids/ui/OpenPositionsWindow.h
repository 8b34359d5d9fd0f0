#pragma once
#include "grids/ui/GridFrameWindow.h"
#include "grids/ui/OpenPositionsFrame.h"

namespace korvane {

// The managed window of the open positions grid. Main thread only.
class TOpenPositionsWindow : public TGridFrameWindowOf<TOpenPositionsFrame> {
    Q_OBJECT
public:
    explicit TOpenPositionsWindow(QWidget* parent = nullptr);
};

} // namespace korvane
