#pragma once
#include <string>
#include <vector>

namespace korvane {

// The addresses a news window has shown. A new page cuts off what lay ahead of the current one;
// Back, Forward and Refresh move within the list without changing it. Main thread.
class TNewsHistory {
public:
    // A navigation is about to start. Unless Back, Forward or Refresh started it, the address
    // becomes the newest entry.
    void Navigating(const std::string& url);
    // Each answers the address to go to and marks the coming navigation as a history move.
    std::string Back();
    std::string Forward();
    // The current entry, or `fallback` with an empty history.
    std::string Refresh(const std::string& fallback);

    bool CanGoBack() const { return !entries_.empty() && index_ > 0; }
    bool CanGoForward() const { return index_ + 1 < int(entries_.size()); }
    const std::vector<std::string>& Entries() const { return entries_; }
    int Index() const { return index_; }

private:
    std::vector<std::string> entries_;
    int index_ = -1;
    bool historyMove_ = false;
};

} // namespace korvane
