#pragma once
#include "alerts/AlertFiring.h"
#include "alerts/ToolAlert.h"
#include "chart/CandleView.h"
#include "chart/DrawToolAlerts.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// The armed alerts of the drawing tools, one list for the horizontal Fibonacci tools' levels
// (TFibAlertList) and one for every other tool (TDrawToolAlertList). The tools register copies
// of their own alerts; the list adds the instrument's digits and name, the last rate and the
// fired flags, and is not saved (each tool saves its own settings with the chart). CheckView
// runs on every tick of a candle view and fires copies through the firing steps once the lock
// is released. RemoveAndNotify marks the charts of the alert's instrument and interval so that
// their tools switch the alert off. Every operation takes the lock; main thread.
template <class Alert, class ListInterface>
class TToolAlertList final : public ListInterface {
public:
    TToolAlertList(TAlertFiring& firing, uint64_t removedFlag) : firing_(firing), removedFlag_(removedFlag) {}

    void Add(const TToolAlert& tool, bool startAtMarket) override;
    void Update(const TToolAlert& tool) override;
    void Remove(const std::string& id) override;
    std::optional<std::vector<std::string>> Ids() const override;

    // False, and nothing changes, when the id is listed.
    bool AddListed(const Alert& alert);
    void RemoveAndNotify(const std::string& id);
    void Clear();
    std::vector<Alert> CopyAlerts() const;
    std::optional<Alert> FindById(const std::string& id) const;

    // The checks of the alerts of that instrument, interval and side.
    void CheckView(int32_t instrumentId, int32_t interval, TQuoteSide side, bool barClosed, double tick,
                   double close, double previousClose);
    void FireAlert(Alert copy);

private:
    TAlertFiring& firing_;
    const uint64_t removedFlag_;
    mutable std::mutex lock_;
    std::vector<Alert> items_;
};

using TFibAlertList = TToolAlertList<TFibAlert, IFibAlertList>;
using TDrawToolAlertList = TToolAlertList<TDrawToolAlert, IDrawToolAlertList>;

// A candle view's tick checks the Fibonacci alerts, then the other tools' alerts, of its chart.
class TViewAlertChecks final : public IViewAlertChecks {
public:
    TViewAlertChecks(TFibAlertList& fibonacci, TDrawToolAlertList& tools) : fibonacci_(fibonacci), tools_(tools) {}
    void CheckFibonacciTools(TGraphicsView& view, int newBar, double previousClose, double lastClose,
                             double rate) override;
    void CheckDrawingTools(TGraphicsView& view, int newBar, double previousClose, double lastClose,
                           double rate) override;

private:
    TFibAlertList& fibonacci_;
    TDrawToolAlertList& tools_;
};

} // namespace korvane
