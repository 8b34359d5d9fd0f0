#include "AlertLineSeams.h"
#include "TradeLineLookDialogs.h"

#include "alerts/PriceAlertList.h"
#include "alerts/ui/AlertPropertiesEditor.h"
#include "chart/LabeledLines.h"
#include "chartwin/PaneOrderDrag.h"
#include "chartwin/TradeLineCommands.h"

namespace korvane {

class TAlertLineSeams::Lines final : public IStoredLineModels, public ITradeLineDialogs, public IOrderLineDropDialogs {
public:
    explicit Lines(TalertList& alerts) : alerts_(alerts) {}
    std::unique_ptr<IPriceAlertModel> PriceAlert(int32_t instrument, const std::string& id) override {
        return alerts_.LineModel(instrument, id);
    }
    std::unique_ptr<IIndicatorEventModel> IndicatorEvent(int32_t, const std::string&) override { return nullptr; }
    bool EditLineProperties(TBg& line, QWidget* owner) override {
        return TradeLineLookDialogs()->EditLineProperties(line, owner);
    }
    void RemovePriceAlert(const std::string& alertId) override { alerts_.Remove(alertId); }
    void ChangePriceAlert(IPriceAlertModel& alert, int32_t instrumentId, double price, QWidget* owner) override {
        if (const std::optional<Talert> copy = alerts_.FindById(alert.Id()))
            ShowAlertPropertiesEditor(alerts_, &*copy, instrumentId, price, true, owner);
    }
    void ChangeIndicatorOrderPrice(const std::string&, int, double, QWidget*) override {}

private:
    TalertList& alerts_;
};

TAlertLineSeams::TAlertLineSeams(TalertList& alerts) : lines_(std::make_unique<Lines>(alerts)) {}
TAlertLineSeams::~TAlertLineSeams() = default;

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
