#pragma once

namespace korvane {

// Start-up care of the program folder, before anything else uses it: removes what a crash left
// behind (the temporary files of cut-off saves beside the registry store, the INI files and the
// cached server documents; a lock file of the registry store whose process is gone) and gives
// the files that hold secrets or a user's trading data (the registry store, "Servers.ini", the
// per-user folders, the logs) to their owner alone. Main thread.
void TidyProgramFolder();

} // namespace korvane
