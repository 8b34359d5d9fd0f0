#include "core/ActivityLogSink.h"

#include <mutex>

namespace korvane {

namespace {
std::mutex g_sinkLock;
std::shared_ptr<IActivityLogSink> g_sink;
} // namespace

void SetActivityLogSink(std::shared_ptr<IActivityLogSink> sink) {
    std::lock_guard lock(g_sinkLock);
    g_sink = std::move(sink);
}

std::shared_ptr<IActivityLogSink> ActivityLogSink() {
    std::lock_guard lock(g_sinkLock);
    return g_sink;
}

void AddActivityLogEntry(MessageKind kind, uint8_t actionIndex, const std::vector<std::string>& texts,
                         TDateTime time) {
    // The sink is taken out of the lock first so that its add never runs under it.
    if (const auto sink = ActivityLogSink())
        sink->AddMessage(kind, actionIndex, texts, time);
}

} // namespace korvane
