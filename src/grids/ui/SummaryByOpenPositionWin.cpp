#include "grids/ui/SummaryByOpenPositionWin.h"

#include "grids/ui/SummaryOpenPositionFrame.h"

namespace korvane {

TSummaryByOpenPositionWin::TSummaryByOpenPositionWin(QWidget* parent)
    : TGridFrameWindow("TSummaryByOpenPositionWin", "TSummaryOpenPositionFrame", parent) {
    frame_ = new TSummaryOpenPositionFrame(this);
    SetGridFrame(frame_, "SummaryOpenPositionFrame1");
    SetWindowCaption("Summary");
    resize(760, 260);
}

void TSummaryByOpenPositionWin::Localize() {
    frame_->LocalizeCaptions();
}

void TSummaryByOpenPositionWin::LoadFrame(pugi::xml_node node) {
    frame_->LoadFromNode(node);
}

void TSummaryByOpenPositionWin::SaveFrame(pugi::xml_node windowNode) {
    frame_->SaveToNode(windowNode);
}

void TSummaryByOpenPositionWin::showEvent(QShowEvent* event) {
    TGridFrameWindow::showEvent(event);
    frame_->RequestRefresh(this, 0);
}

} // namespace korvane
