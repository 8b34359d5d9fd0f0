// The quotes spreadsheet's saved form in a desktop file: any document reads into the lists
// without crashing; the order holds every instrument once, the visible ones are instruments of
// the container, and what was read saves again.
#include "fuzz/FuzzSupport.h"
#include "fuzz/MarketFuzzSupport.h"
#include "grids/SpreadSheetLists.h"

#include <algorithm>

namespace {

void LoadInstruments() {
    static const char* pairs =
        "<pairs><pair instrument_id=\"1\" sort_order=\"1\" ccy1=\"EUR\" ccy2=\"USD\" point_size=\"0.0001\" "
        "buy_rate=\"1.2002\" sell_rate=\"1.2000\" datetime=\"1772618400250\"/>"
        "<pair instrument_id=\"2\" sort_order=\"2\" ccy1=\"USD\" ccy2=\"JPY\" point_size=\"0.01\" "
        "buy_rate=\"110.27\" sell_rate=\"110.25\" datetime=\"1772618400250\"/></pairs>";
    pugi::xml_document doc;
    doc.load_string(pairs);
    korvane::InstrumentContainer().OpenFromXML(doc.first_child());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    static const bool loaded = (LoadInstruments(), true);
    (void)loaded;
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    TSpreadSheetLists lists;
    lists.LoadFromNode(doc.document_element());
    if (static_cast<int>(lists.Order.size()) != InstrumentContainer().Count())
        __builtin_trap();
    for (TInstrumentModel* instrument : lists.Order)
        if (std::count(lists.Order.begin(), lists.Order.end(), instrument) != 1)
            __builtin_trap();
    for (TInstrumentModel* instrument : lists.Visible)
        if (std::find(lists.Order.begin(), lists.Order.end(), instrument) == lists.Order.end())
            __builtin_trap();
    pugi::xml_document out;
    lists.SaveToNode(out.append_child("TSpreadSheetFrame"));
    return 0;
}
