#pragma once
// A managed window standing for a list window in shell tests.
#include "shell/BaseWindow.h"
#include "shell/WindowManager.h"

#include <QCoreApplication>

namespace korvane::test {

class TListWindow : public TBase_Window {
public:
    explicit TListWindow(const std::string& className) : TBase_Window(className) {
        WindowManager().RegisterSingleInstance(className, this);
    }
};

// Delivers the posted deferred shows.
inline void ProcessPosted() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace korvane::test
