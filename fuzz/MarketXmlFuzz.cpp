// Snapshot sections of the market containers: settings, instruments, dealing and reference
// rates, users, accounts and open trades, read in the order the snapshot uses, then the
// account figures. A load may raise; it must not crash.
#include "fuzz/FuzzSupport.h"
#include "fuzz/MarketFuzzSupport.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/SettingsContainer.h"
#include "market/UsersContainer.h"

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
            if (TDealingRatesModel* model =
                    DealingRatesContainer().FindByInstrumentId(pair.attribute("instrument_id").value()))
                model->LoadFromPair(pair);
        });
    UsersContainer().OpenFromXML(root.child("users"));
    guarded([&] { AccountContainer().OpenFromXML(root.child("accounts")); });
    OpenPositionContainer().OpenFromXML(root.child("trades"));
    guarded([&] { AccountContainer().Recalculate(); });
    for (int i = 0; i < AccountContainer().Count(); ++i)
        for (int j = 0; j < InstrumentContainer().Count(); ++j) {
            const int32_t id = InstrumentContainer().Items(j).InstrumentId();
            CalcRequiredMargin(AccountContainer().Items(i), id, 'B', 1.5);
            MarginCallRateText(AccountContainer().Items(i), id);
        }
    fuzz::EmptyMarketContainers();
    return 0;
}
