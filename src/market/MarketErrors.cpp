#include "market/MarketErrors.h"

#include "core/ActivityLogSink.h"
#include "core/ServerClock.h"

namespace korvane {

namespace {
constexpr uint8_t ContainerErrorAction = 11;
}

void ReportContainerError(const std::string& text) {
    AddActivityLogEntry(MessageKindError, ContainerErrorAction, {text}, ServerNow());
}

} // namespace korvane
