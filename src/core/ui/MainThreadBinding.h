#pragma once

namespace korvane {

// Binds the main-thread work queue to Qt's event loop: every post schedules a drain, which the
// loop runs after it has looked for input.
// Call once on the main thread after the QApplication exists.
void BindMainThreadQueueToEventLoop();

} // namespace korvane
