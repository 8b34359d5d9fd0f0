// Definition packages and library files: any bytes are read as a package (or as plain XML when
// they do not begin with "PK") and the document goes on to the definition reader; a read may
// fail, it must not crash.
#include "fuzz/FuzzSupport.h"
#include "script/DefinitionPackage.h"
#include "script/Signal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    pugi::xml_document doc;
    try {
        ReadDefinitionDocument(fuzz::Text(data, size), doc);
    } catch (const EDefinitionPackageError&) {
        return 0;
    }
    const pugi::xml_node root = doc.document_element();
    IsDefinitionRoot(root, "KOIndictor");
    TSignal definition;
    definition.LoadFromXML(root);
    return 0;
}
