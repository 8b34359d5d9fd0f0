#pragma once
#include "core/EventWaiterList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TDdeThread;
class TDataHolder;
class TDealingRatesModel;

// Quote source: publishes one item of a pair topic (BID, ASK, DATE, TIME) from its pair's model
// on every change.
class TDealingRateEvent final : public IEventWaiter {
public:
    TDealingRateEvent(TDdeThread& thread, std::string topic, std::string item);
    ~TDealingRateEvent();
    // Finds the pair's model (again after a reload) and listens to it; publishes at once.
    void Attach();
    void Notify(void* sender, int32_t eventCode) override;

private:
    void Publish(const TDealingRatesModel& model);
    TDdeThread& thread_;
    const std::string topic_, item_;
    TDealingRatesModel* model_ = nullptr;
    uint64_t loadCount_ = 0; // the container's load the model pointer belongs to
};

// Candle source: publishes OPEN, CLOSE, HIGH, LOW of the newest candle, or VALUE of the newest
// tick, of one holder of the tick and candle storage.
class TCandleEvent final : public IEventWaiter {
public:
    TCandleEvent(TDdeThread& thread, std::string topic, std::string item);
    ~TCandleEvent();
    // Gets the holder when it has none (first, and after the storage freed it); publishes at once.
    void Attach();
    void Notify(void* sender, int32_t eventCode) override;

private:
    void Publish();
    TDdeThread& thread_;
    const std::string topic_, item_;
    TDataHolder* holder_ = nullptr;
};

// Registers every topic and item after each snapshot load of the dealing-rate container (code 2;
// the thread's key list keeps a later load from posting anything), and then attaches the value
// sources again, whose models and holders a new login replaced.
class TDealingRatesContainerEvent final : public IEventWaiter {
public:
    TDealingRatesContainerEvent(TDdeThread& thread, std::function<void()> reattach);
    ~TDealingRatesContainerEvent();
    void Notify(void* sender, int32_t eventCode) override;

private:
    TDdeThread& thread_;
    std::function<void()> reattach_;
};

// The value sources of the quote server, one per advised item, kept until the end. Main thread.
class TDdeSources {
public:
    explicit TDdeSources(TDdeThread& thread);
    ~TDdeSources();
    // A registered topic with "\" gets a candle source, any other a quote source.
    void Start(const std::string& topic, const std::string& item);
    int Count() const { return static_cast<int>(rates_.size() + candles_.size()); }

private:
    void Reattach();
    TDdeThread& thread_;
    std::vector<std::unique_ptr<TDealingRateEvent>> rates_;
    std::vector<std::unique_ptr<TCandleEvent>> candles_;
    std::unique_ptr<TDealingRatesContainerEvent> registration_;
};

} // namespace korvane
