// A column layout saved in a desktop file: any document reads into every grid kind's layout
// without adding columns or crashing, and what was read saves again.
#include "fuzz/FuzzSupport.h"
#include "settings/GridColPropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    for (auto fill : {InitAccountColumns, InitOrderListColumns, InitOpenPositionColumns,
                      InitSummaryByAccountColumns, InitClosedPositionColumns, InitDealingRatesLongColumns}) {
        TGridColPropertyList layout;
        fill(layout);
        const int count = layout.Count();
        layout.LoadFromXML(doc.document_element());
        if (layout.Count() != count)
            __builtin_trap();
        layout.SortByPosition();
        pugi::xml_document out;
        layout.SaveToXML(out);
    }
    return 0;
}
