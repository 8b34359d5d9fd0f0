#pragma once
#include "alerts/AlertQueue.h"
#include "alerts/IndicatorOrder.h"
#include "alerts/IndicatorOrderVarNames.h"
#include "chart/LabeledLines.h"
#include "chartwin/PaneStudies.h"
#include "shell/UserStateContainer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// Where a fired indicator order goes: true when its market order was sent.
class IIndicatorOrderRoute {
public:
    virtual ~IIndicatorOrderRoute() = default;
    virtual bool Send(const TIndicatorsEvent& order) = 0;
};
// The program's route: on the order's account, lot size x account ratio x lots, the order's side,
// hedge and trader range, at the current dealing rate, logged as kind 6 ("Create initial order",
// the rate with the instrument's digits). Nothing sent (no reference record, account, quote or
// connection): one kind-6 line says so. Main thread.
IIndicatorOrderRoute& MarketIndicatorOrders();

// What placing an order from the order dialog came to.
enum class TIndicatorOrderPlaced { Fired, Listed };

// The indicator orders, in the order they were added, kept in the per-user data file under
// "Iorders". It receives the indicator-event queue's batches: every event of an order's instance
// and output (the name compared ignoring case) is checked against it, and a fired order sends its
// market order and leaves the list; one whose order could not be sent stays. Changes mark the
// charts of the order's instrument (bit 0x80) and ask the user state to save. Queries answer
// copies. Every operation takes the list's lock; a failure inside one is raised again as
// std::logic_error "Error on try Enter samaphore in TIndicatorsOrderList.<operation>()".
// Main thread.
class TIndicatorsOrderList final : public TalertProcessor,
                                   public IUserStateList,
                                   public IIndicatorOrderVarNames,
                                   public IPaneIndicatorOrders {
public:
    explicit TIndicatorsOrderList(IIndicatorOrderRoute& route = MarketIndicatorOrders()) : route_(route) {}

    // The order dialog's entry: the order takes its caption, becomes active and is checked once
    // against the output's latest value (none: no value computed yet). A match fires it at once
    // and it is not listed (unless its order could not be sent); otherwise it is listed.
    TIndicatorOrderPlaced PlaceFromDialog(TIndicatorsEvent order, std::optional<double> latestValue);

    void ProcessEvents(const std::vector<TalertEventInfo>& batch) override { handleMessagePool(batch); }
    void handleMessagePool(const std::vector<TalertEventInfo>& batch);

    std::vector<TIndicatorsEvent> getEventsForFrame(double paneId) const;
    std::vector<TIndicatorsEvent> EventsForFrameAndInstrument(int32_t instrumentId, double paneId) const;
    // Only orders whose account the account container holds and has selected.
    std::vector<TIndicatorsEvent> EventsForFrameOfSelectedAccounts(double paneId) const;
    std::optional<TIndicatorsEvent> FindByCreationTime(const std::string& creationTime) const;
    int Count() const;

    // The order of that creation time takes the new level.
    void setNewEventRate(const std::string& creationTime, double level);
    bool isIndicatorInctanceHasEvent(const std::string& instanceId) const;
    bool isIndicatorHasEvent(const std::string& definitionId) const;
    void RemoveForIndicatorInstance(const std::string& instanceId);
    void RemoveForIndicator(const std::string& definitionId);
    // The list owns the order from here.
    void addEvent(TIndicatorsEvent order);
    void removeEvent(const std::string& creationTime);
    void clear(); // without notification
    void SetSuspendedForFrame(int32_t instrumentId, int suspended, double paneId) override;
    void remakeLabelsForIndicatorInstance(const std::string& instanceId, const std::string& label);
    void removeForIndicatorVarName(const std::string& definitionId, const std::string& outputName) override;
    void replaceForIndicatorVarName(const std::string& definitionId, const std::string& oldName,
                                    const std::string& newName) override;
    // Drops from the names those no order of the definition watches.
    void ExcludeNonUsedVarNames(const std::string& definitionId, std::vector<std::string>& names) const override;
    // The indicator label of every order of the instrument's pane, in list order.
    std::vector<std::string> IndicatorNamesForFrame(int32_t instrumentId, double paneId) const;

    void LoadFromUserData(pugi::xml_node root) override { loadFromXML(root); }
    void SaveToUserData(pugi::xml_node root) override { saveToXML(root); }
    void loadFromXML(pugi::xml_node root);
    void saveToXML(pugi::xml_node root) const;

    // The chart panes' view of the orders of an indicator instance.
    bool HasOrders(const TSignalHolder& instance) override;
    void DeleteOrders(const TSignalHolder& instance) override;
    void RenameInstanceOrders(const TSignalHolder& instance, const std::string& paramsText) override;
    std::vector<TPaneOrder> PaneOrders(int32_t instrumentId, double paneId, bool allAccounts) override;
    void RemoveOrder(const std::string& id) override { removeEvent(id); }

private:
    template <class Work> auto Locked(const char* operation, Work work) const;
    // Sends and writes the Activity Log through the route; false when nothing went out.
    bool PlaceOrder(const TIndicatorsEvent& order);

    IIndicatorOrderRoute& route_;
    mutable std::recursive_mutex lock_;
    std::vector<TIndicatorsEvent> items_;
};

// What an indicator-order line shows of its order's copy.
class TIndicatorOrderLineModel final : public IIndicatorEventModel {
public:
    explicit TIndicatorOrderLineModel(std::string id, std::string caption = {})
        : id_(std::move(id)), caption_(std::move(caption)) {}
    std::string Id() const override { return id_; }
    std::string Caption() const override { return caption_; }

private:
    std::string id_, caption_;
};
// A stored line's order: the listed copy, else the id alone.
std::unique_ptr<IIndicatorEventModel> IndicatorOrderLineModel(const TIndicatorsOrderList& list,
                                                              const std::string& id);

} // namespace korvane
