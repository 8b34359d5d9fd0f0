#pragma once
#include <functional>
#include <memory>
#include <string>

namespace pugi {
class xml_node;
}

namespace korvane {

class TBg;
struct TChartObjectContext;

// The XML constructors of the chart object classes by element name ("PolyLine", "PlainText",
// …). Each class registers its reader when the chart library starts; the pane objects loader
// and the comment loader create objects through them. Main thread.
using TChartObjectReader =
    std::function<std::unique_ptr<TBg>(const TChartObjectContext&, const pugi::xml_node&)>;

void SetChartObjectReader(const std::string& element, TChartObjectReader reader);
// Null when no class reads that element.
const TChartObjectReader* FindChartObjectReader(const std::string& element);
void ClearChartObjectReaders();

} // namespace korvane
