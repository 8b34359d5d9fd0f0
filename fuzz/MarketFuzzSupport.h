#pragma once
// Empties every market container a snapshot fills, so that each input starts from nothing.
#include "market/AccountContainer.h"
#include "market/ClosedPositionContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "market/SettingsContainer.h"
#include "market/UsersContainer.h"

namespace korvane::fuzz {

inline void EmptyMarketContainers() {
    ClosedPositionContainer().Clear();
    OrderListContainer().Clear();
    OpenPositionContainer().Clear();
    PAMOpenPositionContainer().Clear();
    PAMOrderListContainer().Clear();
    AccountContainer().Clear();
    UsersContainer().Clear();
    DealingRatesContainer().Clear();
    CurrencyReferenceRatesContainer().Clear();
    InstrumentContainer().Clear();
    SettingsContainer().Clear();
}

} // namespace korvane::fuzz
