#pragma once
#include "shell/WindowGeometry.h"

#include <pugixml.hpp>

#include <functional>
#include <string>

namespace korvane {

class TRegistry;

// What the window manager needs of a managed window; the base window implements it for every
// managed window. Main thread only.
class IManagedWindow {
public:
    virtual ~IManagedWindow() = default;

    // The class name a desktop node's "WindowType" and the registry key use.
    virtual std::string WindowClassName() const = 0;
    virtual std::string WindowCaption() const = 0;

    virtual void Localize() = 0;
    virtual void ActivateManaged() = 0;
    virtual void DeactivateManaged() = 0;
    virtual void ApplyOptions(int value, const std::string& name) = 0;
    // The program-wide defaults of that chart object class changed; `data` narrows it (for
    // "TGrSignal" the indicator definition's ID).
    virtual void ApplyClassDefaults(const std::string& className, const std::string& data) = 0;
    virtual bool CanCloseWindow() = 0;
    virtual void RefreshWindow() = 0;

    // Appends its "Window" node to the parent and answers it.
    virtual pugi::xml_node SavePlacementToXML(pugi::xml_node parent) = 0;
    // Places itself as the node says; EXMLError for a bad node.
    virtual void LoadPlacementFromXML(const pugi::xml_node& node) = 0;
    virtual void LoadBoundsFromRegistry(TRegistry& registry) = 0;
    virtual void SaveBoundsToRegistry(TRegistry& registry) = 0;

    virtual void ShowAndBringToFront() = 0;
    virtual void HideWindow() = 0;
    // Asks the window to close (it unregisters itself when it does).
    virtual void CloseWindow() = 0;
    virtual bool HasInputFocus() const = 0;
    // Cleared by a desktop node whose "Visible" is not "YES".
    virtual bool VisibleOnDeferredShow() const = 0;

    virtual TWinRect Bounds() const = 0;
    virtual void SetBounds(const TWinRect& bounds) = 0;
    virtual void RememberBounds() = 0;
    virtual void RestoreRememberedBounds() = 0;

    using CaptionChangedEvent = std::function<void(IManagedWindow*)>;
    virtual void SetCaptionChangedEvent(CaptionChangedEvent event) = 0;
    virtual void SetRestoredFromDesktop(bool on) = 0;
    virtual void SetFirstShowPending(bool on) = 0;
};

// The navigator's part of a desktop: its own "Window" node, always first.
class INavigatorPlacement {
public:
    virtual ~INavigatorPlacement() = default;
    virtual void SaveNavigatorPlacement(pugi::xml_node windowsList) = 0;
    virtual void LoadNavigatorPlacement(const pugi::xml_node& node) = 0;
    // Brings the actions in line with the active window.
    virtual void UpdateActions() = 0;
};

} // namespace korvane
