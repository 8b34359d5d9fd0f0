/*
 * Builds the currency list from the instruments: each distinct ccy1 and ccy2 code becomes one
 * TCurrency, owned by items_ and indexed by code in byCode_, with two decimal digits except for
 * JPY.
 */
#include "market/CurrencyList.h"

#include "market/InstrumentContainer.h"

namespace korvane {

void TCurrencyList::Rebuild() {
    const TInstrumentContainer& instruments = InstrumentContainer();
    for (int i = 0; i < instruments.Count(); ++i) {
        const TInstrumentModel& instrument = instruments.Items(i);
        // Only codes not listed yet are added; codes of instruments that have gone stay in the
        // list.
        for (const std::string& code : {instrument.GetCcy1(), instrument.GetCcy2()})
            if (!Contains(code))
                Add(code);
    }
}

TCurrency& TCurrencyList::Add(const std::string& code) {
    // Example: "JPY" or "jpy" gets 0 digits and "EUR" gets 2; another casing such as "Jpy" also
    // gets 2.
    const int digits = code == "JPY" || code == "jpy" ? 0 : 2;
    items_.push_back(std::make_unique<TCurrency>(TCurrency{code, code, digits}));
    byCode_.AddLast({code}, items_.back().get());
    return *items_.back();
}

TCurrencyList& CurrencyList() {
    static TCurrencyList* list = new TCurrencyList;
    return *list;
}

} // namespace korvane
