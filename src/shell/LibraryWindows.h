#pragma once
#include "script/SignalList.h"

namespace korvane {

// A listener of a library window: ListChanged after the window changed its library,
// ListWindowClosed when the window goes away. Main thread.
class IListWindowListener {
public:
    virtual void ListChanged() = 0;
    virtual void ListWindowClosed() = 0;

protected:
    ~IListWindowListener() = default;
};

// The two library windows ("Trading Systems" and "Edit Studies") that the navigator opens, each
// with the listener it registers (null: none). The script editor's subsystem binds it through
// the composition step; unbound, the navigator's items do nothing. Main thread.
class ILibraryWindows {
public:
    virtual void ShowLibraryWindow(TSignalLibraryKind kind, IListWindowListener* listener) = 0;
    // The listener leaves both windows (it is going away).
    virtual void RemoveLibraryListener(IListWindowListener* listener) = 0;

protected:
    ~ILibraryWindows() = default;
};

} // namespace korvane
