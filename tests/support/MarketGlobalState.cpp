// The market's part of ResetGlobalState: the global containers emptied and their change
// handlers dropped (a handler may capture a finished test's locals).
#include "core/Seam.h"
#include "market/AccountContainer.h"
#include "market/BrandFileDownload.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/LowestInstrumentId.h"
#include "market/OpenPositionContainer.h"
#include "market/OpenPositionModel.h"
#include "market/OrderListContainer.h"
#include "market/OrderRequests.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PositionCloseRequests.h"
#include "market/SettingsContainer.h"
#include "market/UsersContainer.h"
#include "support/GlobalState.h"

#include <limits>

namespace korvane::test {

namespace {

const GlobalReset MarketPart([] {
    DealingRatesContainer().ChangeHandler = nullptr;
    CurrencyReferenceRatesContainer().ChangeHandler = nullptr;
    AccountContainer().ChangeHandler = nullptr;
    OpenPositionContainer().ChangeHandler = nullptr;
    OpenPositionContainer().SecondChangeHandler = nullptr;
    BindSeam<IOrderRequests>(nullptr);
    BindSeam<IBrandFileDownload>(nullptr);
    BindSeam<ITradeOrderRequests>(nullptr);
    BindSeam<IPositionCloseRequests>(nullptr);
    BindSeam<IOrderRemovalConfirmation>(nullptr);
    OrderListContainer().Clear();
    OpenPositionContainer().Clear();
    AccountContainer().Clear();
    UsersContainer().Clear();
    DealingRatesContainer().Clear();
    CurrencyReferenceRatesContainer().Clear();
    InstrumentContainer().Clear();
    SettingsContainer().Clear();
    SetLowestInstrumentId(std::numeric_limits<int32_t>::max());
    SetHistoryTimeOffset(0);
    ResetIntervalFlags(0);
    IntervalsList() = TintervalsList(); // each chart remembers its highest interval here
});

} // namespace

} // namespace korvane::test
