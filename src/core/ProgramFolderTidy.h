#pragma once
#include <string>

namespace korvane {

// Start-up care of the program folder, before anything else uses it: removes what a crash left
// behind (the temporary files of cut-off saves anywhere in the program folder; a lock file of the
// registry store whose process is gone) and gives
// the files that hold secrets or a user's trading data (the registry store, "Servers.ini", the
// per-user folders, the logs) to their owner alone. A registry store that could not be read was
// set aside: the user is told where it went. A settings or list file (".ini", ".xml") of the
// program folder larger than MaxSettingsFileBytes is set aside as a damaged one. Main thread.
void TidyProgramFolder();

// A file of the program folder (path relative to it) that the start cannot read: moved aside
// with a log line naming it, seeded again from the shipped default, and the user told which file
// it was and where it was kept. False when no default could be put in its place. Main thread.
bool RestoreDamagedProgramFile(const std::string& relativePath, const std::string& reason);

} // namespace korvane
