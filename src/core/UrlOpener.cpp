#include "core/UrlOpener.h"

#include "core/DetailedLog.h"

namespace korvane {

namespace {
UrlOpenHandler& Handler() {
    static UrlOpenHandler handler;
    return handler;
}
} // namespace

void SetUrlOpenHandler(UrlOpenHandler handler) {
    Handler() = std::move(handler);
}

bool OpenUrlInBrowser(const std::string& url) {
    if (Handler())
        return Handler()(url);
    WriteLog("No web browser to open an address in", LogName::ClientInternalError, LogLevel::Warn, Now());
    return false;
}

} // namespace korvane
