#pragma once

namespace korvane {

// Binds the main-thread work queue to Qt's event loop: every post schedules a drain.
// Call once on the main thread after the QApplication exists.
void BindMainThreadQueueToEventLoop();

} // namespace korvane
