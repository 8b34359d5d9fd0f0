#include "script/BuiltinSupport.h"

namespace korvane {

namespace {

// One field of the date and time at which the bar starts ("#DT").
template <uint16_t TKODateTime::*Field> void DatePart(TargSet& a, TScriptValue& r) {
    IdataStream* dates = DataArrayAtBar(a, "#DT");
    const TScriptValue t = dates ? dates->GetCurrent() : UndefinedValue();
    r = t.Undefined ? t : DefinedValue(TKODateTime(t.Value).*Field);
}

} // namespace

std::vector<TBuiltinImpl> CalendarBuiltins() {
    return {
        {"Hour", "", DatePart<&TKODateTime::Hour>, nullptr},
        {"Minute", "", DatePart<&TKODateTime::Minute>, nullptr},
        {"Year", "", DatePart<&TKODateTime::Year>, nullptr},
        {"Month", "", DatePart<&TKODateTime::Month>, nullptr},
        {"DayOfMonth", "", DatePart<&TKODateTime::Day>, nullptr},
        {"DayOfWeek", "", DatePart<&TKODateTime::DayOfWeek>, nullptr},
    };
}

} // namespace korvane
