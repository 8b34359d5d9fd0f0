#include "grids/ui/OrderListWindow.h"

#include "core/Dictionary.h"
#include "grids/ui/OrderListFrame.h"

namespace korvane {

TOrderListWindow::TOrderListWindow(QWidget* parent)
    : TGridFrameWindow("TOrderListWindow", "TOrderListFrame", parent) {
    frame_ = new TOrderListFrame(this);
    SetGridFrame(frame_, "OrderListFrame1");
    SetWindowCaption(Dictionary().GetText("OrdersWCaption", "Orders"));
    resize(673, 427);
}

void TOrderListWindow::Localize() {
    SetWindowCaption(Dictionary().GetText("OrdersWCaption", "Orders"));
    frame_->LocalizeCaptions();
}

void TOrderListWindow::LoadFrame(pugi::xml_node node) {
    frame_->LoadFromNode(node);
}

void TOrderListWindow::SaveFrame(pugi::xml_node windowNode) {
    frame_->SaveToNode(windowNode);
}

} // namespace korvane
