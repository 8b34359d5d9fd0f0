#include "core/ui/PvlUrl.h"

#include "core/DetailedLog.h"
#include "core/UrlOpener.h"
#include "core/ui/QtText.h"

#include <QDesktopServices>
#include <QUrl>

#include <stdexcept>

namespace korvane {

void TpvlUrl::Execute() const {
    const QUrl url(ToQ(Url)); // tolerant: a stray quote or blank is percent-encoded
    if (!url.isValid() || url.scheme().isEmpty() || !QDesktopServices::openUrl(url))
        throw std::runtime_error("Couldn't launch default browser");
}

void BindUrlOpenerToDesktop() {
    SetUrlOpenHandler([](const std::string& address) {
        TpvlUrl opener;
        opener.Url = address;
        try {
            opener.Execute();
            return true;
        } catch (const std::runtime_error& e) {
            // The address may carry a session id: it is not written to the log.
            WriteLog(std::string("Opening an address in the browser: ") + e.what(),
                     LogName::ClientInternalError, LogLevel::Warn, Now());
            return false;
        }
    });
}

} // namespace korvane
