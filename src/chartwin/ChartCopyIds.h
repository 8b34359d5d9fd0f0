#pragma once
#include "core/DateTime.h"

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace korvane {

// The ids inside a copy of a chart window's desktop "Window" element that a rebuilt or cloned
// chart must not share with the chart it was copied from. Each renewal works on the element
// alone; a part of it that does not read is logged and left as it was.

// A rebuild took its trading systems along as new instances: the trading-system output panes'
// "TSIndicatorOutPutTSID" and the price pane's "TSGroups" "InstanceUniqueID" equal to an old id
// take the new id of the same position.
void ExchangeTradingSystemIds(pugi::xml_node window, const std::vector<std::string>& oldIds,
                              const std::vector<std::string>& newIds);

// A clone's trading-system groups: each group of the price pane takes a new id, the creation time
// "yyyymmddhhnnsszzz" read from `now`, at least a millisecond after the previous group's; the
// output panes and the pane's trading-system holders follow it, and every holder of the pane's
// trading systems has trading switched off.
void RenewTradingSystemIds(pugi::xml_node window, const std::function<TDateTime()>& now = Now);

// A clone's panes: pane i takes the id start + 10 × i milliseconds; the indicator instances of the
// chart model and "CandleFrameUniqueID" follow their pane.
void RenewPaneIds(pugi::xml_node window, TDateTime start);

} // namespace korvane
