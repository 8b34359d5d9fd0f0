#pragma once
// Records the trade requests the dialogs hand to the trading layer, in order.
#include "core/Seam.h"
#include "market/OpenPositionModel.h"
#include "market/OrderRequests.h"
#include "orders/PositionCloseRules.h"

#include <string>
#include <vector>

namespace korvane::test {

struct RecordingRequests : IOrderRequests, ITradeOrderRequests {
    std::vector<std::string> sent;
    int32_t next = 1;

    RecordingRequests() {
        BindSeam<IOrderRequests>(this);
        BindSeam<ITradeOrderRequests>(this);
    }
    ~RecordingRequests() override {
        BindSeam<IOrderRequests>(nullptr);
        BindSeam<ITradeOrderRequests>(nullptr);
    }
    int32_t Note(std::string text) {
        sent.push_back(std::move(text));
        return next++;
    }
    int32_t DeleteOrder(const std::string& orderId) override { return Note("delete " + orderId); }
    int32_t ChangeOrderRate(const std::string& orderId, double rate) override {
        return Note("rate " + orderId + " " + std::to_string(rate));
    }
    int32_t CreateStopOnOrder(const std::string& a, const std::string& o, int32_t r, double rate) override {
        return Note("stop-on-order " + a + " " + o + " " + std::to_string(r) + " " + std::to_string(rate));
    }
    int32_t CreateLimitOnOrder(const std::string& a, const std::string& o, int32_t r, double rate) override {
        return Note("limit-on-order " + a + " " + o + " " + std::to_string(r) + " " + std::to_string(rate));
    }
    int32_t CreateStopOnTrade(const std::string& a, const std::string& t, int32_t r, double rate) override {
        return Note("stop-on-trade " + a + " " + t + " " + std::to_string(r) + " " + std::to_string(rate));
    }
    int32_t CreateLimitOnTrade(const std::string& a, const std::string& t, int32_t r, double rate) override {
        return Note("limit-on-trade " + a + " " + t + " " + std::to_string(r) + " " + std::to_string(rate));
    }
};

// Records the closes and hedge orders the close dialogs send.
struct CloseRecorder : IPositionCloseRequests {
    std::vector<TCloseRequest> closes;
    std::vector<THedgeOrder> orders;
    CloseRecorder() { BindSeam<IPositionCloseRequests>(this); }
    ~CloseRecorder() { BindSeam<IPositionCloseRequests>(nullptr); }
    int32_t ClosePosition(const std::string& tradeId, int32_t range, bool hedge, double rate,
                          double amount) override {
        closes.push_back({tradeId, range, hedge, rate, amount});
        return static_cast<int32_t>(closes.size());
    }
    int32_t PlaceHedgeOrder(const std::string& accountId, int32_t instrumentId, TTradeSide side, double lots,
                            double rate) override {
        orders.push_back({accountId, instrumentId, side, lots, rate});
        return static_cast<int32_t>(orders.size());
    }
};

} // namespace korvane::test
