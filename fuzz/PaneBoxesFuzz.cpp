// A pane's saved Sell/Buy boxes from a desktop file: any bytes load into the pane's box without
// crashing or overflowing, and the box it ends with lays out, hit-tests and saves.
#include "chart/RateBox.h"
#include "fuzz/FuzzSupport.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    TwndList boxes;
    TchartWND& box = boxes.Add(std::make_unique<TchartWND>("BuySell", TchartWND::DefaultLeft, TchartWND::DefaultTop,
                                                           TchartWND::DefaultRight - TchartWND::DefaultLeft,
                                                           TchartWND::DefaultBottom - TchartWND::DefaultTop));
    box.Shown = true;
    boxes.LoadFromXML(doc.document_element());
    if (box.Outer.Right - box.Outer.Left < TchartWND::MinWidth ||
        box.Outer.Bottom - box.Outer.Top < TchartWND::MinHeight)
        __builtin_trap(); // the file made the box smaller than it may be
    for (int y = -10; y < 80; y += 7)
        box.HitHandle(40, y);
    box.ResizeByHandle(2, box.Outer.Bottom + 20, box.Outer.Right + 20);
    box.KeepInside({0, 0, 800, 600});
    pugi::xml_document out;
    boxes.SaveToXML(out.append_child("grRrame"));
    return 0;
}
