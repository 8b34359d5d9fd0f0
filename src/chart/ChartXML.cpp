#include "chart/ChartXML.h"

#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/XMLUtils.h"

#include <string>

namespace korvane {

void WriteFloatAttr(pugi::xml_node node, const char* name, double value) {
    WriteAttr(node, name, FloatTextWithPoint(FloatToStr(value)));
}

double ReadFloatAttr(const pugi::xml_node& node, const char* name) {
    std::string text;
    ReadAttr(node, name, text);
    return StrToFloatAnySep(text);
}

} // namespace korvane
