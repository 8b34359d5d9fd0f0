#pragma once
#include <pugixml.hpp>

#include <string>
#include <vector>

class QWidget;

namespace korvane {

class TBaseGrFrame;

// The terminal's grid frames that a chart window shows as tabs beside its chart, by tab name
// ("Accounts", "Spreadsheet", "Spreadsheet long", "Open positions", "Order list", "Summary by
// accounts"), and the dialog that picks them. The grids and dialogs implement it and the
// composition step binds it, read through Seam<IChartGridFrames>(); unbound, a chart shows no
// grid tab. Main thread.
class IChartGridFrames {
public:
    virtual ~IChartGridFrames() = default;
    // A new frame of that tab on `parent`, its column captions from the dictionary; null for a
    // name of no grid.
    virtual TBaseGrFrame* MakeFrame(const std::string& tabName, QWidget* parent) = 0;
    // The frame's own element appended to `parent`; and read back from that element.
    virtual void SaveFrame(TBaseGrFrame& frame, pugi::xml_node parent) = 0;
    virtual void LoadFrame(TBaseGrFrame& frame, const pugi::xml_node& element) = 0;
    // "Select frames": one item per offered name, checked where shown. Answers 1 after OK, with
    // the checked names in `chosen` in list order; anything else changes nothing.
    virtual int SelectFrames(const std::vector<std::string>& offered, const std::vector<std::string>& shown,
                             std::vector<std::string>& chosen) = 0;
};

} // namespace korvane
