#pragma once
#include "shell/BaseWindow.h"

#include <pugixml.hpp>

#include <string>
#include <utility>

class QKeyEvent;

namespace korvane {

class TBaseGrFrame;

// A managed window around one grid frame: one for the whole program, created at start-up and only
// hidden when closed, so the grid keeps its filters and sort. Its caption follows the grid's; the
// frame's part of the desktop node is the element `frameElement`. Main thread only.
class TGridFrameWindow : public TBase_Window, private IPlacementExtension {
    Q_OBJECT
public:
    // The frame's part of the window's desktop node.
    void LoadPlacement(pugi::xml_node windowNode);
    void SavePlacement(pugi::xml_node windowNode);
    // Applies the program-wide defaults when the options of this grid kind change.
    void ApplyOptions(bool force, const std::string& className);
    void ApplyOptions(int force, const std::string& className) override {
        ApplyOptions(force != 0, className);
    }
    // A desktop restored the frame: the first show keeps what it restored (a node without the
    // frame's part leaves the frame to its defaults).
    void SetRestoredFromDesktop(bool on) override {
        TBase_Window::SetRestoredFromDesktop(on);
        restoredFromDesktop_ = on && frameRestored_;
    }
    IPlacementExtension* GetPlacementExtension1() override { return this; }

protected:
    TGridFrameWindow(std::string className, const char* frameElement, QWidget* parent);
    // The frame whose caption the window shows; the central widget is the frame, or `central`
    // when the frame sits inside it with other controls.
    void SetGridFrame(TBaseGrFrame* frame, const char* objectName, QWidget* central = nullptr);
    // The frame's own reading and writing of its desktop part.
    virtual void LoadFrame(pugi::xml_node node) = 0;
    virtual void SaveFrame(pugi::xml_node windowNode) = 0;

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SaveToNode(pugi::xml_node node) override { SavePlacement(node); }
    void LoadFromNode(const pugi::xml_node& node) override { LoadPlacement(node); }

    TBaseGrFrame* gridFrame_ = nullptr;
    const char* frameElement_;
    bool firstShowPending_ = true;
    bool restoredFromDesktop_ = false;
    bool frameRestored_ = true;
};

// A window holding one grid frame of type `TFrame`, made with the window: the frame reads and
// writes its part of the desktop node, takes the dictionary's texts and refreshes when shown.
template <class TFrame> class TGridFrameWindowOf : public TGridFrameWindow {
public:
    TFrame* Frame() const { return frame_; }
    void Localize() override { frame_->LocalizeCaptions(); }

protected:
    TGridFrameWindowOf(std::string className, const char* frameElement, const char* frameObjectName,
                       QWidget* parent)
        : TGridFrameWindow(std::move(className), frameElement, parent), frame_(new TFrame(this)) {
        SetGridFrame(frame_, frameObjectName);
    }
    void LoadFrame(pugi::xml_node node) override { frame_->LoadFromNode(node); }
    void SaveFrame(pugi::xml_node windowNode) override { frame_->SaveToNode(windowNode); }
    void showEvent(QShowEvent* event) override {
        TGridFrameWindow::showEvent(event);
        frame_->RequestRefresh(this, 0);
    }

private:
    TFrame* frame_;
};

} // namespace korvane
