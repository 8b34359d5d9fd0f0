#include "core/MessageBox.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"

#include <mutex>

namespace korvane {

namespace {

std::mutex handlerLock;
MessageBoxHandler& BoxHandler() {
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard g(handlerLock);
    BoxHandler() = std::move(handler);
}

void ShowMessageBox(const std::string& text, const std::string& caption, TMsgDlgType type) {
    MessageBoxHandler handler;
    {
        std::lock_guard g(handlerLock);
        handler = BoxHandler();
    }
    if (!handler) {
        WriteLog(caption + ": " + text, LogName::InternalError, LogLevel::Always, Now());
        return;
    }
    RunOnMainThread([&] { handler(text, caption, type); });
}

} // namespace korvane
