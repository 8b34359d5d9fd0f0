#pragma once

namespace korvane {

// Start-up care of the program folder, before anything else uses it: gives the files that hold
// secrets or a user's trading data (the registry store, "Servers.ini", the per-user folders, the
// logs) to their owner alone. Main thread.
void TidyProgramFolder();

} // namespace korvane
