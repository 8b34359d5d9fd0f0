#pragma once
#include "core/ActivityLogSink.h"

#include <string>

namespace korvane {

class TVarParser;

// The text of a notice: the dictionary's text of `term` (English default `def`) with the
// parser's variables filled in.
std::string NoticeText(const std::string& term, const std::string& def, const TVarParser& vars);
// One Activity Log line with no action, dated with the server clock.
void AddActivityLogLine(MessageKind kind, const std::string& text);
// One line of the activity log file.
void AddActivityFileLine(const std::string& text);
// A received trading event: "Recive" + tab + text in the activity log file.
void AddReceivedActivityLine(const std::string& text);

} // namespace korvane
