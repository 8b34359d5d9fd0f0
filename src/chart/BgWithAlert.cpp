#include "chart/BgWithAlert.h"

#include "core/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace korvane {

bool TBgWithAlert::IsActiveAt(bool ray0, bool ray1, double p, double q) const {
    if (ray0 && ray1)
        return true;
    const double t = AlertStartTime;
    if (t >= std::min(p, q) && t <= std::max(p, q))
        return true;
    const bool beyondP = p <= q ? t < p : t > p;
    const bool beyondQ = p <= q ? t > q : t < q;
    return (ray0 && beyondP) || (ray1 && beyondQ);
}

double TBgWithAlert::LinePriceAt(double time1, double price1, double time2, double price2) const {
    if (std::fabs(time2 - time1) <= 1e-6)
        return -1;
    return price1 + (price2 - price1) * (AlertStartTime - time1) / (time2 - time1);
}

void TBgWithAlert::SetAlertStartTime(double time) {
    AlertStartTime = time;
    RefreshAlert();
}

void TBgWithAlert::SaveAlertAttributes(pugi::xml_node e) const {
    WriteIntAttr(e, "AlertMode", AlertMode);
    WriteIntAttr(e, "InstrumentID", AlertInstrumentId);
    WriteIntAttr(e, "TimeInterval", AlertInterval);
    WriteAttr(e, "BuySell", AlertSide);
    WriteIntAttr(e, "FIXCOUNT", FixCount);
    WriteAttr(e, "AlertCreationTime", AlertCreationTime);
}

void TBgWithAlert::LoadAlertAttributes(const pugi::xml_node& e) {
    AlertMode = uint8_t(std::clamp(ReadIntAttrDef(e, "AlertMode", 0), 0, 2));
    AlertInstrumentId = ReadIntAttrDef(e, "InstrumentID", 0);
    AlertInterval = ReadIntAttrDef(e, "TimeInterval", 0);
    ReadAttrDef(e, "BuySell", "", AlertSide);
    FixCount = ReadIntAttrDef(e, "FIXCOUNT", 1);
    ReadAttrDef(e, "AlertCreationTime", "0", AlertCreationTime);
}

} // namespace korvane
