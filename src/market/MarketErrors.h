#pragma once
#include <string>

namespace korvane {

// An Activity Log error line about one element of a server list that could not be taken
// ("Account container error: ...", "trade container error: ..."), dated with the server clock.
void ReportContainerError(const std::string& text);

} // namespace korvane
