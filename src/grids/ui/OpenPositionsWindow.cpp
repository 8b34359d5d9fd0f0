#include "grids/ui/OpenPositionsWindow.h"

#include "core/TextUtils.h"
#include "core/ui/QtText.h"
#include "grids/ui/OpenPositionsFrame.h"

namespace korvane {

TOpenPositionsWindow::TOpenPositionsWindow(QWidget* parent)
    : TGridFrameWindow("TOpenPositionsWindow", "TOpenPositionsFrame", parent) {
    frame_ = new TOpenPositionsFrame(this);
    SetGridFrame(frame_, "OpenPositionsFrame1");
    SetWindowCaption(DefaultText(10));
    resize(673, 473);
}

void TOpenPositionsWindow::Localize() {
    frame_->LocalizeCaptions();
}

void TOpenPositionsWindow::LoadFrame(pugi::xml_node node) {
    frame_->LoadFromNode(node);
}

void TOpenPositionsWindow::SaveFrame(pugi::xml_node windowNode) {
    frame_->SaveToNode(windowNode);
}

void TOpenPositionsWindow::showEvent(QShowEvent* event) {
    TGridFrameWindow::showEvent(event);
    frame_->RequestRefresh(this, 0);
}

} // namespace korvane
