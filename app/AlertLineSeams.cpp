/*
 * Adapts the price-alert list and the indicator-order list of one TAlertLists to the chart's
 * stored-line, trade-line dialog and order-line drop interfaces through a single Lines object.
 * TAlertLineSeams owns that object and hands it out as each of the three interfaces. Lines keeps
 * references into the TAlertLists, so those lists must outlive these seams.
 */
#include "AlertLineSeams.h"
#include "TradeLineLookDialogs.h"

#include "alerts/AlertLists.h"
#include "alerts/ui/AlertPropertiesEditor.h"
#include "chart/LabeledLines.h"
#include "chartwin/PaneOrderDrag.h"
#include "chartwin/TradeLineCommands.h"
#include "dialogs/ChangeIOrderValue.h"

namespace korvane {

class TAlertLineSeams::Lines final : public IStoredLineModels, public ITradeLineDialogs, public IOrderLineDropDialogs {
public:
    explicit Lines(TAlertLists& alerts) : alerts_(alerts.Prices), orders_(alerts.IndicatorOrders) {}
    std::unique_ptr<IPriceAlertModel> PriceAlert(int32_t instrument, const std::string& id) override {
        return alerts_.LineModel(instrument, id);
    }
    // The instrument argument is ignored; an indicator order is found by its id alone.
    std::unique_ptr<IIndicatorEventModel> IndicatorEvent(int32_t, const std::string& id) override {
        return IndicatorOrderLineModel(orders_, id);
    }
    bool EditLineProperties(TBg& line, QWidget* owner) override {
        return TradeLineLookDialogs()->EditLineProperties(line, owner);
    }
    void RemovePriceAlert(const std::string& alertId) override { alerts_.Remove(alertId); }
    // The editor opens on a copy found by the model's id; if the list no longer holds that id,
    // nothing opens.
    void ChangePriceAlert(IPriceAlertModel& alert, int32_t instrumentId, double price, QWidget* owner) override {
        if (const std::optional<Talert> copy = alerts_.FindById(alert.Id()))
            ShowAlertPropertiesEditor(alerts_, &*copy, instrumentId, price, true, owner);
    }
    // An order no longer listed is left as it is; the dialog closes all the same.
    void ChangeIndicatorOrderPrice(const std::string& orderId, int digits, double price, QWidget*) override {
        // The callback writes the entered level back to the order list under the same id.
        ShowChangeIOrderValue(orderId, digits, price,
                              [this](const std::string& id, double level) { orders_.setNewEventRate(id, level); });
    }

private:
    TalertList& alerts_;
    TIndicatorsOrderList& orders_;
};

TAlertLineSeams::TAlertLineSeams(TAlertLists& alerts) : lines_(std::make_unique<Lines>(alerts)) {}
TAlertLineSeams::~TAlertLineSeams() = default;

// All three accessors return the same Lines object seen through a different base; each pointer
// stays valid only while this TAlertLineSeams lives.
IStoredLineModels* TAlertLineSeams::StoredLineModels() const {
    return lines_.get();
}

ITradeLineDialogs* TAlertLineSeams::TradeLineDialogs() const {
    return lines_.get();
}

IOrderLineDropDialogs* TAlertLineSeams::OrderLineDropDialogs() const {
    return lines_.get();
}

} // namespace korvane
