#pragma once
#include <functional>

namespace korvane::test {

// Puts back what a test may have changed in the program's globals, so that every test of a
// suite binary starts as it would in a process of its own: the program folder (emptied and
// seeded again from the shipped defaults), the log switches and hooks, the message-box and
// other handlers, the dictionary and language list, the INI switches, the server clock, and the
// globals of every subsystem whose part the suite links (see AddGlobalReset). The test main runs
// it after each test; main thread.
void ResetGlobalState();

// Adds a subsystem's part of ResetGlobalState (its containers, handlers and counters); parts
// run after the core's, in the order they were added.
void AddGlobalReset(std::function<void()> reset);

// Registers a part at start-up: a file-scope `const GlobalReset reset([] { ... });`.
struct GlobalReset {
    explicit GlobalReset(std::function<void()> reset) { AddGlobalReset(std::move(reset)); }
};

} // namespace korvane::test
