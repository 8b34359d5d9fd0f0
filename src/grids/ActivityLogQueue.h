#pragma once
#include "core/ActivityLogSink.h"
#include "grids/MessageItems.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace korvane {

// The Activity Log's thread list: any thread adds a line (copied, under the list's lock only)
// and the line's arrival is posted to the main thread, where OnNewItems runs and takes every
// queued line. Several posts for one batch are harmless: the later ones find the queue empty.
// Held by shared pointer so a post that runs after the window is gone finds nothing to call.
class TActivityLogQueue : public IActivityLogSink, public std::enable_shared_from_this<TActivityLogQueue> {
public:
    // Never raises to the caller. Any thread.
    void AddMessage(MessageKind kind, uint8_t actionIndex, const std::vector<std::string>& texts,
                    TDateTime time) override;
    // The queued lines in queue order, emptying the queue. Any thread.
    std::vector<TMessageWindowDataModel> TakeAll();
    // Runs on the main thread for every posted arrival; set and cleared on the main thread.
    std::function<void()> OnNewItems;

private:
    std::mutex lock_;
    std::vector<TMessageWindowDataModel> queued_;
};

} // namespace korvane
