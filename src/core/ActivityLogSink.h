#pragma once
#include "core/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// Kind of an Activity Log line; 0 is shown as "Error".
using MessageKind = uint8_t;
constexpr MessageKind MessageKindError = 0;
// A trading system started, or came back stopped.
constexpr MessageKind MessageKindTradingSystemStart = 1;
// Action index of a line that has no action.
constexpr uint8_t NoActionIndex = 255;

// What the Activity Log window offers for adding a line; its add is callable from any
// thread, copies the texts and shows the line later on the main thread.
class IActivityLogSink {
public:
    virtual ~IActivityLogSink() = default;
    virtual void AddMessage(MessageKind kind, uint8_t actionIndex, const std::vector<std::string>& texts,
                            TDateTime time) = 0;
};

// The Activity Log window registers itself here when created (null to unregister).
void SetActivityLogSink(std::shared_ptr<IActivityLogSink> sink);
std::shared_ptr<IActivityLogSink> ActivityLogSink();

// Hands the line to the registered sink; does nothing while none is registered. Any thread.
void AddActivityLogEntry(MessageKind kind, uint8_t actionIndex, const std::vector<std::string>& texts,
                         TDateTime time);

} // namespace korvane
