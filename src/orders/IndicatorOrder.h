#pragma once
#include "market/TradeSide.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct TAccountAmountHolder;

// What the indicator-order dialog knows of indicators and of the list its orders join: it reads
// the chart pane's indicators and hands its orders over through these two interfaces, which the
// composition step implements over the chart and the indicator-order list. Main thread only.

// One output variable of an indicator, with its place among the indicator's outputs.
struct TIndicatorOutputInfo {
    std::string VarName;
    int Index = 0;
    bool HideInInspect = false;
};

// One indicator shown on the chart pane. The opener keeps it alive while the dialog runs.
class IOrderIndicator {
public:
    virtual ~IOrderIndicator() = default;
    virtual std::string InstanceName() const = 0;
    virtual std::string InstanceId() const = 0;
    virtual std::string DefinitionId() const = 0;
    // The instance's parameters as its label shows them.
    virtual std::string ParamsText() const = 0;
    virtual std::vector<TIndicatorOutputInfo> Outputs() const = 0;
    // The output's value at the latest computed bar; none before the first bar or where the
    // output is undefined there.
    virtual std::optional<double> LatestValue(int outputIndex) const = 0;
};

// The outputs an order may watch: every one but those hidden from the data window, in order.
std::vector<TIndicatorOutputInfo> OrderableOutputs(const IOrderIndicator& indicator);

// One new indicator order: a market order of one account, placed when the output reaches Level.
struct TIndicatorOrderDraft {
    double Level = 0;
    std::string InstanceId;
    std::string DefinitionId;
    std::string OutputName;
    double PaneId = 0;
    int32_t InstrumentId = 0;
    std::string AccountId; // acct_id
    std::string AccountN;  // acct_n
    int32_t TraderRange = 0;
    double Amount = 0; // lots
    bool Hedge = false;
    std::string IndicatorLabel; // the instance's parameter text
    int Decimals = 4;           // of the level
    TTradeSide Side = TTradeSide::Buy;
};

// One draft per checked row that has an account, in row order, each with the row's account,
// amount and hedge flag and everything else from `common`.
std::vector<TIndicatorOrderDraft> DraftsPerAccount(const TIndicatorOrderDraft& common,
                                                   const std::vector<TAccountAmountHolder*>& checked);

// Where the dialog's orders go: the indicator-order list.
class IIndicatorOrderIntake {
public:
    virtual ~IIndicatorOrderIntake() = default;
    // Takes one new order, active at once. With the output's latest value the order makes its
    // first check against it and, when that value already touches the level, is placed at once
    // instead of listed; without one it is listed unchecked.
    virtual void TakeOrder(const TIndicatorOrderDraft& order, std::optional<double> latestValue) = 0;
};

// What the chart hands the dialog: the instrument, the side, the pane's price
// decimals and id, the clicked price as the level and the pane's indicators (not owned).
struct TIndicatorOrderOpening {
    int32_t InstrumentId = 0;
    TTradeSide Side = TTradeSide::Buy;
    int Decimals = 4;
    double PaneId = 0;
    double Level = 0;
    std::vector<const IOrderIndicator*> Indicators;
};

// The level field's text read while the trader types: a number only with the user's decimal
// separator (the other mark makes it no number).
std::optional<double> ReadTypedLevel(const std::string& text);

} // namespace korvane
