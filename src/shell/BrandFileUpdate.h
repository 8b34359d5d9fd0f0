#pragma once
#include <functional>
#include <string>

namespace korvane {

// Says whether a downloaded brand file is usable (the widget layer decodes it as a picture).
using BrandFileCheck = std::function<bool(const std::string& path)>;

// Fetches a brand file (splash picture or icon) on its own one-shot thread and returns at once.
// It asks the server for the headers of `url` first and downloads only when the local file's size
// differs from the reply's "Content-Length" (a missing length always differs). The download goes
// to a temporary file beside `localFile` and replaces it only once `check` accepts it. Then, on
// the main thread, `*brandValue` (a brand global that lives for the process) becomes `url` and
// the brand settings are written. Any failure leaves the file, the value and the settings as
// they were; the next settings load tries again.
void StartFileUpdate(const std::string& localFile, const std::string& url, std::string* brandValue,
                     BrandFileCheck check);

// Waits for every brand download started so far (shut-down, tests).
void WaitForFileUpdates();

} // namespace korvane
