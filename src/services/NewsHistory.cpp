/*
 * Records a window's visited addresses with a cursor at the current one; Back, Forward and Refresh
 * set historyMove_ so that Navigating skips the navigation they start.
 */
#include "services/NewsHistory.h"

namespace korvane {

void TNewsHistory::Navigating(const std::string& url) {
    if (historyMove_) {
        historyMove_ = false;
        return;
    }
    // Drops every entry after the current one; with index_ at -1 this empties the list.
    entries_.resize(size_t(index_ + 1));
    entries_.push_back(url);
    index_ = int(entries_.size()) - 1;
}

std::string TNewsHistory::Back() {
    if (!CanGoBack())
        return {};
    historyMove_ = true;
    return entries_[size_t(--index_)];
}

std::string TNewsHistory::Forward() {
    if (!CanGoForward())
        return {};
    historyMove_ = true;
    return entries_[size_t(++index_)];
}

std::string TNewsHistory::Refresh(const std::string& fallback) {
    historyMove_ = true;
    return entries_.empty() ? fallback : entries_[size_t(index_)];
}

} // namespace korvane
