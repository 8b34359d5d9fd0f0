#pragma once
#include "grids/SpreadSheetLayout.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace korvane {

class TInstrumentModel;

// Whether one-click trading is allowed for one instrument.
struct TCheckListItem {
    std::string Cur1;
    std::string Cur2;
    bool Checked = true;
};

// What the quotes spreadsheet remembers of its instruments and columns, free of widgets:
// the instruments shown, their display order, the one-click ticks and the column shares,
// with their part of the frame's desktop node. Instruments are borrowed from the instrument
// container; main thread only.
class TSpreadSheetLists {
public:
    std::vector<TInstrumentModel*> Visible;
    std::vector<TInstrumentModel*> Order;
    std::vector<TCheckListItem> CheckList;
    std::vector<TWidthListItem> WidthList;
    bool ShowSpread = true;
    bool VisibleInitialised = false;

    // Every instrument of the container becomes visible (the first refresh does this once).
    void InitialiseVisible();
    // The order becomes every instrument in container order.
    void ResetOrder();
    void Clear();
    // After a new snapshot: drops instruments the container no longer holds and appends its new
    // ones (shown) to the order, so no entry points at a freed instrument. The choice and order
    // survive a new snapshot only through ClearInstrumentLists and a saved form (the login
    // clears them first).
    void DropStale();
    bool IsVisible(const TInstrumentModel* instrument) const;
    // The instruments shown, in display order.
    std::vector<TInstrumentModel*> ShownInstruments() const;
    // The check item of the currencies, or null.
    TCheckListItem* FindCheck(const std::string& cur1, const std::string& cur2);
    // Inverts the instrument's one-click mark and its check item (made when missing).
    void ToggleCheck(TInstrumentModel& instrument);
    // Moves the instrument of the shown row `from` to the place of the shown row `to`.
    void MoveShownRow(int from, int to);

    // Writes "ShowSpread", "InstrList", "SortedInstrList", "CheckList" and "WidthList" into
    // the frame's element.
    void SaveToNode(pugi::xml_node element) const;
    // Reads them back; each part fails on its own (logged) and the others still load;
    // instruments the container does not know are skipped.
    void LoadFromNode(const pugi::xml_node& element);
};

} // namespace korvane
