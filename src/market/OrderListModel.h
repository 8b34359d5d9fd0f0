#pragma once
#include "core/DateTime.h"
#include "core/XMLValidator.h"
#include "market/DataModel.h"
#include "market/TradeSide.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace korvane {

class IOrderListModel;
using IOrderListModelPtr = std::shared_ptr<IOrderListModel>;

// One pending order as the server reports it: an entry order ("ES" entry stop, "EL" entry
// limit), a stop ("S") or limit ("L") on an open trade or on an entry order, or any other
// condition type the server sends. Shared: grids, dialogs, charts, the trades and the
// allocation views hold pointers and compare them by identity. Main thread only. Text getters
// hand out copies; the derived values (lots, links, chart texts) are set by the order
// container's link refresh.
class IOrderListModel : public IDataModel {
public:
    // Copies the displayed fields; number, times, duration, execution, the if-executed and
    // one-cancels-other ids, amount value, lots, account number and the links are not copied.
    virtual void CopyFrom(const IOrderListModel& order) = 0;
    // Whether `rate` keeps the broker's minimum distance from the market and the linked orders.
    virtual bool IsRateAllowed(double rate) const = 0;
    // Binds one "order" element; throws std::runtime_error ("Not find <name> attribute",
    // "Uncorrect datatime format in orders.") on a missing attribute or a bad time.
    virtual void LoadFromXML(const pugi::xml_node& node) = 0;
    // Changes this order's rate, or that of its stop or limit (creating it when missing).
    virtual void ChangeRate(bool ownOrder, bool stopSide, int32_t traderRange, double rate) = 0;
    // Asks the server to delete the order; the request number, 0 when nothing was sent.
    virtual int32_t Delete() = 0;
    virtual bool IsEntryOrder() const = 0;

    virtual std::string CondType() const = 0;
    virtual std::string OrderId() const = 0;
    virtual std::string AccountId() const = 0;
    virtual std::string Ccy1() const = 0;
    virtual std::string Ccy2() const = 0;
    virtual std::string Amount() const = 0;
    virtual TTradeSide Side() const = 0;
    virtual std::string RateText() const = 0;
    virtual std::string TimeKey() const = 0;
    virtual std::string Neg() const = 0;
    virtual std::string TradeId() const = 0;
    virtual std::string CondMeetFlag() const = 0;
    virtual std::string Owner() const = 0;
    virtual std::string TimeText() const = 0;
    virtual std::string OrderNumber() const = 0;
    virtual int32_t InstrumentId() const = 0;
    virtual double Rate() const = 0;
    virtual IOrderListModelPtr StopOrder() const = 0;
    virtual IOrderListModelPtr LimitOrder() const = 0;
    virtual std::string LotText() const = 0;
    virtual std::string DisplayTime() const = 0;
    virtual std::string Execution() const = 0;
    virtual std::string Duration() const = 0;
    virtual std::string IfExecutedOrderId() const = 0;
    virtual std::string OcoOrderId() const = 0;
    virtual IDataModelPtr Parent() const = 0;
    virtual TDateTime Time() const = 0;
    virtual double Lots() const = 0;
    virtual double AmountValue() const = 0;
    virtual std::string ChartLabel() const = 0;
    virtual std::string ChartHint() const = 0;
    virtual std::string StopRateText() const = 0;
    virtual std::string LimitRateText() const = 0;
    virtual std::string AccountNumber() const = 0;

    virtual void SetCondType(const std::string& value) = 0;
    virtual void SetOrderId(const std::string& value) = 0;
    virtual void SetAccountId(const std::string& value) = 0;
    virtual void SetCcy1(const std::string& value) = 0;
    virtual void SetCcy2(const std::string& value) = 0;
    virtual void SetAmount(const std::string& value) = 0;
    virtual void SetSide(TTradeSide value) = 0;
    virtual void SetRateText(const std::string& value) = 0;
    virtual void SetTimeKey(const std::string& value) = 0;
    virtual void SetNeg(const std::string& value) = 0;
    // Also links the order to the open trade of that id (none when there is no such trade).
    virtual void SetTradeId(const std::string& value) = 0;
    virtual void SetCondMeetFlag(const std::string& value) = 0;
    virtual void SetOwner(const std::string& value) = 0;
    virtual void SetTimeText(const std::string& value) = 0;
    virtual void SetOrderNumber(const std::string& value) = 0;
    // Store the link and copy its rate text into StopRateText (LimitRateText); null clears both.
    virtual void SetStopOrder(const IOrderListModelPtr& order) = 0;
    virtual void SetLimitOrder(const IOrderListModelPtr& order) = 0;
    virtual void SetLotText(const std::string& value) = 0;
    virtual void SetLots(double value) = 0;
    virtual void SetAmountValue(double value) = 0;
    virtual void SetDisplayTime(const std::string& value) = 0;
    virtual void SetRate(double value) = 0;
    virtual void SetExecution(const std::string& value) = 0;
    virtual void SetDuration(const std::string& value) = 0;
    virtual void SetIfExecutedOrderId(const std::string& value) = 0;
    virtual void SetOcoOrderId(const std::string& value) = 0;
    virtual void SetInstrumentId(int32_t value) = 0;
    virtual void SetParent(const IDataModelPtr& value) = 0;
    virtual void SetTime(TDateTime value) = 0;
    virtual void SetStopRateText(const std::string& value) = 0;
    virtual void SetLimitRateText(const std::string& value) = 0;
    virtual void SetChartLabel(const std::string& value) = 0;
    virtual void SetChartHint(const std::string& value) = 0;
    virtual void SetAccountNumber(const std::string& value) = 0;
};

class TOrderListModel final : public IOrderListModel {
public:
    TOrderListModel();

    void CopyFrom(const IOrderListModel& order) override;
    bool IsRateAllowed(double rate) const override;
    void LoadFromXML(const pugi::xml_node& node) override;
    void ChangeRate(bool ownOrder, bool stopSide, int32_t traderRange, double rate) override;
    int32_t Delete() override;
    bool IsEntryOrder() const override { return condType_ == "ES" || condType_ == "EL"; }

    std::string CondType() const override { return condType_; }
    std::string OrderId() const override { return orderId_; }
    std::string AccountId() const override { return accountId_; }
    std::string Ccy1() const override { return ccy1_; }
    std::string Ccy2() const override { return ccy2_; }
    std::string Amount() const override { return amount_; }
    TTradeSide Side() const override { return side_; }
    std::string RateText() const override { return rateText_; }
    std::string TimeKey() const override { return timeKey_; }
    std::string Neg() const override { return neg_; }
    std::string TradeId() const override { return tradeId_; }
    std::string CondMeetFlag() const override { return condMeetFlag_; }
    std::string Owner() const override { return owner_; }
    std::string TimeText() const override { return timeText_; }
    std::string OrderNumber() const override { return orderNumber_; }
    int32_t InstrumentId() const override { return instrumentId_; }
    double Rate() const override { return rate_; }
    IOrderListModelPtr StopOrder() const override { return stopOrder_; }
    IOrderListModelPtr LimitOrder() const override { return limitOrder_; }
    std::string LotText() const override { return lotText_; }
    std::string DisplayTime() const override { return displayTime_; }
    std::string Execution() const override { return execution_; }
    std::string Duration() const override { return duration_; }
    std::string IfExecutedOrderId() const override { return ifExecutedOrderId_; }
    std::string OcoOrderId() const override { return ocoOrderId_; }
    IDataModelPtr Parent() const override { return parent_.lock(); }
    TDateTime Time() const override { return time_; }
    double Lots() const override { return lots_; }
    double AmountValue() const override { return amountValue_; }
    std::string ChartLabel() const override { return chartLabel_; }
    std::string ChartHint() const override { return chartHint_; }
    std::string StopRateText() const override { return stopRateText_; }
    std::string LimitRateText() const override { return limitRateText_; }
    std::string AccountNumber() const override { return accountNumber_; }

    void SetCondType(const std::string& value) override { condType_ = value; }
    void SetOrderId(const std::string& value) override { orderId_ = value; }
    void SetAccountId(const std::string& value) override { accountId_ = value; }
    void SetCcy1(const std::string& value) override { ccy1_ = value; }
    void SetCcy2(const std::string& value) override { ccy2_ = value; }
    void SetAmount(const std::string& value) override { amount_ = value; }
    void SetSide(TTradeSide value) override { side_ = value; }
    void SetRateText(const std::string& value) override { rateText_ = value; }
    void SetTimeKey(const std::string& value) override { timeKey_ = value; }
    void SetNeg(const std::string& value) override { neg_ = value; }
    void SetTradeId(const std::string& value) override;
    void SetCondMeetFlag(const std::string& value) override { condMeetFlag_ = value; }
    void SetOwner(const std::string& value) override { owner_ = value; }
    void SetTimeText(const std::string& value) override { timeText_ = value; }
    void SetOrderNumber(const std::string& value) override { orderNumber_ = value; }
    void SetStopOrder(const IOrderListModelPtr& order) override;
    void SetLimitOrder(const IOrderListModelPtr& order) override;
    void SetLotText(const std::string& value) override { lotText_ = value; }
    void SetLots(double value) override { lots_ = value; }
    void SetAmountValue(double value) override { amountValue_ = value; }
    void SetDisplayTime(const std::string& value) override { displayTime_ = value; }
    void SetRate(double value) override { rate_ = value; }
    void SetExecution(const std::string& value) override { execution_ = value; }
    void SetDuration(const std::string& value) override { duration_ = value; }
    void SetIfExecutedOrderId(const std::string& value) override { ifExecutedOrderId_ = value; }
    void SetOcoOrderId(const std::string& value) override { ocoOrderId_ = value; }
    void SetInstrumentId(int32_t value) override { instrumentId_ = value; }
    void SetParent(const IDataModelPtr& value) override { parent_ = value; }
    void SetTime(TDateTime value) override { time_ = value; }
    void SetStopRateText(const std::string& value) override { stopRateText_ = value; }
    void SetLimitRateText(const std::string& value) override { limitRateText_ = value; }
    void SetChartLabel(const std::string& value) override { chartLabel_ = value; }
    void SetChartHint(const std::string& value) override { chartHint_ = value; }
    void SetAccountNumber(const std::string& value) override { accountNumber_ = value; }

private:
    // Weak: the parent (an entry order or a trade) holds this order as its stop or limit, and a
    // strong link back would keep both alive forever.
    std::weak_ptr<IDataModel> parent_;
    std::string condType_, orderId_, accountId_, accountNumber_, ccy1_, ccy2_, amount_, sideText_;
    TTradeSide side_ = TTradeSide::Buy;
    std::string rateText_, timeKey_, neg_, tradeId_, condMeetFlag_, owner_, timeText_, orderNumber_;
    std::string lotText_, displayTime_, execution_ = "0", duration_, ifExecutedOrderId_, ocoOrderId_;
    int32_t instrumentId_ = 0;
    double rate_ = 0;
    double lots_ = 0;
    double amountValue_ = 0;
    TDateTime time_ = 0;
    IOrderListModelPtr stopOrder_, limitOrder_;
    std::string chartLabel_, chartHint_, stopRateText_, limitRateText_;
    TXMLValidatorList binding_;
};

} // namespace korvane
