// The indicator instances stored with a chart: every "SignalHolder" (with its children) read
// against a library of two definitions, written and read back. Must not crash.
#include "chart/SignalContainer.h"
#include "fuzz/FuzzSupport.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"

#include <pugixml.hpp>

namespace {

using namespace korvane;

void AddDefinition(const char* id, const char* script, std::initializer_list<const char*> outputs) {
    auto d = TSignal::CreateUser();
    d->ID = id;
    d->SigName = d->ShortName = id + 1;
    d->ScriptText = script;
    for (const char* o : outputs)
        d->Outputs->AddOutput("").VarName = o;
    auto forward = std::make_unique<TBoundIntegerSP>(2, 0, 100);
    forward->Name = "F";
    forward->KindTag = "BarsForward";
    d->Parameters.Add(std::move(forward));
    IndicatorLibrary()->Add(std::move(d));
}

void Library() {
    RegisterBuiltinFunctions();
    InitSignalLibraries();
    AddDefinition("{A}", "m := mov(C, 3, S); d := C - m;", {"m", "d"});
    AddDefinition("{B}", "k := INDICATOR * 2;", {"k"});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Home();
    static const bool ready = (Library(), true);
    (void)ready;
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    TSHDataSource source;
    TSignalContainer container;
    container.SetDataSource(&source);
    container.LoadFromXML(doc.document_element());
    pugi::xml_document out;
    pugi::xml_node root = out.append_child("Chart");
    pugi::xml_node saved = container.SaveToXML(root);
    TSignalContainer reloaded;
    reloaded.SetDataSource(&source);
    reloaded.LoadFromXML(saved);
    container.Clear();
    reloaded.Clear();
    return 0;
}
