#include "core/UrlOpener.h"

#include "core/DetailedLog.h"

namespace korvane {

namespace {
UrlOpenHandler& OpenerHandler() {
    static UrlOpenHandler handler;
    return handler;
}
} // namespace

void SetUrlOpenHandler(UrlOpenHandler handler) {
    OpenerHandler() = std::move(handler);
}

bool OpenUrlInBrowser(const std::string& url) {
    if (OpenerHandler())
        return OpenerHandler()(url);
    WriteLog("No web browser to open an address in", LogName::ClientInternalError, LogLevel::Warn, Now());
    return false;
}

} // namespace korvane
