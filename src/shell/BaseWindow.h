#pragma once
#include "shell/DesktopFile.h"
#include "shell/ManagedWindow.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QAction;

namespace korvane {

// Saves and loads window-specific data in a window's desktop node.
class IPlacementExtension {
public:
    virtual ~IPlacementExtension() = default;
    virtual void SaveToNode(pugi::xml_node node) = 0;
    virtual void LoadFromNode(const pugi::xml_node& node) = 0;
};

// The base form of every managed window: registers itself with the window manager while shown,
// keeps its bounds in the registry stand-in and its placement in desktop nodes, snaps to other
// windows while Alt is held, resizes its neighbours after a Ctrl size or move, and maximizes
// into the part of the screen right of the navigator. Main thread only.
class TBase_Window : public QMainWindow, public IManagedWindow {
    Q_OBJECT
public:
    // `className` is the window's class name in desktop nodes and registry keys.
    explicit TBase_Window(std::string className, QWidget* parent = nullptr);
    ~TBase_Window() override;

    // IManagedWindow
    std::string WindowClassName() const override { return className_; }
    std::string WindowCaption() const override { return caption_; }
    void Localize() override;
    void ActivateManaged() override {}
    void DeactivateManaged() override {}
    void ApplyOptions(int, const std::string&) override {}
    // Only windows that show chart objects care.
    void ApplyClassDefaults(const std::string&, const std::string&) override {}
    bool CanCloseWindow() override { return true; }
    void RefreshWindow() override {}
    pugi::xml_node SavePlacementToXML(pugi::xml_node parent) override;
    void LoadPlacementFromXML(const pugi::xml_node& node) override;
    void LoadBoundsFromRegistry(TRegistry& registry) override;
    void SaveBoundsToRegistry(TRegistry& registry) override;
    void ShowAndBringToFront() override;
    void HideWindow() override { hide(); }
    // A managed window shown for the first time with no place of its own (no desktop node, no
    // move) opens inside the work area beside the navigator, cascaded past the open windows, at
    // its own size, or two thirds of that area when it was given none.
    void setVisible(bool visible) override;
    void CloseWindow() override { close(); }
    bool HasInputFocus() const override { return isActiveWindow(); }
    bool VisibleOnDeferredShow() const override { return visibleOnDeferredShow_; }
    TWinRect Bounds() const override;
    void SetBounds(const TWinRect& bounds) override;
    void RememberBounds() override;
    void RestoreRememberedBounds() override;
    void SetCaptionChangedEvent(CaptionChangedEvent event) override { captionChanged_ = std::move(event); }
    void SetRestoredFromDesktop(bool on) override { restoredFromDesktop_ = on; }
    void SetFirstShowPending(bool on) override { firstShowPending_ = on; }

    virtual IPlacementExtension* GetPlacementExtension1() { return nullptr; }
    virtual IPlacementExtension* GetPlacementExtension2() { return nullptr; }

    void SetWindowCaption(const std::string& text);
    bool MaximizeIntoWorkArea();
    void CenterOnMonitor();

    bool PlacedFromDesktop() const { return placedFromDesktop_; }
    bool RestoredFromDesktop() const { return restoredFromDesktop_; }
    bool FirstShowPending() const { return firstShowPending_; }
    TWindowShowState ShowState() const;

    // The form's actions by name ("Quit_Action", "DelElementAction", ...).
    QAction* Action(const std::string& name) const;
    const std::vector<QAction*>& ActionList() const { return actions_; }

    // Registry key of the window's bounds, below the program's root.
    std::string BoundsRegistryKey() const;

    // The deferred show a desktop node asks for (posted to itself).
    void DeferredShow();

    // Ctrl-resize of neighbours: what a finished size or move with Ctrl held does.
    void BeginSizeMove();
    void EndSizeMove(bool shiftHeld);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateActions();
    void FormShow();
    void FormActivate();
    void SizeMoveStep();
    TWindowPlacementRec CurrentPlacement() const;
    void ApplyPlacement(const TNodePlacement& placement);
    void PlaceNewWindow();
    // The screen's work area, beside the navigator on the navigator's screen.
    TWinRect WorkAreaBesideNavigator() const;

    std::string className_;
    bool rememberedValid_ = false;
    TWinRect remembered_;
    Qt::WindowStates rememberedState_;
    std::string caption_;
    bool visibleOnDeferredShow_ = true;
    bool firstShowPending_ = true;
    bool placedFromDesktop_ = false;
    CaptionChangedEvent captionChanged_;
    bool restoredFromDesktop_ = false;
    TWinRect old_;
    bool sizeMoving_ = false;
    bool snapping_ = false;
    int alignmentTolerance_ = 20;
    int adjacencyTolerance_ = AdjacencyTolerance;
    std::vector<QAction*> actions_;
    QTimer sizeMoveEnd_; // Qt tells no end of a size or move: a pause ends it
};

// The navigator window, beside which managed windows maximize on its monitor; none in tests.
void SetNavigatorWidget(QWidget* navigator);
QWidget* NavigatorWidget();

} // namespace korvane
