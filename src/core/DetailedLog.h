#pragma once
#include "core/DateTime.h"

#include <cstdint>
#include <string>

namespace korvane {

// Detailed diagnostic log: one text file per log name under "DetailedLogs/".
// WriteLog may be called from any thread: it filters, formats and queues the line only;
// the logger thread writes queued lines every 10 s and FlushDetailedLog at shut-down.
using LogLevel = uint8_t; // 0 OFF, 1 FATAL, 2 ERROR, 3 WARN, 4 INFO, 5 DEBUG, 6 ALL, 7 always

void WriteLog(const std::string& text, const std::string& logName, LogLevel level, TDateTime time);

} // namespace korvane
