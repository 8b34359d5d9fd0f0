#include "script/BuiltinSupport.h"

namespace korvane {

namespace {

// One field of the date and time at which the bar starts ("#DT").
template <uint16_t TKODateTime::*Field> void DatePart(TargSet& a, TScriptValue& r) {
    IdataStream* dates = DataArrayAtBar(a, "#DT");
    const TScriptValue t = dates ? dates->GetCurrent() : UndefinedValue();
    r = t.Undefined ? t : DefinedValue(TKODateTime(t.Value).*Field);
}

template <uint16_t TKODateTime::*Field> bool DatePartColumns(const TColumnCall& c) {
    const double* dates = c.Array("#DT");
    if (!dates)
        return false;
    c.Finite = true;
    for (int i = 0; i <= c.To; ++i)
        c.Out[i] = Defined(dates[i]) ? TKODateTime(dates[i]).*Field : kNoValue;
    return true;
}

} // namespace

std::vector<TBuiltinImpl> CalendarBuiltins() {
    return {
        {"Hour", "", DatePart<&TKODateTime::Hour>, nullptr,
         DatePartColumns<&TKODateTime::Hour>},
        {"Minute", "", DatePart<&TKODateTime::Minute>, nullptr,
         DatePartColumns<&TKODateTime::Minute>},
        {"Year", "", DatePart<&TKODateTime::Year>, nullptr,
         DatePartColumns<&TKODateTime::Year>},
        {"Month", "", DatePart<&TKODateTime::Month>, nullptr,
         DatePartColumns<&TKODateTime::Month>},
        {"DayOfMonth", "", DatePart<&TKODateTime::Day>, nullptr,
         DatePartColumns<&TKODateTime::Day>},
        {"DayOfWeek", "", DatePart<&TKODateTime::DayOfWeek>, nullptr,
         DatePartColumns<&TKODateTime::DayOfWeek>},
    };
}

} // namespace korvane
