// The one toolbar layout manager, registered with the desktop manager; apart from the layouts so
// that they can be read without the desktop manager's window side.
#include "shell/ToolbarLayout.h"

#include "shell/DesktopManager.h"

#include <memory>
#include <stdexcept>

namespace korvane {

namespace {

std::unique_ptr<TToolbarLayoutManager> globalLayouts;

} // namespace

void CreateToolbarLayoutManager() {
    if (globalLayouts)
        return;
    globalLayouts = std::make_unique<TToolbarLayoutManager>();
    if (TDesktopManager* desktops = DesktopManagerOrNull())
        desktops->AddListener(globalLayouts.get());
}

TToolbarLayoutManager& GetToolbarLayoutManager() {
    if (!globalLayouts)
        throw std::logic_error("ToolbarLayoutManagerU: the toolbar layout manager does not exist");
    return *globalLayouts;
}

TToolbarLayoutManager* FindToolbarLayoutManager() {
    return globalLayouts.get();
}

void FreeToolbarLayoutManager() {
    if (!globalLayouts)
        return;
    if (TDesktopManager* desktops = DesktopManagerOrNull())
        desktops->RemoveListener(globalLayouts.get());
    globalLayouts.reset();
}

} // namespace korvane
