/*
 * The window side of a grid frame. It hands its desktop node to the subclass's LoadFrame and
 * SaveFrame and shows the frame's caption as its own. It forwards option changes and zoom keys to
 * the frame. On a first show that no desktop restore covered, it gives the frame its default
 * properties.
 */
#include "grids/ui/GridFrameWindow.h"

#include "gridbase/BaseGridFrame.h"

#include <QKeyEvent>

namespace korvane {

TGridFrameWindow::TGridFrameWindow(std::string className, const char* frameElement, QWidget* parent)
    : TBase_Window(std::move(className), parent), frameElement_(frameElement) {}

void TGridFrameWindow::SetGridFrame(TBaseGrFrame* frame, const char* objectName, QWidget* central) {
    gridFrame_ = frame;
    frame->setObjectName(QString::fromLatin1(objectName));
    setCentralWidget(central ? central : frame);
    // The window caption is updated each time the frame reports a new caption.
    frame->OnCaption = [this](TBaseGrFrame& f) { SetWindowCaption(f.Caption()); };
}

void TGridFrameWindow::LoadPlacement(pugi::xml_node windowNode) {
    const pugi::xml_node node = windowNode.child(frameElement_);
    // Whether the node held the frame's element is kept, so SetRestoredFromDesktop only counts a
    // restore that carried the frame's part.
    frameRestored_ = bool(node);
    if (node)
        LoadFrame(node);
}

void TGridFrameWindow::SavePlacement(pugi::xml_node windowNode) {
    SaveFrame(windowNode);
}

void TGridFrameWindow::ApplyOptions(bool force, const std::string& className) {
    gridFrame_->ApplyOptions(force, className);
}

void TGridFrameWindow::showEvent(QShowEvent* event) {
    TBase_Window::showEvent(event);
    const bool first = firstShowPending_;
    // Cleared on every show, so the defaults below run at most once.
    firstShowPending_ = false;
    if (restoredFromDesktop_) {
        // A restored frame keeps what the desktop gave it, and the flag is used up by this show.
        restoredFromDesktop_ = false;
    } else if (first) {
        // Defaults first, then the saved defaults, then a refresh so there are rows for
        // AutoFitColumns to measure.
        gridFrame_->SetDefaultProperties(true);
        gridFrame_->LoadDefaultProperties();
        gridFrame_->RefreshNow();
        gridFrame_->AutoFitColumns(false);
    }
}

void TGridFrameWindow::keyPressEvent(QKeyEvent* event) {
    // Keys the frame takes as zoom keys stop here; any other key goes to the base window.
    if (!gridFrame_->HandleZoomKey(*event))
        TBase_Window::keyPressEvent(event);
}

} // namespace korvane
