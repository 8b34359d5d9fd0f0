#include "alerts/TradingSystem.h"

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

} // namespace korvane
