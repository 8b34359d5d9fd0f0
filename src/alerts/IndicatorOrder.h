#pragma once
#include "market/TradeSide.h"

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

// One indicator order: a market order that waits for an indicator instance's output to reach a
// level. Its creation time ("yyyymmddhhnnsszzz") is its id. It starts suspended; while
// suspended it never fires but still follows the output's values.
class TIndicatorsEvent {
public:
    // A new order: suspended, first check pending, creation time now (unique in the program).
    static TIndicatorsEvent Create();
    // A stored "IndicatorOrder<creationTime>" element; suspended until a chart activates it. An
    // element without "creationTime" throws std::invalid_argument. The caption is made.
    static TIndicatorsEvent CreateFromXML(const pugi::xml_node& element);
    void SaveToXML(pugi::xml_node parent) const;

    // Every stored field, the suspended flag and the caption, not the check state; then the
    // caption is made again.
    void Assign(const TIndicatorsEvent& other);
    const std::string& GetCaption() const { return Caption; }
    // "<lots> Lot <side> <label>:<output> <level> AC <account number>".
    void UpdateCaption();
    // "B", "S", or empty without a side.
    std::string SideText() const;

    // Whether the output's new value fires the order. The first check fires when the value is
    // within 10^-decimals of the level, later checks when the value moved across or onto the
    // level from a previous value not on it; never while suspended. The value is kept either way.
    bool CheckCross(double value);

    bool Suspended = true;
    bool FirstCheck = true;
    double LastValue = 0;
    std::string InstanceId;   // the indicator instance's unique id
    std::string DefinitionId; // the indicator definition's ID
    std::string OutputName;   // VarName of the watched output
    double PaneId = 0;        // unique id of the chart pane that shows the order
    double Level = 0;
    std::string Caption;
    std::string CreationTime;
    int32_t InstrumentId = 0;
    std::string AccountId; // acct_id
    std::string AccountN;  // acct_n, shown in the caption
    double TraderRange = 0;
    double Amount = 0; // lots
    bool Hedge = false;
    std::optional<TTradeSide> Side; // none in files of an older version: such an order buys
    std::string IndicatorLabel;
    int32_t Decimals = 4;
};

// Pane ids are date-times told apart to the millisecond.
bool SamePaneId(double a, double b);

} // namespace korvane
