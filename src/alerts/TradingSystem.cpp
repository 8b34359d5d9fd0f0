/*
 * Makes trading-system definitions: scripts whose outputs are built at construction and which are
 * kept in the trading-system folders. Definitions made here are marked not standard.
 */
#include "alerts/TradingSystem.h"

#include "alerts/TradingSystemsSet.h"
#include "core/GlobalVar.h"

namespace korvane {

TtradingSystem::TtradingSystem() {
    RecreateOutputs();
}

std::string TtradingSystem::GetUserFolder() const {
    return TradingSystemFolder();
}

std::string TtradingSystem::GetStandardFolder() const {
    return StdTradingSystemFolder();
}

std::unique_ptr<TSignal> TTradingSystemDefinitions::CreateDefinition() {
    auto definition = std::make_unique<TtradingSystem>();
    definition->Standard = false;
    return definition;
}

void TTradingSystemDefinitions::RebuildInstances(const std::string& definitionId) {
    // Does nothing until SetTradingSystems has given a set.
    if (set_)
        set_->RebuildInstances(definitionId);
}

} // namespace korvane
