/*
 * Holds an indicator order's settings and its crossing state. It loads them from and saves them to
 * an XML element with attributes such as "FindicatorID" and "Fvalue", and rebuilds the caption
 * after each load or assign. CheckCross takes each new output value and reports when it reaches
 * the level.
 */
#include "alerts/IndicatorOrder.h"

#include "chart/DrawToolAlerts.h"
#include "core/DateTime.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "market/RateFormat.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace korvane {

namespace {

std::string NumberAttribute(double value) {
    char text[32];
    // to_chars without a format gives the shortest text that reads back to the same double, with
    // '.' in any locale; StrToFloatAnySep reads it back on load.
    const auto written = std::to_chars(text, text + sizeof text, value); // shortest, "." mark
    return std::string(text, written.ptr);
}

} // namespace

TIndicatorsEvent TIndicatorsEvent::Create() {
    TIndicatorsEvent order;
    order.CreationTime = NewAlertId();
    return order;
}

TIndicatorsEvent TIndicatorsEvent::CreateFromXML(const pugi::xml_node& element) {
    // A missing creationTime or a non-integer InstrumentID throws invalid_argument; other absent
    // attributes read as empty text.
    if (!element.attribute("creationTime"))
        throw std::invalid_argument("creationTime");
    TIndicatorsEvent order;
    order.InstanceId = element.attribute("FindicatorInctanceID").value();
    order.DefinitionId = element.attribute("FindicatorID").value();
    order.OutputName = element.attribute("FOutVarName").value();
    order.PaneId = StrToFloatAnySep(element.attribute("FFrameUniqueID").value());
    order.Level = StrToFloatAnySep(element.attribute("Fvalue").value());
    order.CreationTime = element.attribute("creationTime").value();
    if (!TryParseInt(element.attribute("InstrumentID").value(), order.InstrumentId))
        throw std::invalid_argument("InstrumentID");
    order.AccountId = element.attribute("accountID").value();
    const pugi::xml_attribute number = element.attribute("accountN");
    // Without accountN, the account ID serves as the number too.
    order.AccountN = number ? number.value() : order.AccountId;
    order.TraderRange = StrToFloatAnySep(element.attribute("TR").value());
    order.Amount = StrToFloatAnySep(element.attribute("amount").value());
    order.Hedge = element.attribute("hedge").as_bool();
    if (const pugi::xml_attribute label = element.attribute("IndicatorLabel"))
        order.IndicatorLabel = label.value();
    if (const pugi::xml_attribute decimals = element.attribute("AfterP"))
        TryParseInt(decimals.value(), order.Decimals);
    order.Side = TradeSideOfText(element.attribute("sb").value());
    order.UpdateCaption();
    return order;
}

void TIndicatorsEvent::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child(("IndicatorOrder" + CreationTime).c_str());
    e.append_attribute("FindicatorInctanceID") = InstanceId.c_str();
    e.append_attribute("FindicatorID") = DefinitionId.c_str();
    e.append_attribute("FOutVarName") = OutputName.c_str();
    e.append_attribute("FFrameUniqueID") = NumberAttribute(PaneId).c_str();
    e.append_attribute("Fvalue") = NumberAttribute(Level).c_str();
    e.append_attribute("creationTime") = CreationTime.c_str();
    e.append_attribute("InstrumentID") = InstrumentId;
    e.append_attribute("accountID") = AccountId.c_str();
    e.append_attribute("accountN") = AccountN.c_str();
    e.append_attribute("TR") = NumberAttribute(TraderRange).c_str();
    e.append_attribute("amount") = NumberAttribute(Amount).c_str();
    e.append_attribute("hedge") = Hedge ? "1" : "0";
    e.append_attribute("IndicatorLabel") = IndicatorLabel.c_str();
    e.append_attribute("AfterP") = Decimals;
    e.append_attribute("sb") = SideText().c_str();
}

void TIndicatorsEvent::Assign(const TIndicatorsEvent& other) {
    // The crossing state survives an edit, so a changed level or amount does not make the next
    // value count as a first check.
    const bool firstCheck = FirstCheck;
    const double lastValue = LastValue;
    *this = other;
    FirstCheck = firstCheck;
    LastValue = lastValue;
    UpdateCaption();
}

std::string TIndicatorsEvent::SideText() const {
    return Side ? TradeSideText(*Side) : std::string();
}

void TIndicatorsEvent::UpdateCaption() {
    Caption = FormatAmountShort(Amount) + " Lot " + SideText() + " " + IndicatorLabel + ":" + OutputName +
              " " + FormatFixed(Level, 15, Decimals) + " AC " + AccountN;
}

bool TIndicatorsEvent::CheckCross(double value) {
    const double last = LastValue;
    // The value is stored before any test, so a suspended order still tracks the last value and
    // resumes from it.
    LastValue = value;
    if (FirstCheck) {
        FirstCheck = false;
        // Counted in units of the last decimal: on raw doubles 1.2031 - 1.2030 falls below
        // 0.0001 and a level one unit away would fire.
        return !Suspended && std::fabs(Level - value) * std::pow(10.0, Decimals) < 1.0 - 1e-9;
    }
    // Later values fire when the level lies between the previous and the new value inclusive, e.g.
    // last 1.2020, value 1.2040, level 1.2030; a previous value equal to the level does not fire
    // again as the value leaves it.
    return !Suspended && value != last && std::min(last, value) <= Level && Level <= std::max(last, value) &&
           last != Level;
}

bool SamePaneId(double a, double b) {
    // Pane ids are compared as date-time texts to the millisecond, so two doubles that differ by
    // less than a millisecond count as the same pane.
    return FormatDateTime("yyyymmddhhnnsszzz", a) == FormatDateTime("yyyymmddhhnnsszzz", b);
}

} // namespace korvane
