/*
 * Keeps the indicator orders in one vector under a recursive mutex and turns indicator-event
 * batches into market orders. Most operations run their work through Locked, which holds the lock,
 * logs any std::exception and raises std::logic_error in its place. handleMessagePool checks each
 * event value against the orders of that instance and output, sends fired orders through the route
 * given at construction and drops them from the list. Edits post a chart notification for the
 * order's instrument and ask the user state to save. Queries hand back copies, so no reference
 * into the vector outlives the lock.
 */
#include "alerts/IndicatorOrderList.h"

#include "alerts/TradingSystemOrders.h"
#include "chart/SignalHolder.h"
#include "core/ActivityLogSink.h"
#include "core/ChartUpdateFlags.h"
#include "core/DetailedLog.h"
#include "core/KOInternalMessageHolder.h"
#include "core/ServerClock.h"
#include "market/AccountContainer.h"
#include "market/InstrumentContainer.h"
#include "platform/TextCase.h"
#include "trading/TradeRequests.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace korvane {

namespace {

// Activity Log kind under which NotSent writes its lines.
constexpr MessageKind MessageKindUserRequest = 6;

// Posts the IndicatorOrders chart flag to the charts bound to the instrument; some callers post
// once per change, others once per removed order.
void Notify(int32_t instrumentId) {
    KOInternalMessageHolder().PostToBound(instrumentId, chartflag::IndicatorOrders);
}

// Writes one Activity Log line with the order's caption and the reason, and always returns false
// so a send path can end with it.
bool NotSent(const TIndicatorsEvent& order, const std::string& reason) {
    AddActivityLogEntry(
        MessageKindUserRequest, NoActionIndex,
        {"Indicator order " + order.GetCaption() + ": market order not sent (" + reason + ")"}, ServerNow());
    return false;
}

} // namespace

IIndicatorOrderRoute& MarketIndicatorOrders() {
    struct TMarketRoute final : IIndicatorOrderRoute {
        bool Send(const TIndicatorsEvent& order) override {
            std::string whyNot;
            // MarketOrderParams fills whyNot and returns nothing when no order can be built; an
            // order without a Side compares unequal to Sell and so buys.
            std::optional<TCreateOrderParams> params = MarketOrderParams(
                order.InstrumentId, order.AccountId, order.Amount, order.Side == TTradeSide::Sell, whyNot);
            if (!params)
                return NotSent(order, whyNot);
            // The stored range is a double; lround rounds halves away from zero, e.g. 2.5 becomes
            // 3.
            params->TraderRange = int32_t(std::lround(order.TraderRange));
            params->Hedge = order.Hedge;
            // Without a known instrument, RateDigits keeps whatever MarketOrderParams put there.
            if (const TInstrumentModel* instrument = InstrumentContainer().FindById(order.InstrumentId))
                params->RateDigits = instrument->Digits();
            // A zero from CreateOrder means nothing went out; only then is NotSent evaluated,
            // making the result false.
            return TradeRequests().CreateOrder(*params, TTradeRequests::TOrderOrigin::User) != 0 ||
                   NotSent(order, "no connection to the trading server");
        }
    };
    // One route for the whole program, built on the first call.
    static TMarketRoute route;
    return route;
}

// Runs work under the lock and returns its result. The mutex is recursive, so a locked operation
// reached again on the same thread does not deadlock. Any std::exception is logged and replaced by
// std::logic_error naming the operation, so callers see one exception type whatever failed.
template <class Work> auto TIndicatorsOrderList::Locked(const char* operation, Work work) const {
    std::lock_guard guard(lock_);
    try {
        return work();
    } catch (const std::exception& e) {
        const std::string text =
            std::string("Error on try Enter samaphore in TIndicatorsOrderList.") + operation + "()";
        LogFailure(text, e);
        throw std::logic_error(text);
    }
}

bool TIndicatorsOrderList::PlaceOrder(const TIndicatorsEvent& order) {
    return route_.Send(order);
}

TIndicatorOrderPlaced TIndicatorsOrderList::PlaceFromDialog(TIndicatorsEvent order,
                                                            std::optional<double> latestValue) {
    // The order is made active before the check so CheckCross may fire. The caption is made first
    // so that a NotSent line shows it.
    order.Suspended = false;
    order.UpdateCaption();
    // With no value, no cross, or a failed send, the order is listed and keeps the last value this
    // check stored.
    if (latestValue && order.CheckCross(*latestValue) && PlaceOrder(order))
        return TIndicatorOrderPlaced::Fired;
    addEvent(std::move(order));
    return TIndicatorOrderPlaced::Listed;
}

void TIndicatorsOrderList::handleMessagePool(const std::vector<TalertEventInfo>& batch) {
    std::vector<int32_t> fired;
    Locked("handleMessagePool", [&] {
        for (const TalertEventInfo& event : batch) {
            // Events without a value are skipped; they neither fire an order nor change its last
            // value.
            if (event.Value.Empty)
                continue;
            // Walks backwards so that erasing index i leaves the indices still to visit unchanged.
            for (size_t i = items_.size(); i-- > 0;) {
                TIndicatorsEvent& order = items_[i];
                if (order.InstanceId != event.InstanceId || !SameText(order.OutputName, event.OutputName))
                    continue;
                // A throw for one order is logged and that order stays listed; the other orders
                // and events of the batch are still checked.
                try {
                    if (order.CheckCross(event.Value.Number) && PlaceOrder(order)) {
                        fired.push_back(order.InstrumentId);
                        items_.erase(items_.begin() + std::ptrdiff_t(i));
                    }
                } catch (const std::exception& e) {
                    LogFailure("Firing the indicator order " + order.CreationTime, e);
                }
            }
        }
    });
    // Notifications go out after the lock is released; an instrument with several fired orders is
    // notified once per order.
    for (const int32_t instrumentId : fired)
        Notify(instrumentId);
    // A fired order must not come back from the file after a crash.
    if (!fired.empty())
        UserStateContainer().PostSave();
}

// Copies rather than references, so the caller may keep them after the lock is released.
std::vector<TIndicatorsEvent> TIndicatorsOrderList::getEventsForFrame(double paneId) const {
    return Locked("getEventsForFrame", [&] {
        std::vector<TIndicatorsEvent> copies;
        for (const TIndicatorsEvent& order : items_)
            if (SamePaneId(order.PaneId, paneId))
                copies.push_back(order);
        return copies;
    });
}

std::vector<TIndicatorsEvent> TIndicatorsOrderList::EventsForFrameAndInstrument(int32_t instrumentId,
                                                                                double paneId) const {
    return Locked("EventsForFrameAndInstrument", [&] {
        std::vector<TIndicatorsEvent> copies;
        for (const TIndicatorsEvent& order : items_)
            if (order.InstrumentId == instrumentId && SamePaneId(order.PaneId, paneId))
                copies.push_back(order);
        return copies;
    });
}

std::vector<TIndicatorsEvent> TIndicatorsOrderList::EventsForFrameOfSelectedAccounts(double paneId) const {
    return Locked("EventsForFrameOfSelectedAccounts", [&] {
        std::vector<TIndicatorsEvent> copies;
        for (const TIndicatorsEvent& order : items_) {
            if (!SamePaneId(order.PaneId, paneId))
                continue;
            // An account the container does not know leaves its orders out.
            const TAccountModel* account = AccountContainer().FindAccountById(order.AccountId);
            if (account && account->Selected())
                copies.push_back(order);
        }
        return copies;
    });
}

std::optional<TIndicatorsEvent>
TIndicatorsOrderList::FindByCreationTime(const std::string& creationTime) const {
    return Locked("FindByCreationTime", [&]() -> std::optional<TIndicatorsEvent> {
        for (const TIndicatorsEvent& order : items_)
            if (order.CreationTime == creationTime)
                return order;
        return std::nullopt;
    });
}

int TIndicatorsOrderList::Count() const {
    std::lock_guard guard(lock_);
    return int(items_.size());
}

// Only the first order with that creation time changes; an unknown time changes nothing and saves
// nothing.
void TIndicatorsOrderList::setNewEventRate(const std::string& creationTime, double level) {
    Locked("setNewEventRate", [&] {
        for (TIndicatorsEvent& order : items_) {
            if (order.CreationTime != creationTime)
                continue;
            order.Level = level;
            order.UpdateCaption();
            Notify(order.InstrumentId);
            UserStateContainer().PostSave();
            return;
        }
    });
}

bool TIndicatorsOrderList::isIndicatorInctanceHasEvent(const std::string& instanceId) const {
    return Locked("isIndicatorInctanceHasEvent", [&] {
        return std::any_of(items_.begin(), items_.end(),
                           [&](const TIndicatorsEvent& order) { return order.InstanceId == instanceId; });
    });
}

bool TIndicatorsOrderList::isIndicatorHasEvent(const std::string& definitionId) const {
    return Locked("isIndicatorHasEvent", [&] {
        return std::any_of(items_.begin(), items_.end(),
                           [&](const TIndicatorsEvent& order) { return order.DefinitionId == definitionId; });
    });
}

// Only the instrument of the last removed order is notified, and only once; when nothing is
// removed there is no notification and no save.
void TIndicatorsOrderList::RemoveForIndicatorInstance(const std::string& instanceId) {
    Locked("RemoveForIndicatorInstance", [&] {
        std::optional<int32_t> lastInstrument;
        std::erase_if(items_, [&](const TIndicatorsEvent& order) {
            if (order.InstanceId != instanceId)
                return false;
            lastInstrument = order.InstrumentId;
            return true;
        });
        if (!lastInstrument)
            return;
        Notify(*lastInstrument);
        UserStateContainer().PostSave();
    });
}

// Each removed order posts its own notification; `removed = true` both records the removal and
// tells erase_if to drop the order.
void TIndicatorsOrderList::RemoveForIndicator(const std::string& definitionId) {
    Locked("RemoveForIndicator", [&] {
        bool removed = false;
        std::erase_if(items_, [&](const TIndicatorsEvent& order) {
            if (order.DefinitionId != definitionId)
                return false;
            Notify(order.InstrumentId);
            return removed = true;
        });
        if (removed)
            UserStateContainer().PostSave();
    });
}

void TIndicatorsOrderList::addEvent(TIndicatorsEvent order) {
    // The instrument id is read before the move, so it does not come from a moved-from order.
    Locked("addEvent", [&] {
        const int32_t instrumentId = order.InstrumentId;
        items_.push_back(std::move(order));
        Notify(instrumentId);
        UserStateContainer().PostSave();
    });
}

// Orders are found by creation time; an unknown id changes nothing.
void TIndicatorsOrderList::removeEvent(const std::string& creationTime) {
    Locked("removeEvent", [&] {
        auto found = std::find_if(items_.begin(), items_.end(), [&](const TIndicatorsEvent& order) {
            return order.CreationTime == creationTime;
        });
        if (found == items_.end())
            return;
        const int32_t instrumentId = found->InstrumentId;
        items_.erase(found);
        Notify(instrumentId);
        UserStateContainer().PostSave();
    });
}

// Neither notifies the charts nor asks for a save.
void TIndicatorsOrderList::clear() {
    std::lock_guard guard(lock_);
    items_.clear();
}

// Any nonzero value suspends the pane's orders of the instrument, and zero activates them. No
// notification or save follows.
void TIndicatorsOrderList::SetSuspendedForFrame(int32_t instrumentId, int suspended, double paneId) {
    Locked("SetSuspendedForFrame", [&] {
        for (TIndicatorsEvent& order : items_)
            if (order.InstrumentId == instrumentId && SamePaneId(order.PaneId, paneId))
                order.Suspended = suspended != 0;
    });
}

// The charts of the last matching order's instrument are notified once; the label change does not
// ask for a save.
void TIndicatorsOrderList::remakeLabelsForIndicatorInstance(const std::string& instanceId,
                                                            const std::string& label) {
    Locked("remakeLabelsForIndicatorInstance", [&] {
        std::optional<int32_t> lastInstrument;
        for (TIndicatorsEvent& order : items_) {
            if (order.InstanceId != instanceId)
                continue;
            order.IndicatorLabel = label;
            order.UpdateCaption();
            lastInstrument = order.InstrumentId;
        }
        if (lastInstrument)
            Notify(*lastInstrument);
    });
}

// Each removed order notifies its instrument; one save follows when anything was removed.
void TIndicatorsOrderList::removeForIndicatorVarName(const std::string& definitionId,
                                                     const std::string& outputName) {
    Locked("removeForIndicatorVarName", [&] {
        bool removed = false;
        std::erase_if(items_, [&](const TIndicatorsEvent& order) {
            if (order.DefinitionId != definitionId || !SameText(order.OutputName, outputName))
                return false;
            Notify(order.InstrumentId);
            return removed = true;
        });
        if (removed)
            UserStateContainer().PostSave();
    });
}

// Renamed orders keep their position in the list. Each one gets a new caption and a notification,
// and one save follows.
void TIndicatorsOrderList::replaceForIndicatorVarName(const std::string& definitionId,
                                                      const std::string& oldName,
                                                      const std::string& newName) {
    Locked("replaceForIndicatorVarName", [&] {
        bool changed = false;
        for (TIndicatorsEvent& order : items_) {
            if (order.DefinitionId != definitionId || !SameText(order.OutputName, oldName))
                continue;
            order.OutputName = newName;
            order.UpdateCaption();
            Notify(order.InstrumentId);
            changed = true;
        }
        if (changed)
            UserStateContainer().PostSave();
    });
}

// A name stays when at least one order of the definition watches it, ignoring case; e.g. names
// {"Up","Down"} with one order on "UP" leave {"Up"}.
void TIndicatorsOrderList::ExcludeNonUsedVarNames(const std::string& definitionId,
                                                  std::vector<std::string>& names) const {
    Locked("ExcludeNonUsedVarNames", [&] {
        std::erase_if(names, [&](const std::string& name) {
            return std::none_of(items_.begin(), items_.end(), [&](const TIndicatorsEvent& order) {
                return order.DefinitionId == definitionId && SameText(order.OutputName, name);
            });
        });
    });
}

std::vector<std::string> TIndicatorsOrderList::IndicatorNamesForFrame(int32_t instrumentId,
                                                                      double paneId) const {
    std::vector<std::string> names;
    for (const TIndicatorsEvent& order : EventsForFrameAndInstrument(instrumentId, paneId))
        names.push_back(order.IndicatorLabel);
    return names;
}

// The list is cleared first, so a root without an "Iorders" element carrying "hasIorders" leaves
// it empty.
void TIndicatorsOrderList::loadFromXML(pugi::xml_node root) {
    std::vector<int32_t> instruments;
    Locked("loadFromXML", [&] {
        items_.clear();
        const pugi::xml_node orders = root.child("Iorders");
        if (!orders.attribute("hasIorders"))
            return;
        for (const pugi::xml_node child : orders.children()) {
            // Text and comment nodes are skipped; an element that fails to read is logged and the
            // rest still load.
            if (child.type() != pugi::node_element)
                continue;
            try {
                items_.push_back(TIndicatorsEvent::CreateFromXML(child));
                instruments.push_back(items_.back().InstrumentId);
            } catch (const std::exception& e) {
                LogFailure(std::string("Reading the indicator order ") + child.name(), e);
            }
        }
    });
    // The charts learn of the orders; the file was just read, nothing needs saving.
    std::sort(instruments.begin(), instruments.end());
    // Sorted and deduplicated so each instrument is notified once, after the lock is released.
    instruments.erase(std::unique(instruments.begin(), instruments.end()), instruments.end());
    for (const int32_t id : instruments)
        Notify(id);
}

// The existing "Iorders" element is emptied and reused, or appended when absent. "hasIorders" is
// set even with no orders, so a later load reads the list as stored.
void TIndicatorsOrderList::saveToXML(pugi::xml_node root) const {
    Locked("saveToXML", [&] {
        pugi::xml_node orders = root.child("Iorders");
        if (!orders)
            orders = root.append_child("Iorders");
        while (orders.first_child())
            orders.remove_child(orders.first_child());
        pugi::xml_attribute has = orders.attribute("hasIorders");
        (has ? has : orders.append_attribute("hasIorders")) = "1";
        for (const TIndicatorsEvent& order : items_)
            order.SaveToXML(orders);
    });
}

bool TIndicatorsOrderList::HasOrders(const TSignalHolder& instance) {
    return isIndicatorInctanceHasEvent(instance.InstanceUniqueID);
}

void TIndicatorsOrderList::DeleteOrders(const TSignalHolder& instance) {
    RemoveForIndicatorInstance(instance.InstanceUniqueID);
}

void TIndicatorsOrderList::RenameInstanceOrders(const TSignalHolder& instance,
                                                const std::string& paramsText) {
    remakeLabelsForIndicatorInstance(instance.InstanceUniqueID, paramsText);
}

std::vector<IPaneIndicatorOrders::TPaneOrder>
TIndicatorsOrderList::PaneOrders(int32_t instrumentId, double paneId, bool allAccounts) {
    std::vector<TPaneOrder> orders;
    // With allAccounts, the result is every account's orders of this instrument's pane; otherwise
    // it is the pane's orders of selected accounts, whatever their instrument.
    for (const TIndicatorsEvent& order : allAccounts ? EventsForFrameAndInstrument(instrumentId, paneId)
                                                     : EventsForFrameOfSelectedAccounts(paneId))
        orders.push_back({std::make_unique<TIndicatorOrderLineModel>(order.CreationTime, order.GetCaption()),
                          order.Level});
    return orders;
}

std::unique_ptr<IIndicatorEventModel> IndicatorOrderLineModel(const TIndicatorsOrderList& list,
                                                              const std::string& id) {
    // An id that no listed order has yields a line model with an empty caption.
    if (std::optional<TIndicatorsEvent> listed = list.FindByCreationTime(id))
        return std::make_unique<TIndicatorOrderLineModel>(id, listed->GetCaption());
    return std::make_unique<TIndicatorOrderLineModel>(id);
}

} // namespace korvane
