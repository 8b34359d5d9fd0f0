#pragma once
#include "shell/BaseWindow.h"

class QTableWidget;

namespace korvane {

// The allocator's figures, one a row, refreshed by the one-second tick while shown. Created
// once; closing hides it. Main thread.
class THeapState_Window final : public TBase_Window {
public:
    THeapState_Window();
    void RefreshFigures();
    QTableWidget* Grid() const { return grid_; }

private:
    QTableWidget* grid_;
};

} // namespace korvane
