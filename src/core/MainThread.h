#pragma once
#include <chrono>
#include <functional>

namespace korvane {

// The one road from worker threads to the main thread ("post a window message",
// "synchronised call"). Work is queued here and run in order by DrainMainThreadQueue on
// the main thread: the app binds the wake-up to Qt's event loop, tests drain by hand.

// Marks the calling thread as the main thread (the app and the test main call it once).
void MarkMainThread();
bool IsMainThread();

// Queues work for the main thread; callable from any thread, returns at once.
void PostToMainThread(std::function<void()> work);

// Queues work for a later drain: the drain running now leaves it, so the events waiting
// meanwhile (input, timers, replies) are handled first. Long main-thread work continues itself
// through this in slices.
void PostToMainThreadLater(std::function<void()> work);

// Runs work on the main thread and waits for it. On the main thread it runs at once.
// Exceptions thrown by the work are rethrown in the caller.
void RunOnMainThread(const std::function<void()>& work);

// Runs the items queued for later by an earlier drain, then every queued item (items queued
// meanwhile included, except for later ones); returns how many ran.
// Main thread only.
int DrainMainThreadQueue();

// The same, but it takes no further item once budget has passed (it runs one at least): items
// other threads keep queueing cannot hold the main thread. Answers how many ran and whether any
// (later ones included) are left for the next drain, which runs them first. Main thread only.
struct TDrain {
    int Ran = 0;
    bool Left = false;
};
TDrain DrainMainThreadQueueWithin(std::chrono::steady_clock::duration budget);

// Called (from any thread) after an item is queued so the event loop can schedule a drain.
void SetMainThreadWakeup(std::function<void()> wakeup);

} // namespace korvane
