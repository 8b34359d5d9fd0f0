/*
 * Lines are stored under the mutex, then a callback is posted to the main thread that reaches the
 * queue only through a weak pointer.
 */
#include "grids/ActivityLogQueue.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"

#include <utility>

namespace korvane {

void TActivityLogQueue::AddMessage(MessageKind kind, uint8_t actionIndex,
                                   const std::vector<std::string>& texts, TDateTime time) {
    try {
        TMessageWindowDataModel line{time, kind, actionIndex, texts};
        {
            std::lock_guard guard(lock_);
            queued_.push_back(std::move(line));
        }
        // weak_from_this is empty unless the queue is owned by a shared_ptr, and in that case the
        // posted callback never calls OnNewItems.
        PostToMainThread([weak = weak_from_this()] {
            if (const auto queue = weak.lock(); queue && queue->OnNewItems)
                queue->OnNewItems();
        });
    } catch (const std::exception& e) {
        // A line that cannot be queued is dropped; the caller's work goes on.
        LogFailure("TMessagesWindow.AddMessage", e);
    }
}

std::vector<TMessageWindowDataModel> TActivityLogQueue::TakeAll() {
    std::lock_guard guard(lock_);
    return std::exchange(queued_, {});
}

} // namespace korvane
