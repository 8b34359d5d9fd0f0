// History documents and open-candle replies into a tick and candle storage: a history reply or
// cache file ("Candles" or "TicksList") merged into both sides of a candle and a tick holder,
// then an open-candle reply, then the cache text written back. Nothing may crash.
#include "fuzz/FuzzSupport.h"
#include "market/HistoryCache.h"
#include "market/TicCandleStorage.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    auto reply = std::make_shared<TKOCommandResult>();
    reply->Status = crsSucceeded;
    reply->XmlParsed = reply->Document.load_buffer(data, size);
    if (!reply->XmlParsed)
        return 0;
    const pugi::xml_node root = reply->Document.document_element();
    TTicCandleStorage storage;
    for (int code : {0, 60}) {
        TDataHolder& holder = *storage.GetHolder(1, code, TQuoteSide::Bid);
        holder.AfterOpenXMLBothSides(root, 500);
        HolderCacheText(holder);
    }
    storage.OnInitialData(reply);
    return 0;
}
