/*
 * Alert ownership for chart tools. CreateAlert makes a new, unarmed TToolAlert with an increasing
 * id. SetAlertMode adds or removes a copy in the tool-alert list, or in the Fibonacci list, as the
 * mode changes; RefreshAlert recomputes the prices and updates that copy. A counter shared by
 * every tool grows on each alert creation and each start-time change. Sloped-line tools derive
 * their watched prices from two points at the alert start time.
 */
#include "chart/BgWithAlert.h"

#include "chart/VGridDescr.h"
#include "core/DateTime.h"
#include "core/Seam.h"
#include "core/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {
// Module-wide counter read by AlertChanges; it has no synchronisation.
uint64_t alertChanges = 0; // main thread
} // namespace

uint64_t TBgWithAlert::AlertChanges() {
    return alertChanges;
}

std::string NewAlertId() {
    static uint64_t last = 0;
    // The id is the current date-time written as digits. A call within the same millisecond, or
    // after the clock went back, gets the last id plus one, so ids strictly increase within a run.
    uint64_t id = std::stoull(FormatDateTime("yyyymmddhhnnsszzz", Now()));
    if (id <= last)
        id = last + 1;
    last = id;
    return std::to_string(id);
}

void TToolAlert::SetPrice(int index, double price, bool enabled) {
    // An index outside Count or outside either array is ignored.
    if (index < 0 || index >= Count || size_t(index) >= Prices.size())
        return;
    Prices[size_t(index)] = price;
    Enabled[size_t(index)] = enabled;
}

void TToolAlert::SetPriceCount(int count) {
    // Negative counts become 0; new entries are 0.0 and disabled.
    Count = std::max(count, 0);
    Prices.resize(size_t(Count), 0.0);
    Enabled.resize(size_t(Count), false);
}

IDrawToolAlertList* TBgWithAlert::List() const {
    // The list depends only on the flag that UseFibonacciAlertList sets.
    if (fibonacciList_)
        return Seam<IFibAlertList>();
    return Seam<IDrawToolAlertList>();
}

TBgWithAlert::~TBgWithAlert() {
    // An armed alert is unregistered by id when the tool goes; a mode-0 alert has no registered
    // copy.
    if (alert_ && AlertMode != 0)
        if (IDrawToolAlertList* list = List())
            list->Remove(alert_->Id);
}

void TBgWithAlert::CreateAlert(int32_t instrumentId, std::optional<TQuoteSide> side, int32_t interval,
                               int32_t count) {
    // The copy of a previous armed alert is removed before that alert is replaced.
    if (alert_ && AlertMode != 0)
        if (IDrawToolAlertList* list = List())
            list->Remove(alert_->Id);
    AlertInstrumentId = instrumentId;
    AlertSide = side;
    AlertInterval = interval;
    // The watched-price count is kept in 1..1024; for example, 0 becomes 1.
    FixCount = std::clamp(count, 1, 1024);
    ++alertChanges;
    alert_ = std::make_unique<TToolAlert>();
    alert_->Id = NewAlertId();
    alert_->InstrumentId = instrumentId;
    alert_->Side = side;
    alert_->Interval = interval;
    alert_->Count = FixCount;
    alert_->Prices.assign(size_t(FixCount), 0.0);
    alert_->Enabled.assign(size_t(FixCount), false);
    // A new alert always starts unarmed; SetAlertMode, for example through TakeDefaultAlertMode,
    // arms it.
    alert_->Mode = AlertMode = 0;
}

void TBgWithAlert::SetAlertMode(uint8_t mode) {
    if (!alert_) {
        AlertMode = mode;
        return;
    }
    if (mode == AlertMode) {
        RefreshAlert();
        return;
    }
    // Prices are recomputed before Add, so the registered copy carries current prices.
    AlertMode = alert_->Mode = mode;
    UpdateAlertPrices();
    IDrawToolAlertList* list = List();
    if (!list)
        return;
    if (mode != 0)
        list->Add(*alert_, AlertStartsAtMarket());
    else
        list->Remove(alert_->Id);
}

void TBgWithAlert::ClearAlert() {
    // The list is left alone because its copy is already gone.
    AlertMode = 0;
    if (alert_)
        alert_->Mode = 0;
}

void TBgWithAlert::RefreshAlert() {
    if (!alert_)
        return;
    UpdateAlertPrices();
    if (IDrawToolAlertList* list = List())
        list->Update(*alert_);
}

std::string TBgWithAlert::GetAlertCreationTime() const {
    return alert_ ? alert_->Id : std::string("0");
}

void TBgWithAlert::UpdateLineAlertPrices(TFPoint v0, TFPoint v1, bool ray0, bool ray1) {
    for (int i = 0; alert_ && i < alert_->Count; ++i)
        SetLineAlertPrice(i, v0, v1, ray0, ray1);
}

void TBgWithAlert::SetLineAlertPrice(int index, TFPoint v0, TFPoint v1, bool ray0, bool ray1) {
    if (!alert_)
        return;
    const bool enabled = IsActiveAt(ray0, ray1, v0.x, v1.x);
    double price = LinePriceAt(v0.x, v0.y, v1.x, v1.y);
    if (PriceAxis())
        try {
            // The round trip through pixels snaps the price to the value of its pixel row on the
            // price axis.
            price = PriceAxis()->PixelToValue(PriceAxis()->ValueToPixel(price));
        } catch (const EscaleException&) {
            // no scale yet: the unsnapped price
        }
    alert_->SetPrice(index, price, enabled);
}

// For example, with x0=10 and x1=20: t=25 is active only with ray1, and t=5 only with ray0. When
// x0 equals x1, any other t is inactive unless both rays are set.
bool TBgWithAlert::IsActiveAt(bool ray0, bool ray1, double x0, double x1) const {
    const double t = AlertStartTime;
    if (ray0 && ray1)
        return true;
    if (t >= std::min(x0, x1) && t <= std::max(x0, x1))
        return true;
    if (x0 < x1)
        return (ray1 && t >= x0) || (ray0 && t <= x1);
    if (x0 > x1)
        return (ray0 && t >= x1) || (ray1 && t <= x0);
    return false;
}

double TBgWithAlert::LinePriceAt(double time1, double price1, double time2, double price2) const {
    // Points closer than 1e-6 in time give -1 rather than dividing by almost zero.
    if (std::fabs(time2 - time1) <= 1e-6)
        return -1;
    const long double t = AlertStartTime;
    // Linear interpolation in long double. For example, (10, 1.0) and (20, 2.0) give 1.5 at t=15.
    return double(price1 + (long double)(price2 - price1) * (t - time1) / (long double)(time2 - time1));
}

void TBgWithAlert::SetAlertStartTime(double time) {
    // Counts as an alert change so that panes check their tools again; the registered copy is then
    // refreshed.
    ++alertChanges;
    AlertStartTime = time;
    RefreshAlert();
}

void TBgWithAlert::SaveAlertAttributes(pugi::xml_node e) const {
    WriteIntAttr(e, "AlertMode", AlertMode);
    WriteIntAttr(e, "InstrumentID", AlertInstrumentId);
    WriteIntAttr(e, "TimeInterval", AlertInterval);
    // Without a side, BuySell is written empty.
    WriteAttr(e, "BuySell", AlertSide ? QuoteSideText(*AlertSide) : std::string());
    WriteIntAttr(e, "FIXCOUNT", FixCount);
    WriteAttr(e, "AlertCreationTime", GetAlertCreationTime());
}

void TBgWithAlert::LoadAlertAttributes(const pugi::xml_node& e) {
    // The mode is only stored here, clamped into 0..2, and nothing is registered;
    // AlertCreationTime is not read.
    AlertMode = uint8_t(std::clamp(ReadIntAttrDef(e, "AlertMode", 0), 0, 2));
    AlertInstrumentId = ReadIntAttrDef(e, "InstrumentID", 0);
    AlertInterval = ReadIntAttrDef(e, "TimeInterval", 0);
    std::string side;
    ReadAttrDef(e, "BuySell", "", side);
    AlertSide = QuoteSideOfText(side);
    FixCount = ReadIntAttrDef(e, "FIXCOUNT", 1);
}

} // namespace korvane
