#pragma once
#include "core/DateTime.h"
#include "core/XMLValidator.h"
#include "market/DataModel.h"
#include "market/PositionRecord.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace korvane {

class IOrderListModel; // a pending order, kept by the order container

// What a trade needs of the pending orders: its linked stop and limit orders and their texts.
// The order container binds it when it is created; unbound, trades have no linked orders.
struct TOpenPositionOrderLinks {
    std::function<std::shared_ptr<IOrderListModel>(const std::string& tradeId)> FindStopByTradeId;
    std::function<std::shared_ptr<IOrderListModel>(const std::string& tradeId)> FindLimitByTradeId;
    std::function<std::string(const IOrderListModel& order)> RateText;
    std::function<std::string(const IOrderListModel& order)> OrderId;
};
TOpenPositionOrderLinks& OpenPositionOrderLinks();

// The trade requests a trade sends for its stop and limit, read through
// Seam<ITradeOrderRequests>(). The trading subsystem binds its implementation at start-up;
// unbound, SetStopOrLimit sends nothing.
class ITradeOrderRequests {
public:
    virtual int32_t ChangeOrderRate(const std::string& orderId, double rate) = 0;
    virtual int32_t CreateStopOnTrade(const std::string& accountId, const std::string& tradeId,
                                      int32_t traderRange, double rate) = 0;
    virtual int32_t CreateLimitOnTrade(const std::string& accountId, const std::string& tradeId,
                                       int32_t traderRange, double rate) = 0;

protected:
    ~ITradeOrderRequests() = default;
};

// One open trade as the server sends it, with the values the last valuation derived. Shared
// by reference: grids, dialogs, charts and pending orders hold and compare the pointers, and a
// trade lives while one of them holds it. Fields are set directly (a setter would only store);
// the valuation, the linked orders and the chart and date texts are current after each
// TOpenPositionContainer::Recalculate. Main thread.
class TOpenPositionModel : public IDataModel, public TPositionRecord {
public:
    TOpenPositionModel() = default;
    TOpenPositionModel(const TOpenPositionModel&) = delete;
    TOpenPositionModel& operator=(const TOpenPositionModel&) = delete;

    // Reads the eleven required attributes of a "trade" element; throws std::runtime_error
    // "Not find <name> attribute" for a missing one, leaving the fields bound so far.
    void LoadFromXML(const pugi::xml_node& node);
    // True when both rates give the same whole number of ten-thousandths (halves to even).
    bool SameOpenRate(double rate) const;
    // Changes the rate of the linked stop (limit) order, or asks for a new one on the trade.
    void SetStopOrLimit(bool isStop, int32_t traderRange, double rate);

    std::string CloseRate; // the live rate the trade would close at
    double CloseRateValue = 0;
    std::shared_ptr<IOrderListModel> StopOrder;
    std::shared_ptr<IOrderListModel> LimitOrder;
    std::string ChartLabel;
    std::string ChartHint;
    std::string OpenDateText;
    std::string OpenTimeText;
    std::string CloseOrderRate; // rate of the last closing order message for this trade

private:
    std::string sideText_; // "sb" as read, before it becomes Side
};

using IOpenPositionModel = TOpenPositionModel;
using TOpenPositionPtr = std::shared_ptr<TOpenPositionModel>;

} // namespace korvane
