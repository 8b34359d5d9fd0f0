/*
 * Keeps the column layouts of the program's grids. A TGridColPropertyList owns its
 * TGridColProperty entries through unique_ptr, and each entry is stored either as an XML element
 * below the list's element or as four program options keyed by grid name plus column name. Append
 * stamps every new entry with the list's current Name as GridName and its index as ColPosition, so
 * a list must be named before columns are added, which Fill does. The Init functions load fixed
 * presets, and the Default functions keep one such list per grid kind for the run.
 */
#include "settings/GridColPropertyList.h"

#include "core/DetailedLog.h"
#include "core/XMLUtils.h"
#include "settings/ProgramOptions.h"

#include <algorithm>

namespace korvane {

namespace {
constexpr uint8_t L = 0, R = 1, C = 2;

struct TColumnPreset {
    const char* Name;
    const char* Caption;
    const char* Sample;
    uint8_t Align;
};

// Clear comes first, so refilling a list replaces its columns. The name is set before any
// AddColumn, so every column gets that GridName and positions 0, 1, 2… in preset order. The
// caption doubles as hint, and ColWidth keeps its default of 0.
void Fill(TGridColPropertyList& list, const char* name, std::initializer_list<TColumnPreset> columns) {
    list.Clear();
    list.Name = name;
    for (const TColumnPreset& c : columns)
        list.AddColumn(c.Name, c.Caption, c.Caption, c.Sample, c.Align);
}
} // namespace

// Without a ProgramOptions object, HAlign becomes 0 and Visible true while width and position
// stay. Otherwise width and position pass their current values as defaults, so an absent key
// leaves them unchanged. For grid "OpenPosition" and column "Lot" the keys read are
// "OpenPositionLot_HAlign", "OpenPositionLot_ColWidth" and so on.
void TGridColProperty::LoadFromOptions() {
    TProgramOptions* options = ProgramOptions();
    HAlign = options ? static_cast<uint8_t>(options->GetIntDef(HAlignKey(), 0)) : 0;
    if (options) {
        ColWidth = options->GetIntDef(OptionKey("ColWidth"), ColWidth);
        ColPosition = options->GetIntDef(OptionKey("ColPosition"), ColPosition);
    }
    Visible = options ? options->GetBoolDef(OptionKey("Visible"), true) : true;
}

// Nothing is written when there is no options object. The first setter that throws stops the
// remaining ones; the exception is logged with LogFailure and not passed on.
void TGridColProperty::SaveToOptions() const {
    TProgramOptions* options = ProgramOptions();
    if (!options)
        return;
    try {
        options->SetInt(HAlignKey(), HAlign);
        options->SetInt(OptionKey("ColWidth"), ColWidth);
        options->SetInt(OptionKey("ColPosition"), ColPosition);
        options->SetBool(OptionKey("Visible"), Visible);
    } catch (const std::exception& e) {
        LogFailure("TGridColProperty.SaveToOptions", e);
    }
}

// Moves this entry's GridName out, copies the whole object, then moves the name back, so option
// keys built from GridName keep naming this entry's grid rather than the source's.
void TGridColProperty::Assign(const TGridColProperty& other) {
    std::string gridName = std::move(GridName);
    *this = other;
    GridName = std::move(gridName);
}

// Both the element name and its "Name" attribute must match, or nothing changes. Absent numeric
// attributes take the defaults given here: HAlign 0, width 10, position -1. Visible is false only
// for the exact text "0", so a missing attribute means the column is shown.
void TGridColProperty::LoadFromXML(pugi::xml_node element) {
    if (std::string_view(element.name()) != "GridColProperty" || element.attribute("Name").value() != Name)
        return;
    HAlign = static_cast<uint8_t>(ReadIntAttrDef(element, "HAlign", 0));
    ColWidth = ReadIntAttrDef(element, "ColWidth", 10);
    ColPosition = ReadIntAttrDef(element, "ColPosition", -1);
    Visible = std::string_view(element.attribute("Visible").value()) != "0";
}

// All five values are written every time, with Visible as "1" or "0", the form LoadFromXML
// expects.
pugi::xml_node TGridColProperty::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child("GridColProperty");
    e.append_attribute("Name") = Name.c_str();
    e.append_attribute("HAlign") = HAlign;
    e.append_attribute("ColWidth") = ColWidth;
    e.append_attribute("ColPosition") = ColPosition;
    e.append_attribute("Visible") = Visible ? "1" : "0";
    return e;
}

// at() throws std::out_of_range for a bad index. Only the owning pointers swap, so references to
// either entry stay valid, and no ColPosition changes.
void TGridColPropertyList::Exchange(int a, int b) {
    std::swap(items_.at(a), items_.at(b));
}

// Each copy goes through Add, which sets this list's Name as GridName and a fresh position. Assign
// then overwrites everything but GridName, so the source's ColPosition wins.
void TGridColPropertyList::Assign(const TGridColPropertyList& other) {
    Clear();
    for (const auto& item : other.items_)
        Add(item->Name).Assign(*item);
}

// Children without a Name attribute are skipped, names this list lacks are ignored, and only the
// first matching entry is loaded. An entry left at position -1 is moved to Count() - 1. In a
// 13-column list it gets 12, so several such entries can share the last position.
void TGridColPropertyList::LoadFromXML(pugi::xml_node element) {
    if (std::string_view(element.name()) != "GridColPropertyList")
        return;
    SortColName = element.attribute("SortColName").value();
    SortColMode = ReadIntAttrDef(element, "SortColMode", 0);
    for (pugi::xml_node child : element.children()) {
        const pugi::xml_attribute name = child.attribute("Name");
        if (!name)
            continue;
        for (auto& item : items_)
            if (item->Name == name.value()) {
                item->LoadFromXML(child);
                if (item->ColPosition == -1)
                    item->ColPosition = Count() - 1;
                break;
            }
    }
}

// Entries are written in their current vector order, not sorted by ColPosition.
pugi::xml_node TGridColPropertyList::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child("GridColPropertyList");
    e.append_attribute("SortColName") = SortColName.c_str();
    e.append_attribute("SortColMode") = SortColMode;
    for (const auto& item : items_)
        item->SaveToXML(e);
    return e;
}

void TGridColPropertyList::SortByPosition() {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a->ColPosition < b->ColPosition; });
}

bool TGridColPropertyList::Contains(const std::string& name) const {
    for (const auto& item : items_)
        if (item->Name == name)
            return true;
    return false;
}

// Returns the first entry with that name. Otherwise it appends one whose caption, hint and width
// sample are all the name itself.
TGridColProperty& TGridColPropertyList::FindOrAdd(const std::string& name) {
    for (auto& item : items_)
        if (item->Name == name)
            return *item;
    return Add(name);
}

// ColPosition is the count before the push, which is the new entry's index. GridName is copied
// once, so renaming the list later does not change existing entries' option keys.
TGridColProperty& TGridColPropertyList::Append(std::unique_ptr<TGridColProperty> item) {
    item->GridName = Name;
    item->ColPosition = Count();
    items_.push_back(std::move(item));
    return *items_.back();
}

TGridColProperty& TGridColPropertyList::Add(const std::string& name) {
    return Append(std::make_unique<TGridColProperty>(name));
}

TGridColProperty& TGridColPropertyList::AddColumn(const std::string& name, const std::string& caption,
                                                  const std::string& hint, const std::string& widthSample,
                                                  uint8_t hAlign) {
    TGridColProperty& item = Append(std::make_unique<TGridColProperty>(name, caption, hint, widthSample));
    item.HAlign = hAlign;
    return item;
}

void TGridColPropertyList::LoadFromOptions() {
    for (auto& item : items_)
        item->LoadFromOptions();
}

// Options are loaded first, then alignment and visibility are overwritten by index, not by name,
// over the shorter of the two lists; width and position keep what the options gave. With 13
// entries here and 11 in the defaults, entries 11 and 12 keep their option values.
void TGridColPropertyList::LoadDefaults(const TGridColPropertyList& defaults) {
    LoadFromOptions();
    for (int i = 0; i < Count() && i < defaults.Count(); ++i) {
        Items(i).HAlign = defaults.Items(i).HAlign;
        Items(i).Visible = defaults.Items(i).Visible;
    }
}

void TGridColPropertyList::SaveToOptions() const {
    for (const auto& item : items_)
        item->SaveToOptions();
}

void InitAccountColumns(TGridColPropertyList& list) {
    Fill(list, "AccountInformation",
         {{"AcctN", "AcctN", "999999999", R},
          {"Own", "$Own", "999999999", L},
          {"trader_name", "Trader", "Johnathan Doe", L},
          {"BInc", "BInc", "99", R},
          {"Equity", "Equity", "9999999999.99", R},
          {"UsdMr", "UsdMr", "9999999999.99", R},
          {"UsbMr", "UsbMr", "9999999999.99", R},
          {"Status", "Status", "MC", R},
          {"OP", "OP", "OP", R},
          {"Com", "Com", "9999", R},
          {"Prm", "Prm", "9999", R},
          {"NetPL", "Net$P/L", "9999999999.99", R},
          {"TR", "TR", "TR", R},
          {"Group", "Group", "GROUP", R},
          {"AccCur", "AccCur", "EUR", C}});
}

void InitOrderListColumns(TGridColPropertyList& list) {
    Fill(list, "OrderList",
         {{"OrderId", "Order N", "999999999", R},
          {"AcctId", "Acct N", "999999999", R},
          {"T", "T", "T", C},
          {"Cur1", "Cur1", "EUR", C},
          {"Cur2", "Cur2", "EUR", C},
          {"Lot", "Lot", "999.9", R},
          {"BS", "B/S", "B", R},
          {"Duration", "Duration", "DAY+", R},
          {"rate", "rate", "9.9999", R},
          {"Stop", "Stop", "9.9999", R},
          {"Limit", "Limit", "9.9999", R},
          {"hedge", "Hedge", "Y", C},
          {"Time", "Time", "0000-00-00 00:00:00", L}});
    // This must follow Fill, which clears the list. Index 11 is the "hedge" column, whose hint
    // becomes the field name instead of the caption "Hedge".
    list.Items(11).Hint = "hedge";
}

void InitOpenPositionColumns(TGridColPropertyList& list) {
    Fill(list, "OpenPosition",
         {{"Ticket", "Ticket", "999999999", R},
          {"AcctN", "AcctN", "999999999", R},
          {"Cur1", "Cur1", "EUR", C},
          {"Cur2", "Cur2", "EUR", C},
          {"Lot", "Lot", "999.9", R},
          {"BS", "B/S", "B", C},
          {"Open", "Open", "9.9999", R},
          {"Close", "Close", "9.9999", R},
          {"Stop", "Stop", "9.9999", R},
          {"Limit", "Limit", "9.9999", R},
          {"PL", "P/L", "9999", R},
          {"GrossPL", "GrossPL", "999999.99", R},
          {"Com", "Com", "9999", R},
          {"Prm", "Prm", "9999", R},
          {"NetPL", "Net$P/L", "999999.99", R},
          {"Time", "Time", "0000-00-00 00:00:00", L}});
}

void InitSummaryByAccountColumns(TGridColPropertyList& list) {
    Fill(list, "SummaryByAccount",
         {{"Cur1", "Cur1", "EUR", C},
          {"Cur2", "Cur2", "EUR", C},
          {"Lot", "Lot", "999.9", R},
          {"NH", "NH", "NH", R},
          {"AmtK", "AmtK", "9999", R},
          {"BS", "BS", "B", R},
          {"AvOpen", "AvOpen", "9.9999", R},
          {"Close", "Close", "9.9999", R},
          {"BEP", "BEP", "9.9999", R},
          {"MCRate", "MCRate", "9.9999", R},
          {"PL", "PL", "9999", R},
          {"GrossPL", "GrossPL", "999999.99", R},
          {"NetPL", "NetPL", "999999.99", R},
          {"Com", "Com", "9999", R},
          {"Int", "Int", "9999", L},
          {"Cur", "Cur", "EUR", C}});
}

void InitClosedPositionColumns(TGridColPropertyList& list) {
    Fill(list, "ClosedPosition",
         {{"Ticket", "Ticket", "999999999", R},
          {"AcctN", "AcctN", "999999999", R},
          {"Cur1", "Cur1", "EUR", C},
          {"Cur2", "Cur2", "EUR", C},
          {"Lot", "Lot", "999.9", R},
          {"BS", "BS", "B", C},
          {"Open", "Open", "9.9999", R},
          {"Close", "Close", "9.9999", R},
          {"PL", "PL", "9999", R},
          {"GrossPL", "GrossPL", "999999.99", R},
          {"Com", "Com", "9999", R},
          {"Prm", "Prm", "9999", R},
          {"NetPL", "NetPL", "999999.99", R},
          {"OpenTime", "OpenTime", "0000-00-00 00:00:00", L},
          {"CloseTime", "CloseTime", "0000-00-00 00:00:00", L},
          {"AccCur", "AccCur", "0000-00-00 00:00:00", L}});
}

void InitDealingRatesLongColumns(TGridColPropertyList& list) {
    Fill(list, "DealingRatesLong",
         {{"Cur1", "Cur1", "EUR", C},
          {"Cur2", "Cur2", "EUR", C},
          {"LastSellRate", "Last Sell Rate", "9.9999", R},
          {"LastBuyRate", "Last Buy Rate", "9.9999", R},
          {"Spread", "Spread", "9.9999", R},
          {"UpdateDate", "Update Date", "9.9999", C},
          {"High", "High", "9.9999", R},
          {"Low", "Low", "9.9999", R},
          {"InterestBuy", "Interest Buy", "9.9999", R},
          {"InterestSell", "Interest Sell", "9.9999", R},
          {"PipValue", "Pip Value", "9.9999", R}});
}

namespace {
// Creates and fills the slot on the first call only; later calls return the same object. Nothing
// here resets the slots, so the reference lasts for the run.
TGridColPropertyList& Default(std::unique_ptr<TGridColPropertyList>& slot,
                              void (*fill)(TGridColPropertyList&)) {
    if (!slot) {
        slot = std::make_unique<TGridColPropertyList>();
        fill(*slot);
    }
    return *slot;
}
std::unique_ptr<TGridColPropertyList> g_account, g_orders, g_open, g_summary, g_closed, g_dealingLong;
} // namespace

TGridColPropertyList& DefaultAccountColumns() {
    return Default(g_account, InitAccountColumns);
}
TGridColPropertyList& DefaultOrderListColumns() {
    return Default(g_orders, InitOrderListColumns);
}
TGridColPropertyList& DefaultOpenPositionColumns() {
    return Default(g_open, InitOpenPositionColumns);
}
TGridColPropertyList& DefaultSummaryByAccountColumns() {
    return Default(g_summary, InitSummaryByAccountColumns);
}
TGridColPropertyList& DefaultClosedPositionColumns() {
    return Default(g_closed, InitClosedPositionColumns);
}
TGridColPropertyList& DefaultDealingRatesLongColumns() {
    return Default(g_dealingLong, InitDealingRatesLongColumns);
}

} // namespace korvane

