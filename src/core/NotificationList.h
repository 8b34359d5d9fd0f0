#pragma once
#include <algorithm>
#include <vector>

namespace korvane {

class TGrFrameSet;

// The chart frame sets of one chart screen (not owned); the chart model creates one per screen.
// Main thread only.
class TNotificationList {
public:
    void Add(TGrFrameSet* frameSet) { m_items.push_back(frameSet); }
    // Removes the first entry of that frame set; nothing when it is not listed.
    void Remove(TGrFrameSet* frameSet) {
        auto it = std::find(m_items.begin(), m_items.end(), frameSet);
        if (it != m_items.end())
            m_items.erase(it);
    }
    const std::vector<TGrFrameSet*>& Items() const { return m_items; }

private:
    std::vector<TGrFrameSet*> m_items;
};

} // namespace korvane
