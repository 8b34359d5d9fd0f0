#include "grids/ui/AccountInformationWindow.h"

#include "core/Dictionary.h"
#include "core/TextUtils.h"
#include "grids/ui/AccountInformationFrame.h"

namespace korvane {

TAccountInformationWindow::TAccountInformationWindow(QWidget* parent)
    : TGridFrameWindow("TAccountInformationWindow", "AccountInformationFrame", parent) {
    frame_ = new TAccountInformationFrame(this);
    SetGridFrame(frame_, "AccountInformationFrame1");
    SetWindowCaption(DefaultText(9));
    resize(730, 427);
}

void TAccountInformationWindow::Localize() {
    frame_->LocalizeCaptions();
    SetWindowCaption(Dictionary().GetText("AccountInformationWCaption", "Accounts"));
}

void TAccountInformationWindow::LoadFrame(pugi::xml_node node) {
    frame_->LoadFromNode(node);
}

void TAccountInformationWindow::SaveFrame(pugi::xml_node windowNode) {
    frame_->SaveToNode(windowNode);
}

void TAccountInformationWindow::showEvent(QShowEvent* event) {
    TGridFrameWindow::showEvent(event);
    frame_->RequestRefresh(this, 0);
}

} // namespace korvane
