#include "core/ErrorsLog.h"

#include "core/DetailedLog.h"

#include <mutex>

namespace korvane {

namespace {

std::mutex& ViewerLock() {
    static std::mutex lock;
    return lock;
}

ErrorsLogViewer& Viewer() {
    static ErrorsLogViewer viewer;
    return viewer;
}

} // namespace

void SetErrorsLogViewer(ErrorsLogViewer viewer) {
    std::lock_guard guard(ViewerLock());
    Viewer() = std::move(viewer);
}

void ShowInErrorsLog(const std::string& text, int kind) {
    WriteLog(text, "ErrorsLog", LogLevel::Error, Now());
    ErrorsLogViewer viewer;
    {
        std::lock_guard guard(ViewerLock());
        viewer = Viewer();
    }
    if (viewer)
        viewer(text, kind);
}

} // namespace korvane
