#include "grids/ui/OpenPositionsWindow.h"

#include "core/TextUtils.h"

namespace korvane {

TOpenPositionsWindow::TOpenPositionsWindow(QWidget* parent)
    : TGridFrameWindowOf("TOpenPositionsWindow", "TOpenPositionsFrame", "OpenPositionsFrame1", parent) {
    SetWindowCaption(DefaultText(10));
    resize(673, 473);
}

} // namespace korvane
