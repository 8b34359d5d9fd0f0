// The login snapshot as the receiver applies it (every container, the order links, the
// summaries and allocation views), then the same document as a closed-positions reply. Each
// load may reject its input; none may crash.
#include "fuzz/FuzzSupport.h"
#include "fuzz/MarketFuzzSupport.h"
#include "market/ClosedPositionContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "market/ReciverManager.h"

#include <pugixml.hpp>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    static const bool created = [] {
        CreateOpenPositionContainers();
        CreateOrderListContainers();
        return true;
    }();
    (void)created;
    auto result = std::make_shared<TKOCommandResult>();
    result->Status = crsSucceeded;
    result->XmlParsed = static_cast<bool>(result->Document.load_buffer(data, size));
    if (!result->XmlParsed)
        return 0;

    TReciverManager receiver;
    receiver.OnSnapshot(result);
    for (int i = 0; i < InstrumentContainer().Count(); ++i) {
        const int32_t id = InstrumentContainer().Items(i).InstrumentId();
        PAMOpenPositionContainer().GetGroupsOfInstrument(id);
        PAMOrderListContainer().GetGroupsOfInstrument(id);
        for (int j = 0; j < OrderListContainer().Count(); ++j)
            OrderListContainer().GetItem(j)->IsRateAllowed(1.2345);
    }
    ClosedPositionContainer().OpenFromReply(result);

    fuzz::EmptyMarketContainers();
    return 0;
}
