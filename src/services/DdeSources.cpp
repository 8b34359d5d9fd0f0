/*
 * Turns the quote server's advised items into value sources on the main thread and feeds their
 * values to the thread. TDdeSources::Start makes one source per advised item, choosing a candle
 * source for a topic with "\" and a quote source otherwise. Each source attaches to a model or
 * storage holder, publishes once and then on every change it is told of. After each container
 * load, TDealingRatesContainerEvent registers every pair's topics and calls Reattach, so that
 * sources whose models or holders were replaced find the new ones.
 */
#include "services/DdeSources.h"

#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/TicCandleStorage.h"
#include "services/DdeThread.h"
#include "services/DdeValues.h"

namespace korvane {

TDealingRateEvent::TDealingRateEvent(TDdeThread& thread, std::string topic, std::string item)
    : thread_(thread), topic_(std::move(topic)), item_(std::move(item)) {}

TDealingRateEvent::~TDealingRateEvent() {
    // Only a model of the container's current load is told to drop this waiter; a pointer kept
    // from an earlier load is left alone.
    if (model_ && DealingRatesContainer().LoadCount() == loadCount_)
        model_->Waiters().RemoveWaiter(this);
}

void TDealingRateEvent::Attach() {
    TDealingRatesContainer& rates = DealingRatesContainer();
    // The first six characters of the topic give the two currencies: "EURUSD" gives "EUR" and
    // "USD". A shorter topic gets no model.
    TDealingRatesModel* model =
        topic_.size() >= 6 ? rates.FindByCurrencies(topic_.substr(0, 3), topic_.substr(3, 3)) : nullptr;
    // Nothing to do when the same model of the same load is already attached, so a repeated Attach
    // neither publishes nor adds the waiter twice.
    if (model_ == model && loadCount_ == rates.LoadCount())
        return;
    model_ = model;
    loadCount_ = rates.LoadCount();
    if (!model_)
        return; // stays silent until a load has the pair
    Publish(*model_);
    model_->Waiters().AddWaiter(this);
}

void TDealingRateEvent::Notify(void* sender, int32_t eventCode) {
    // Only codes with bit 1 set, and only with a sender, publish; the sender is taken to be the
    // model this source waits on.
    if ((eventCode & 1) && sender)
        Publish(*static_cast<TDealingRatesModel*>(sender));
}

void TDealingRateEvent::Publish(const TDealingRatesModel& model) {
    std::string text;
    // BID is published from SellRate and ASK from BuyRate; any other item publishes nothing.
    if (item_ == "BID")
        text = DdeRateText(model.SellRate);
    else if (item_ == "ASK")
        text = DdeRateText(model.BuyRate);
    else if (item_ == "DATE")
        text = DdeDateText(model.QuoteTime);
    else if (item_ == "TIME")
        text = DdeTimeText(model.QuoteTime);
    else
        return;
    thread_.PublishValue(topic_, item_, text);
}

TCandleEvent::TCandleEvent(TDdeThread& thread, std::string topic, std::string item)
    : thread_(thread), topic_(std::move(topic)), item_(std::move(item)) {}

TCandleEvent::~TCandleEvent() {
    if (holder_)
        holder_->Listeners().RemoveWaiter(this);
}

void TCandleEvent::Attach() {
    TTicCandleStorage* storage = TicCandleStorage();
    TDdeCandleTopic parts;
    // A source that holds a holder keeps it; Attach gets one only when it has none, the storage
    // exists and the topic parses with a pair code of at least six characters.
    if (holder_ || !storage || !ParseDdeCandleTopic(topic_, parts) || parts.PairCode.size() < 6)
        return;
    const TCurrencyReferenceRatesModel* record = CurrencyReferenceRatesContainer().FindByCurrencies(
        parts.PairCode.substr(0, 3), parts.PairCode.substr(3, 3));
    if (!record)
        return; // accepted, but nothing to publish
    // The holder is chosen by the reference record's instrument, the interval code and the side
    // parsed from the topic.
    holder_ = storage->GetHolder(record->InstrumentId, parts.IntervalCode, parts.Side);
    if (!holder_)
        return;
    Publish();
    holder_->Listeners().AddWaiter(this);
}

void TCandleEvent::Notify(void* sender, int32_t eventCode) {
    // The storage releasing the holder clears the pointer, so that the next Attach asks for a
    // holder again and the destructor touches nothing freed.
    if (eventCode == WaiterReleased && sender == holder_) {
        holder_ = nullptr; // the storage freed its holders; the next login attaches again
        return;
    }
    if ((eventCode & 1) && holder_)
        Publish();
}

void TCandleEvent::Publish() {
    // A tick holder answers only VALUE, from its newest tick; a candle holder answers only OPEN,
    // CLOSE, HIGH and LOW of its newest candle. Empty lists publish nothing.
    if (holder_->IsTicks()) {
        if (item_ == "VALUE" && !holder_->Ticks().empty())
            thread_.PublishValue(topic_, item_, DdeRateText(holder_->Ticks().back().Rate));
        return;
    }
    if (holder_->Candles().empty())
        return;
    const TCandleInStorage& candle = holder_->Candles().back();
    double value = 0;
    if (item_ == "OPEN")
        value = candle.Open;
    else if (item_ == "CLOSE")
        value = candle.Close;
    else if (item_ == "HIGH")
        value = candle.High;
    else if (item_ == "LOW")
        value = candle.Low;
    else
        return;
    thread_.PublishValue(topic_, item_, DdeRateText(value));
}

TDealingRatesContainerEvent::TDealingRatesContainerEvent(TDdeThread& thread, std::function<void()> reattach)
    : thread_(thread), reattach_(std::move(reattach)) {
    // Listens to the container for its whole life; the destructor removes it again.
    DealingRatesContainer().Waiters().AddWaiter(this);
}

TDealingRatesContainerEvent::~TDealingRatesContainerEvent() {
    DealingRatesContainer().Waiters().RemoveWaiter(this);
}

void TDealingRatesContainerEvent::Notify(void*, int32_t eventCode) {
    // Only code 2 loads count; WaiterItemChanged is skipped even though it passes the bit test.
    if (!(eventCode & 2) || eventCode == WaiterItemChanged)
        return;
    const TDealingRatesContainer& rates = DealingRatesContainer();
    // Every topic and item of every pair is queued again; the thread's key set drops the ones it
    // already has, so only new pairs reach the manager.
    for (int i = 0; i < rates.Count(); ++i)
        for (const auto& [topic, item] : DdeTopicItems(rates.Items(i).Ccy1 + rates.Items(i).Ccy2))
            thread_.RegisterItem(topic, item);
    if (reattach_)
        reattach_();
}

TDdeSources::TDdeSources(TDdeThread& thread)
    : thread_(thread),
      registration_(std::make_unique<TDealingRatesContainerEvent>(thread, [this] { Reattach(); })) {}

TDdeSources::~TDdeSources() = default;

void TDdeSources::Start(const std::string& topic, const std::string& item) {
    if (topic.find('\\') != std::string::npos)
        candles_.emplace_back(std::make_unique<TCandleEvent>(thread_, topic, item))->Attach();
    else
        rates_.emplace_back(std::make_unique<TDealingRateEvent>(thread_, topic, item))->Attach();
}

// Quote sources are attached before candle sources.
void TDdeSources::Reattach() {
    for (const auto& source : rates_)
        source->Attach();
    for (const auto& source : candles_)
        source->Attach();
}

} // namespace korvane
