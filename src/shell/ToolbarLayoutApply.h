#pragma once
#include "shell/ToolbarLayout.h"

class QToolBar;

namespace korvane {

// Toolbar layouts on Qt toolbars: an item is an action with an object name; separators the
// layout inserts are named "_" + the toolbar's item count at insertion. Main thread only.

// Fills the layout's wrappers from the toolbar's named, non-separator actions, in order.
void CaptureToolbarLayout(TToolbarLayout& layout, const QToolBar& toolbar);

// Shows the layout's current items in its order: separators it inserted before are removed,
// designed ones only hidden, unnamed entries skipped, items not listed hidden after the rest.
void ApplyToolbarLayout(const TToolbarLayout& layout, QToolBar& toolbar);

// The owner's set-up: finds or adds the toolbar's layout, on its first use in this run captures
// the toolbar and fills the presets (the Professional one becomes current when nothing is
// stored), then applies it.
TToolbarLayout& SetUpToolbarLayout(QToolBar& toolbar, const std::vector<std::string>& liteItems,
                                   const std::vector<std::string>& professionalItems);

} // namespace korvane
