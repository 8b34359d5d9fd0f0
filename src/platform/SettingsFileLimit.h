#pragma once
#include <sys/types.h>

namespace korvane {

// No settings or list file of the program comes near this size: a larger one is treated as
// damaged rather than read (reading it would hold the start for minutes and take gigabytes).
// TIniFile reads such a file as empty, the registry store sets it aside as unreadable,
// LoadXMLFile refuses it with OversizedFileReason, and the start sets aside the program
// folder's own (TidyProgramFolder).
inline constexpr off_t MaxSettingsFileBytes = off_t(16) << 20;
inline constexpr const char* OversizedFileReason = "larger than 16 MB";

} // namespace korvane
