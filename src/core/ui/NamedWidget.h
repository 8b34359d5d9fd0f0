#pragma once
#include <QLatin1String>

namespace korvane {

// The widget with its object name set, for building forms in one expression; tests find
// controls by these names.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace korvane
