// A desktop file or desktop index from anywhere (an import, another machine): every window node's
// placement, the toolbar places and layouts read without crashing, bad numbers raise only
// EXMLError, and the index scan keeps only names of files it found.
#include "core/XMLUtils.h"
#include "fuzz/FuzzSupport.h"
#include "shell/DesktopFile.h"
#include "shell/DesktopManager.h"
#include "shell/ToolbarDescriptor.h"
#include "shell/ToolbarLayout.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    pugi::xml_document doc;
    if (doc.load_buffer(data, size)) {
        IsValidDesktopDocument(doc);
        for (pugi::xml_node window : doc.document_element().child("WindowsList").children("Window")) {
            try {
                ReadNodePlacement(window, 230, 0);
            } catch (const EXMLError&) {
            }
            TToolbarFlags flags;
            TToolbarPlaces places{{"WindowTBToolbar", {}}, {"lineTBToolbar", {}}};
            try {
                ReadToolbarPlaces(window, flags, places);
            } catch (const EXMLError&) {
            }
            pugi::xml_document out;
            WriteToolbarPlaces(out.append_child("Window"), flags, places);
        }
        TToolbarLayoutManager layouts;
        layouts.LoadDesktopPart(0, doc);
        pugi::xml_document out;
        layouts.WriteXML(out.append_child("Toolbars"));
    }
    std::filesystem::create_directories(TDesktopManager::DesktopsFolder());
    fuzz::WriteInput("Desktops/Desktops.xml", data, size);
    TDesktopManager desktops;
    desktops.Scan();
    if (desktops.Count() != 0) // no ".dsk" file exists, so no indexed name may stay
        __builtin_trap();
    return 0;
}
