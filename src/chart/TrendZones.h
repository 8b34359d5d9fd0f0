#pragma once
#include "chart/ChartObject.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

class TData;

// A period that a trading system marks on the chart, drawn as a band in its own fixed row of
// pixels with an optional fill, two side lines and a centred label. Painted only while the
// layer "TradingSystems" is visible, never hit and never saved. The pane fills its fields.
// Main thread.
class TTrendZone : public TBg {
public:
    static constexpr uint8_t FillSolid = 0;
    static constexpr uint8_t FillNone = 1; // any other value hatches

    explicit TTrendZone(const TChartObjectContext& context);

    void Paint(TCanvas& canvas, const TPaintContext& context) override;

    bool OpenStart = false; // began before the chart's data: the left side is off-screen
    bool OpenEnd = false;   // still running: the right side is off-screen
    double StartX = 0;      // time-axis values of the first and last bar
    double EndX = 0;
    int32_t TopRow = 0; // row index × band height
    int32_t BottomRow = 0;
    std::string GroupKey;
    std::string OutputName;
    int32_t OutputIndex = 0;
    TData* Data = nullptr; // the output's data item, borrowed
    int32_t StyleValue = 0;
    TColor ZoneColor = clBlack;
    uint8_t FillStyle = FillSolid;
    std::string Label; // drawn in the LabelColor
};

// One trading-system instance on a chart: its keys, and the trend zones it owns. Main thread.
class TTSsymbolGroup {
public:
    TTSsymbolGroup() = default;
    TTSsymbolGroup(const TTSsymbolGroup&) = delete;
    TTSsymbolGroup& operator=(const TTSsymbolGroup&) = delete;

    // Keeps the zone and its band as the last one added.
    void AddZone(std::unique_ptr<TTrendZone> zone);
    void Clear();
    const std::vector<std::unique_ptr<TTrendZone>>& Zones() const { return zones_; }
    int32_t TopRow() const { return topRow_; }
    int32_t BottomRow() const { return bottomRow_; }
    bool HasZones() const { return hasZones_; }

    // A "TSsymbolGroup" child with "InstanceUniqueID" and "systemID".
    void SaveToXML(pugi::xml_node parent) const;
    // The two ids of such an element (instance, system); empty when absent.
    static std::pair<std::string, std::string> ReadXMLIds(const pugi::xml_node& element);

    std::string InstanceUniqueID; // also the group key of the instance's symbols
    std::string SystemID;

private:
    std::vector<std::unique_ptr<TTrendZone>> zones_;
    int32_t topRow_ = -1, bottomRow_ = -1;
    bool hasZones_ = false;
};

} // namespace korvane
