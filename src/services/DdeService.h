#pragma once
#include <string>

namespace korvane {

class TDdeThread;
class TDdeSources;

// The program's quote server: its thread (serving on a socket in `folder`) and its value sources
// on the main thread. CreateDdeThread makes both once, at start-up; FreeDdeThread stops the
// thread and frees them at shut-down. Main thread.
void CreateDdeThread(const std::string& folder);
void FreeDdeThread();
TDdeThread* DdeThread();
TDdeSources* DdeSources();

} // namespace korvane
