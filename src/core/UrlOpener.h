#pragma once
#include <functional>
#include <string>

namespace korvane {

// Opens addresses in the user's web browser for model code. The widget layer installs the
// opener (the desktop's URL handler) at start-up. Without one nothing opens, false is
// returned and a detailed-log line says so without the address, which may carry a session
// id. Main thread.
using UrlOpenHandler = std::function<bool(const std::string& url)>;

void SetUrlOpenHandler(UrlOpenHandler handler);
bool OpenUrlInBrowser(const std::string& url);

} // namespace korvane
