/*
 * Builds, copies, reads and writes single price alerts, and holds the rule that decides when a new
 * quote fires one. New alerts take an id from NewAlertId and, through SetInstrument, the
 * instrument's digits. CreateForInstrument also seeds the last rate from the current quote of the
 * watched side. CreateFromXML and SaveToXML read and write the same attribute names.
 * AlertPriceCrossed is called with an alert's own LastRate, which it overwrites.
 */
#include "alerts/PriceAlert.h"

#include "chart/DrawToolAlerts.h"
#include "core/NumberText.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace korvane {

Talert Talert::Create() {
    Talert alert;
    alert.Id = NewAlertId();
    return alert;
}

Talert Talert::CreateForInstrument(int32_t instrumentId, TQuoteSide side) {
    Talert alert = Create();
    alert.Side = side;
    alert.SetInstrument(instrumentId);
    // The check finds the quote by the currencies.
    if (const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId)) {
        alert.InstrumentName = instrument->Name();
        alert.Ccy1 = instrument->GetCcy1();
        alert.Ccy2 = instrument->GetCcy2();
    }
    // Each side starts at its own quote: a bid alert started at the ask would fire at once.
    if (const TDealingRatesModel* pair = DealingRatesContainer().FindByInstrumentId(std::to_string(instrumentId)))
        alert.LastRate = side == TQuoteSide::Ask ? pair->BuyRate : pair->SellRate;
    return alert;
}

Talert Talert::CreateFromXML(const pugi::xml_node& element) {
    Talert alert;
    // Unlike Create, no id is drawn; a child without "creationTime" comes back with these values
    // instead of the field defaults.
    alert.Digits = 0;
    alert.InstrumentId = 0;
    alert.Side.reset();
    if (!element.attribute("creationTime"))
        return alert;
    alert.Id = element.attribute("creationTime").value();
    alert.Price = StrToFloatAnySep(element.attribute("price").value());
    int32_t instrument = 0;
    if (!TryParseInt(element.attribute("instrumentID").value(), instrument))
        throw std::invalid_argument("instrumentID");
    alert.InstrumentName = element.attribute("instrumentname").value();
    alert.Description = element.attribute("description").value();
    alert.Ccy1 = element.attribute("ccy1").value();
    alert.Ccy2 = element.attribute("ccy2").value();
    // Called after the name and currencies are read, so the digits follow the instrument as it is
    // known now; an unknown instrument leaves digits 0.
    alert.SetInstrument(instrument);
    if (const pugi::xml_attribute side = element.attribute("BS"))
        alert.Side = QuoteSideOfText(side.value());
    else
        alert.Side = TQuoteSide::Ask;
    alert.SoundFileName = element.attribute("SoundFileName").value();
    return alert;
}

void Talert::Assign(const Talert& source) {
    Id = source.Id;
    Price = source.Price;
    Ccy1 = source.Ccy1;
    Ccy2 = source.Ccy2;
    InstrumentName = source.InstrumentName;
    // Digits is copied after this call, so the source's value replaces the one SetInstrument
    // looked up.
    SetInstrument(source.InstrumentId);
    Digits = source.Digits;
    Description = source.Description;
    Side = source.Side;
    SoundFileName = source.SoundFileName;
}

void Talert::SetInstrument(int32_t instrumentId) {
    InstrumentId = instrumentId;
    if (const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId))
        Digits = instrument->Digits();
}

void Talert::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child(("AlertID" + Id).c_str());
    e.append_attribute("creationTime") = Id.c_str();
    char price[32];
    // std::to_chars gives the shortest text that reads back to the same double, independent of the
    // locale.
    const auto written = std::to_chars(price, price + sizeof price, Price); // shortest, "." mark
    e.append_attribute("price") = std::string(price, written.ptr).c_str();
    e.append_attribute("instrumentID") = InstrumentId;
    e.append_attribute("instrumentname") = InstrumentName.c_str();
    e.append_attribute("description") = Description.c_str();
    e.append_attribute("ccy1") = Ccy1.c_str();
    e.append_attribute("ccy2") = Ccy2.c_str();
    // An alert without a side writes an empty "BS".
    e.append_attribute("BS") = Side ? QuoteSideText(*Side).c_str() : "";
    e.append_attribute("SoundFileName") = SoundFileName.c_str();
}

bool AlertPriceCrossed(double price, double& lastRate, double rate) {
    // Example with price 1.1100: a last rate of 1.1050 followed by a rate of 1.1120 fires. A move
    // from 1.1100 to 1.1120 does not fire, because the last rate already stood on the price, so
    // touching the level and then passing it fires once. A first check with last 0 only records
    // the rate.
    const double last = lastRate;
    lastRate = rate;
    return last != 0 && last != rate && std::min(last, rate) <= price && price <= std::max(last, rate) &&
           price != last;
}

} // namespace korvane
