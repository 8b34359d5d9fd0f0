#pragma once
#include "orders/IndicatorOrder.h"

#include <memory>

namespace korvane {

class IIndicatorOrderDialog;
class TIndicatorsOrderList;
class TSignalHolder;

// An indicator instance of a chart pane as the indicator-order dialog reads it. The instance outlives the
// modal dialog that reads it. Main thread.
class TPaneIndicatorForOrders final : public IOrderIndicator {
public:
    explicit TPaneIndicatorForOrders(const TSignalHolder& instance) : instance_(instance) {}
    std::string InstanceName() const override;
    std::string InstanceId() const override;
    std::string DefinitionId() const override;
    std::string ParamsText() const override;
    std::vector<TIndicatorOutputInfo> Outputs() const override;
    // From the instance's last computed row.
    std::optional<double> LatestValue(int outputIndex) const override;

private:
    const TSignalHolder& instance_;
};

// The pane menu's indicator orders: the order dialog over the pane's indicator instances, whose orders join
// the indicator-order list (or fire at once). Kept apart from the other adapters because the chart's line
// commands share a name with the trading library's commands. The composition step owns it. Main thread.
class TIndicatorOrderSeams {
public:
    explicit TIndicatorOrderSeams(TIndicatorsOrderList& orders);
    ~TIndicatorOrderSeams();
    IIndicatorOrderDialog* OrderDialog() const;

private:
    class Intake;
    class Opener;
    std::unique_ptr<Intake> intake_;
    std::unique_ptr<Opener> opener_;
};

} // namespace korvane
