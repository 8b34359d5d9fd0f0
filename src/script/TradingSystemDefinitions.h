#pragma once
#include <memory>
#include <string>

namespace korvane {

class TSignal;

// What the trading-system subsystem gives the trading-system library: its definition class (a
// new user definition) and the rebuilding of the running instances after their definition was
// replaced. The trading systems bind it through the composition step; unbound, running
// instances keep their old definition. Main thread.
class ITradingSystemDefinitions {
public:
    virtual std::unique_ptr<TSignal> CreateDefinition() = 0;
    virtual void RebuildInstances(const std::string& definitionId) = 0;

protected:
    ~ITradingSystemDefinitions() = default;
};

} // namespace korvane
