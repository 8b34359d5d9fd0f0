#pragma once
#include "core/DateTime.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace korvane {

// Detailed diagnostic log: one text file per log name under "DetailedLogs/".
// WriteLog may be called from any thread: it filters, formats and queues the line only;
// the logger thread writes queued lines every 10 s and FlushDetailedLog at shut-down.
// The numbers are those of the options and Navigator.ini; Always is written at any configured level
// but OFF, and has no name in its brackets.
enum class LogLevel : uint8_t { Off, Fatal, Error, Warn, Info, Debug, All, Always };

// Logs (one file each) that several subsystems write to.
namespace LogName {
inline constexpr const char* ClientInternalError = "ClientInternalError";
inline constexpr const char* InternalError = "InternalError";
inline constexpr const char* ServerError = "ServerError";
inline constexpr const char* KorvaneState = "KorvaneState";
inline constexpr const char* RequestResponse = "RequestResponse";
inline constexpr const char* Script = "sysw"; // loading and running definitions and user functions
} // namespace LogName

void WriteLog(const std::string& text, const std::string& logName, LogLevel level, TDateTime time);
// WriteLog whose text the logger thread appends to the line's start as it writes the line, in
// its place among the queued ones: a text of megabytes costs the caller nothing. The switches
// are read now.
void WriteLogLater(std::function<void(std::string& line)> appendText, const std::string& logName,
                   LogLevel level, TDateTime time);

// A failure the caller goes on from: "Error in " + operation + ": " + what the error says, in the
// "ClientInternalError" log at level ERROR. Any thread; never throws.
void LogFailure(const std::string& operation, const std::exception& error);

// Filters by the switches below and queues "[" + level name + "] " + text.
void LogLevelMessage(const std::string& text, const std::string& logName, LogLevel level);

// Queues one finished line for the log name's file; starts the logger thread on first use.
void QueueLogLine(const std::string& logName, const std::string& line);

// Switches of the log, read from any thread, written by start-up and the options.
LogLevel ConfiguredLogLevel(); // All at start
void SetConfiguredLogLevel(LogLevel level);
bool DetailedLogging(); // false at start
void SetDetailedLogging(bool on);
bool DailyLogFiles(); // true at start: files get ".yyyymmdd.log"
void SetDailyLogFiles(bool on);

// The folder of the log files: ProgramHome() + "DetailedLogs/" (created owner-only when written).
std::string DetailedLogFolder();

// Name shown in the brackets for a level; Always and higher have none.
std::string LogLevelName(LogLevel level);
// Reloads the names of levels Off..All from the dictionary; main thread, after a language change.
void LoadLogLevelNames();

// Writes every queued line now, in queue order (shut-down and tests). Any thread.
void FlushDetailedLog();

// Stops the logger thread promptly (it is restarted by the next queued line). Does not flush.
void StopDetailedLogger();

// Test hooks: the clock that dates daily files (nullptr: local time now) and the thread's period.
void SetLogWriteClock(std::function<TDateTime()> clock);
void SetLoggerPeriod(std::chrono::milliseconds period);

} // namespace korvane
