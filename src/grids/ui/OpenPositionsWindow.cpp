#include "grids/ui/OpenPositionsWindow.h"

#include "core/Dictionary.h"
#include "core/TextUtils.h"
#include "core/ui/QtText.h"
#include "grids/ui/OpenPositionsFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace korvane {

TOpenPositionsWindow::TOpenPositionsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TOpenPositionsWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new TOpenPositionsFrame(this);
    frame_->setObjectName(QStringLiteral("OpenPositionsFrame1"));
    layout->addWidget(frame_);
    frame_->OnCaption = [this](TBaseGrFrame& frame) { setWindowTitle(ToQ(frame.Caption())); };
    setWindowTitle(ToQ(DefaultText(10)));
    resize(673, 473);
}

void TOpenPositionsWindow::Localize() {
    frame_->LocalizeCaptions();
}

void TOpenPositionsWindow::LoadPlacement(pugi::xml_node windowNode) {
    if (pugi::xml_node node = windowNode.child("TOpenPositionsFrame"))
        frame_->LoadFromNode(node);
}

void TOpenPositionsWindow::SavePlacement(pugi::xml_node windowNode) {
    frame_->SaveToNode(windowNode);
}

void TOpenPositionsWindow::ApplyOptions(bool force, const std::string& className) {
    frame_->ApplyOptions(force, className);
}

void TOpenPositionsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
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

void TOpenPositionsWindow::closeEvent(QCloseEvent* event) {
    // Kept alive and only hidden: the window manager shows it again.
    event->ignore();
    hide();
}

void TOpenPositionsWindow::keyPressEvent(QKeyEvent* event) {
    if (!frame_->HandleZoomKey(*event))
        QWidget::keyPressEvent(event);
}

} // namespace korvane
