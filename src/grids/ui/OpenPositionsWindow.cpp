#include "grids/ui/OpenPositionsWindow.h"

#include "core/Dictionary.h"
#include "core/TextUtils.h"
#include "core/ui/QtText.h"
#include "grids/ui/OpenPositionsFrame.h"

#include <QKeyEvent>

namespace korvane {

TOpenPositionsWindow::TOpenPositionsWindow(QWidget* parent) : TBase_Window("TOpenPositionsWindow", parent) {
    frame_ = new TOpenPositionsFrame(this);
    frame_->setObjectName(QStringLiteral("OpenPositionsFrame1"));
    setCentralWidget(frame_);
    frame_->OnCaption = [this](TBaseGrFrame& frame) { SetWindowCaption(frame.Caption()); };
    SetWindowCaption(DefaultText(10));
    resize(673, 473);
}

void TOpenPositionsWindow::Localize() {
    frame_->LocalizeCaptions();
}

void TOpenPositionsWindow::LoadPlacement(pugi::xml_node windowNode) {
    const pugi::xml_node node = windowNode.child("TOpenPositionsFrame");
    frameRestored_ = bool(node);
    if (node)
        frame_->LoadFromNode(node);
}

void TOpenPositionsWindow::SavePlacement(pugi::xml_node windowNode) {
    frame_->SaveToNode(windowNode);
}

void TOpenPositionsWindow::ApplyOptions(bool force, const std::string& className) {
    frame_->ApplyOptions(force, className);
}

void TOpenPositionsWindow::showEvent(QShowEvent* event) {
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
    frame_->RequestRefresh(this, 0);
}

void TOpenPositionsWindow::keyPressEvent(QKeyEvent* event) {
    if (!frame_->HandleZoomKey(*event))
        TBase_Window::keyPressEvent(event);
}

} // namespace korvane
