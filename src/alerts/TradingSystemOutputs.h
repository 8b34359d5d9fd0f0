#pragma once
#include "alerts/TradingAction.h"
#include "script/SignalOutputs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// One output of a trading-system definition or running instance: what happens when the output
// gives a value (drawn symbol, painted bars, alert with message and sound, trend, indicator pane,
// trading with its action), and the per-output counters of the trading rules. Main thread.
class TTradingSystemPointDescriptor final : public TsignalPointDescriptor {
public:
    TTradingSystemPointDescriptor();

    // Consecutive count to 0; full: EventSequenceCount too.
    void ResetCounters(bool full);
    // Last bar index and largest bar number to -1, then the counters (full) or the consecutive
    // count alone.
    void ResetState(bool full);
    // The sound file: in the program's "sounds" folder when AlertStandardSoundFlag is set.
    std::string SoundFilePath() const;

    // The base copy, then AssignSettings (another kind of output gives the base copy alone).
    void Assign(const TsignalPointDescriptor& other) override;
    // Drawing attributes, every setting and the action; not VarName nor the counters.
    void AssignSettings(const TTradingSystemPointDescriptor& other);
    // The enabled flags but GraphicEnabled, paintBarColor, EventSequenceCount and the action.
    void AssignTradingSettings(const TsignalPointDescriptor& other) override;
    // The output's description from the definition; neither the enabled flags nor the action.
    void AssignTradingOutput(const TsignalPointDescriptor& other) override;
    // "OUTpoint" element, attributes in a fixed order.
    void SaveToXML(pugi::xml_node& parent) const override;
    // False when a required attribute is missing or a value is bad; what was read stays.
    bool LoadFromXML(const pugi::xml_node& element) override;

    std::string Description;
    std::string Graphic;
    int32_t Size = 0;
    uint32_t SymbolColor = 0; // "Color": the symbol's (the base's Color is the line's)
    std::string LabelName;
    int32_t SymbolPosition = 0;
    int32_t LabelPosition = 0;
    uint32_t paintBarColor = 0;
    std::string AlertMessage;
    bool AlertStandardSoundFlag = false;
    std::string AlertSoundFile;
    bool TrendShowVerLines = false;
    uint32_t TrendBackgroundColor = 255;
    int32_t TrendPattern = 4;
    std::string TrendLabel;
    uint32_t TrendLabelColor = 255;
    bool GraphicEnabled = false;
    bool paintBarEnabled = false;
    bool alertEnabled = false;
    bool tradingEnabled = false;
    bool trendEnabled = false;
    bool IndicatorEnabled = false;
    std::string IndicatorFrameID;
    int32_t LastBarIndex = -1;      // BarIndex of the last event that was not a closed-bar one
    int32_t LargestBarNumber = -1;  // largest BarNumber of a closed-bar event seen
    int32_t ConsecutiveCount = 0;   // non-empty events of the current bar (confirmations)
    int32_t EventSequenceCount = 0; // trades since the last full reset
    TtradingAction Action;

private:
    void ReadAttributes(const pugi::xml_node& element);
};

// The outputs of a trading-system definition or instance, each a TTradingSystemPointDescriptor.
class TTradingSystemPointDescriptorList final : public TsignalPointDescriptorList {
public:
    TTradingSystemPointDescriptor& Output(int index) const {
        return static_cast<TTradingSystemPointDescriptor&>(GetItem(index));
    }
    // Every output lists every account, enabled by its selection mark, with its "TR" amount.
    void SetAllAccounts();
    // Every output lists the accounts there are now: known ones keep their choice, new ones come
    // disabled with their "TR" amount, closed ones go.
    void SyncAccounts();
    // Appends the pane ids of the indicator-pane outputs; answers how many were appended.
    int CollectIndicatorFrames(std::vector<std::string>& frames) const;
    bool HasIndicatorFrame(const std::string& frameId) const;
    // The indices of the indicator-pane outputs of that pane id (exact), in order.
    std::vector<int> IndicatorOutputs(const std::string& frameId) const;

protected:
    std::unique_ptr<TsignalPointDescriptor> NewDescriptor() const override {
        return std::make_unique<TTradingSystemPointDescriptor>();
    }
};

} // namespace korvane
