// Snapshot sections of the market containers: settings, instruments, dealing and reference
// rates, read in the order the snapshot uses. A load may raise; it must not crash.
#include "fuzz/FuzzSupport.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/SettingsContainer.h"

#include <pugixml.hpp>

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    const pugi::xml_node root = doc.document_element();
    auto guarded = [](auto&& load) {
        try {
            load();
        } catch (const std::exception&) {
            // A rejected section is the documented outcome.
        }
    };
    guarded([&] { SettingsContainer().OpenFromXML(root.child("settings")); });
    guarded([&] { InstrumentContainer().OpenFromXML(root.child("pairs")); });
    guarded([&] { DealingRatesContainer().OpenFromPairXML(root.child("pairs")); });
    guarded([&] { CurrencyReferenceRatesContainer().OpenFromXML(root.child("pairs")); });
    for (pugi::xml_node pair : root.child("messages").children("pair"))
        guarded([&] {
            if (TDealingRatesModel* model = DealingRatesContainer().FindByInstrumentId(pair.attribute("instrument_id").value()))
                model->LoadFromPair(pair);
        });
    DealingRatesContainer().Clear();
    CurrencyReferenceRatesContainer().Clear();
    InstrumentContainer().Clear();
    SettingsContainer().Clear();
    return 0;
}
