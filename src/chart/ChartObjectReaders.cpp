#include "chart/ChartObjectReaders.h"

#include <map>

namespace korvane {

namespace {
std::map<std::string, TChartObjectReader>& Readers() {
    static std::map<std::string, TChartObjectReader> readers;
    return readers;
}
} // namespace

void SetChartObjectReader(const std::string& element, TChartObjectReader reader) {
    if (reader)
        Readers()[element] = std::move(reader);
    else
        Readers().erase(element);
}

const TChartObjectReader* FindChartObjectReader(const std::string& element) {
    auto it = Readers().find(element);
    return it == Readers().end() ? nullptr : &it->second;
}

void ClearChartObjectReaders() {
    Readers().clear();
}

} // namespace korvane
