#pragma once
#include "alerts/TradingSystemOutputs.h"
#include "script/Signal.h"
#include "script/TradingSystemDefinitions.h"

#include <memory>
#include <string>

namespace korvane {

// A trading-system definition: a script whose outputs carry alert, trend and trading settings,
// kept in the trading-system folders. Owned by the trading-system library (or a copy's holder);
// main thread.
class TtradingSystem final : public TSignal {
public:
    TtradingSystem();

    std::string GetUserFolder() const override;
    std::string GetStandardFolder() const override;
    std::unique_ptr<TsignalPointDescriptorList> CreatePointDescriptorList() const override {
        return std::make_unique<TTradingSystemPointDescriptorList>();
    }
    TTradingSystemPointDescriptorList& TradingOutputs() const {
        return static_cast<TTradingSystemPointDescriptorList&>(*Outputs);
    }
};

class TTradingSystemsSet;

// What the trading-system library gets from here: its definition class, and the running
// instances of a changed definition made again (once the set is given). Main thread.
class TTradingSystemDefinitions final : public ITradingSystemDefinitions {
public:
    std::unique_ptr<TSignal> CreateDefinition() override;
    void RebuildInstances(const std::string& definitionId) override;
    void SetTradingSystems(TTradingSystemsSet* set) { set_ = set; }

private:
    TTradingSystemsSet* set_ = nullptr; // not owned
};

} // namespace korvane
