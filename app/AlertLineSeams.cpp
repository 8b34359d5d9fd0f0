#include "AlertLineSeams.h"
#include "TradeLineLookDialogs.h"

#include "alerts/AlertLists.h"
#include "chart/LabeledLines.h"
#include "chartwin/TradeLineCommands.h"

namespace korvane {

class TAlertLineSeams::Lines final : public IStoredLineModels, public ITradeLineDialogs {
public:
    explicit Lines(TAlertLists& alerts) : alerts_(alerts.Prices), orders_(alerts.IndicatorOrders) {}
    std::unique_ptr<IPriceAlertModel> PriceAlert(int32_t instrument, const std::string& id) override {
        return alerts_.LineModel(instrument, id);
    }
    std::unique_ptr<IIndicatorEventModel> IndicatorEvent(int32_t, const std::string& id) override {
        return IndicatorOrderLineModel(orders_, id);
    }
    bool EditLineProperties(TBg& line, QWidget* owner) override {
        return TradeLineLookDialogs()->EditLineProperties(line, owner);
    }
    void RemovePriceAlert(const std::string& alertId) override { alerts_.Remove(alertId); }

private:
    TalertList& alerts_;
    TIndicatorsOrderList& orders_;
};

TAlertLineSeams::TAlertLineSeams(TAlertLists& alerts) : lines_(std::make_unique<Lines>(alerts)) {}
TAlertLineSeams::~TAlertLineSeams() = default;

IStoredLineModels* TAlertLineSeams::StoredLineModels() const {
    return lines_.get();
}

ITradeLineDialogs* TAlertLineSeams::TradeLineDialogs() const {
    return lines_.get();
}

} // namespace korvane
