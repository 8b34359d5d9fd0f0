#include "grids/ui/OrderListWindow.h"

#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "grids/ui/OrderListFrame.h"

#include <QKeyEvent>

namespace korvane {

TOrderListWindow::TOrderListWindow(QWidget* parent) : TBase_Window("TOrderListWindow", parent) {
    frame_ = new TOrderListFrame(this);
    frame_->setObjectName(QStringLiteral("OrderListFrame1"));
    setCentralWidget(frame_);
    frame_->OnCaption = [this](TBaseGrFrame& frame) { SetWindowCaption(frame.Caption()); };
    SetWindowCaption(Dictionary().GetText("OrdersWCaption", "Orders"));
    resize(673, 427);
}

void TOrderListWindow::Localize() {
    SetWindowCaption(Dictionary().GetText("OrdersWCaption", "Orders"));
    frame_->LocalizeCaptions();
}

void TOrderListWindow::LoadPlacement(pugi::xml_node windowNode) {
    const pugi::xml_node node = windowNode.child("TOrderListFrame");
    frameRestored_ = bool(node);
    if (node)
        frame_->LoadFromNode(node);
}

void TOrderListWindow::SavePlacement(pugi::xml_node windowNode) {
    frame_->SaveToNode(windowNode);
}

void TOrderListWindow::ApplyOptions(bool force, const std::string& className) {
    frame_->ApplyOptions(force, className);
}

void TOrderListWindow::showEvent(QShowEvent* event) {
    TBase_Window::showEvent(event);
    const bool first = firstShowPending_;
    firstShowPending_ = false;
    if (restoredFromDesktop_) {
        restoredFromDesktop_ = false;
    } else if (first) {
        frame_->SetDefaultProperties(true);
        frame_->LoadDefaultProperties();
        frame_->RefreshNow();
        frame_->AutoFitColumns(false);
    }
}

void TOrderListWindow::keyPressEvent(QKeyEvent* event) {
    if (!frame_->HandleZoomKey(*event))
        TBase_Window::keyPressEvent(event);
}

} // namespace korvane
