// A chart pane's stored objects: layer states, candle colours and every known object element
// read through the base of the chart objects, then written and read back. A read may fail
// with the loaders' own errors; it must not crash.
#include "chart/ChartObjectClasses.h"
#include "chart/ChartObjectReaders.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "core/XMLUtils.h"
#include "fuzz/FuzzSupport.h"

#include <pugixml.hpp>

namespace {

using namespace korvane;

// Until each class reads its own element, the base part stands for it.
class TStoredObject : public TBg {
public:
    using TBg::TBg;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override {
        pugi::xml_node e = parent.append_child(Element.c_str());
        WriteIntAttr(e, "InstrumentId", InstrumentId);
        SaveProperties(e, corrector);
    }
    std::string Element;
};

void RegisterReaders() {
    for (const TPaneObjectElement& e : PaneObjectElements())
        SetChartObjectReader(e.Element, [](const TChartObjectContext& c, const pugi::xml_node& node) {
            auto o = NewChartObject<TStoredObject>(c);
            o->Element = node.name();
            o->ReadBaseXML(c, node);
            o->LoadProperties(node);
            return std::unique_ptr<TBg>(std::move(o));
        });
    RegisterChartObjectClasses(); // the classes built so far read their own elements
}

void Load(TLayerSet& layers, Tgroup& group, const pugi::xml_node& node) {
    layers.LoadFromXML(node);
    try {
        group.LoadCandleProperties(node);
    } catch (const std::exception&) {
        // a missing or bad candle colour: the loader's own error
    }
    try {
        group.LoadFromXML(layers, node);
    } catch (const std::exception&) {
        // an element naming an unknown layer: the loader's own error
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Home();
    static const bool registered = (RegisterReaders(), true);
    (void)registered;
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    TLayerSet layers;
    TChartObjectContext context{nullptr, nullptr, nullptr, nullptr, layers.FirstLayer(), &layers};
    Tgroup group(context);
    Load(layers, group, doc.document_element());

    pugi::xml_document out;
    pugi::xml_node node = out.append_child("UserObjects");
    layers.SaveToXML(node);
    group.SaveCandleProperties(node);
    group.SaveMembers(node, nullptr);
    TLayerSet reloadedLayers;
    Tgroup reloaded(context);
    Load(reloadedLayers, reloaded, node);
    return 0;
}
