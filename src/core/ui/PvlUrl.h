#pragma once
#include <string>

namespace korvane {

// How the browser window is to be shown. The desktop's URL handler decides how it shows the
// browser, so the value is kept for the forms that set it and does not change the opening.
enum class TUrlShowCmd {
    ssHide,
    ssMaximize,
    ssMinimize,
    ssRestore,
    ssShow,
    ssShowDefault,
    ssShowMaximized,
    ssShowMinimized,
    ssShowMinNoActivate,
    ssShowNA,
    ssShowNoActivate,
    ssShowNormal,
};

// Opens an address in the user's default web browser through the desktop's URL handler (the
// address is handed over as one value, never through a command line). Main thread.
class TpvlUrl {
public:
    std::string Url;
    TUrlShowCmd UrlShowCommand = TUrlShowCmd::ssShowDefault;

    // Throws std::runtime_error "Couldn't launch default browser" when nothing could open it.
    void Execute() const;
};

// Lets model code open addresses (core/UrlOpener.h) through TpvlUrl. Called once by the app.
void BindUrlOpenerToDesktop();

} // namespace korvane
