#pragma once
#include <algorithm>
#include <vector>

namespace korvane {

class TGrFrameSet;

// The chart frame sets of one chart screen (not owned); the chart model creates one per screen.
// Main thread only.
class TNotificationList {
public:
    void Add(TGrFrameSet* frameSet) { items_.push_back(frameSet); }
    // Removes the first entry of that frame set; nothing when it is not listed.
    void Remove(TGrFrameSet* frameSet) {
        auto it = std::find(items_.begin(), items_.end(), frameSet);
        if (it != items_.end())
            items_.erase(it);
    }
    const std::vector<TGrFrameSet*>& Items() const { return items_; }

private:
    std::vector<TGrFrameSet*> items_;
};

} // namespace korvane
