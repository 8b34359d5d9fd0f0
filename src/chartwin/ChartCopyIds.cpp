/*
 * Rewrites the ids inside the XML copy of a chart window so that a rebuilt or cloned chart no
 * longer shares them with the chart it came from. Every entry point walks the children of
 * "FrameList"/"Frames", takes each frame's "grRrame" pane element and writes the new values with
 * WriteAttr. Exchanging maps old ids to new ones by their position in two lists, while renewing
 * makes fresh ids from a clock or from a start time. RenewTradingSystemIds catches exceptions per
 * group; the other two catch them for the whole pass, so writes made before a failure stay and the
 * rest is left untouched.
 */
#include "chartwin/ChartCopyIds.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace korvane {

namespace {

// The "grType" values that ExchangeTradingSystemIds treats as a trading-system output pane and as
// the price pane.
constexpr int TradingSystemPane = 23, PricePane = 0;

pugi::xml_node Frames(pugi::xml_node window) {
    return window.child("FrameList").child("Frames");
}

// A missing attribute reads as -1, which matches neither pane kind.
int PaneKind(const pugi::xml_node& pane) {
    return pane.attribute("grType").as_int(-1);
}

// The new id of the same position as `id` among the old ones; null when it is none of them.
const std::string* Exchanged(const std::string& id, const std::vector<std::string>& oldIds,
                             const std::vector<std::string>& newIds) {
    const auto found = std::find(oldIds.begin(), oldIds.end(), id);
    // Position in the old list picks the new id. Example: an id equal to oldIds[2] with a newIds
    // of size 2 gives null, so when the new list is shorter the surplus ids stay unchanged.
    const auto at = static_cast<size_t>(found - oldIds.begin());
    return found != oldIds.end() && at < newIds.size() ? &newIds[at] : nullptr;
}

// The instance elements of a chart model's container, and their children, follow a pane to its
// new id.
void ReplaceFrameUniqueId(pugi::xml_node parent, double newId, double oldId) {
    // Descends through each element's "Childs". A missing child is a null node with no children,
    // so the recursion ends there. The ids are compared as parsed doubles with exact equality.
    for (pugi::xml_node element : parent.children()) {
        std::string text;
        if (TryReadAttr(element, "FrameUniqueID", text) && StrToFloatAnySep(text) == oldId)
            WriteAttr(element, "FrameUniqueID", FloatToStr(newId));
        ReplaceFrameUniqueId(element.child("Childs"), newId, oldId);
    }
}

} // namespace

void ExchangeTradingSystemIds(pugi::xml_node window, const std::vector<std::string>& oldIds,
                              const std::vector<std::string>& newIds) {
    try {
        for (pugi::xml_node frame : Frames(window).children()) {
            pugi::xml_node pane = frame.child("grRrame");
            const int kind = PaneKind(pane);
            if (kind == TradingSystemPane) {
                if (const std::string* id =
                        Exchanged(pane.attribute("TSIndicatorOutPutTSID").value(), oldIds, newIds))
                    WriteAttr(pane, "TSIndicatorOutPutTSID", *id);
            } else if (kind == PricePane) {
                // For the price pane, only the groups under its "TSGroups" are exchanged; panes of
                // any other kind are left alone.
                for (pugi::xml_node group : pane.child("UserObjects").child("TSGroups").children())
                    if (const std::string* id =
                            Exchanged(group.attribute("InstanceUniqueID").value(), oldIds, newIds))
                        WriteAttr(group, "InstanceUniqueID", *id);
            }
        }
    } catch (const std::exception& e) {
        LogFailure("Chart rebuild: trading-system ids", e);
    }
}

void RenewTradingSystemIds(pugi::xml_node window, const std::function<TDateTime()>& now) {
    const pugi::xml_node frames = Frames(window);
    std::optional<int64_t> previousMs;
    // Only the groups of the element named "Frame0" get new ids, whatever that frame's pane kind
    // is.
    for (pugi::xml_node group :
         frames.child("Frame0").child("grRrame").child("UserObjects").child("TSGroups").children()) {
        try {
            const std::string oldId = group.attribute("InstanceUniqueID").value();
            // Two groups read within one millisecond would otherwise share an id.
            int64_t ms = std::llround(now() * MsPerDay);
            // Example: if two reads of `now` both give …05.005, the second group gets …05.006, so
            // every id in one pass is strictly greater than the one before.
            if (previousMs)
                ms = std::max(ms, *previousMs + 1);
            previousMs = ms;
            // The milliseconds are turned back into days before formatting, so the written time
            // carries the bump.
            const std::string newId = FormatDateTime("yyyymmddhhnnsszzz", static_cast<double>(ms) / MsPerDay);
            WriteAttr(group, "InstanceUniqueID", newId);
            // Every frame's pane is searched, because the output panes and the holders that refer
            // to this group can sit in any frame.
            for (pugi::xml_node frame : frames.children()) {
                pugi::xml_node pane = frame.child("grRrame");
                if (oldId == pane.attribute("TSIndicatorOutPutTSID").value())
                    WriteAttr(pane, "TSIndicatorOutPutTSID", newId);
                // Each holder is switched off whether or not its id matched, so after the pass no
                // holder of any pane is left trading.
                for (pugi::xml_node system : pane.child("UserObjects").child("TradingSystems").children()) {
                    pugi::xml_node holder = system.child("TradingSystemHolder");
                    if (oldId == holder.attribute("sInstanceUniqueID").value())
                        WriteAttr(holder, "sInstanceUniqueID", newId);
                    // A clone never trades until the user lets it.
                    WriteAttr(holder, "TradingEnabled", "0");
                }
            }
        } catch (const std::exception& e) {
            LogFailure("Chart clone: a trading-system group's id", e);
        }
    }
}

void RenewPaneIds(pugi::xml_node window, TDateTime start) {
    try {
        const pugi::xml_node instances = window.child("GraphicsScreen").child("SignalContainer");
        const double priceId = StrToFloatAnySep(window.attribute("CandleFrameUniqueID").value());
        // Example: with start S, pane 0 gets S, pane 1 gets S + 10 ms and pane 2 gets S + 20 ms,
        // all expressed in days.
        int i = 0;
        for (pugi::xml_node frame : Frames(window).children()) {
            pugi::xml_node pane = frame.child("grRrame");
            const double oldId = StrToFloatAnySep(pane.attribute("UniqueID").value());
            const double newId = start + (10.0 * i++) / MsPerDay;
            // The instances are moved to the new id before the pane's own UniqueID is written;
            // oldId was read before that write.
            ReplaceFrameUniqueId(instances, newId, oldId);
            WriteAttr(pane, "UniqueID", FloatToStr(newId));
            // "CandleFrameUniqueID" follows whichever pane held the same id, compared as parsed
            // doubles.
            if (oldId == priceId)
                WriteAttr(window, "CandleFrameUniqueID", FloatToStr(newId));
        }
    } catch (const std::exception& e) {
        LogFailure("Chart clone: pane ids", e);
    }
}

} // namespace korvane
