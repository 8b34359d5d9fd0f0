#include "settings/OrderCondTypeList.h"

#include "settings/ProgramOptions.h"
#include "settings/XmlValues.h"

namespace korvane {

TOrderCondTypeModel* TOrderCondTypeList::FindByName(const std::string& name) {
    for (auto& item : items_)
        if (item->Name == name)
            return item.get();
    return nullptr;
}

TOrderCondTypeModel& TOrderCondTypeList::AddRowType(const std::string& name) {
    items_.push_back(std::make_unique<TOrderCondTypeModel>(name));
    return *items_.back();
}

TOrderCondTypeModel& TOrderCondTypeList::Preset(const std::string& name, const std::string& key,
                                                const std::string& title, TColor color) {
    TOrderCondTypeModel& item = AddRowType(name);
    if (!key.empty())
        item.OptionKey = key;
    if (!title.empty())
        item.Title = title;
    item.ColorInGrid = color;
    return item;
}

void TOrderCondTypeList::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node element = parent.append_child(Name.c_str());
    for (const auto& item : items_) {
        pugi::xml_node child = element.append_child("TOrderCondTypeModel");
        child.append_attribute("Name") = item->Name.c_str();
        child.append_attribute("Description") = item->Description.c_str();
        child.append_attribute("Title") = item->Title.c_str();
        child.append_attribute("ColorInGrid") = item->ColorInGrid;
    }
}

void TOrderCondTypeList::LoadFromXML(pugi::xml_node element) {
    if (element.name() == Name) {
        for (pugi::xml_node child : element.children()) {
            TOrderCondTypeModel* item = FindByName(child.attribute("Name").value());
            if (!item || std::string_view(child.name()) != "TOrderCondTypeModel")
                continue;
            item->Description = child.attribute("Description").value();
            std::string title = child.attribute("Title").value();
            if (!title.empty())
                item->Title = title;
            item->ColorInGrid = AttrToInt(child.attribute("ColorInGrid"), "ColorInGrid");
        }
    }
    Loaded = true;
}

void TOrderCondTypeList::LoadColorsFromOptions() {
    TProgramOptions* options = ProgramOptions();
    for (auto& item : items_)
        item->ColorInGrid = options ? options->GetColorDef(item->OptionKey + "_BkColor", clSilver) : clSilver;
}

void TOrderCondTypeList::InitOrderCondTypes() {
    Name = "OrderCondTypeList";
    Preset("ES", "", "", 0x99FFFF);
    Preset("EL", "", "", 0x99FFFF);
    Preset("I", "", "", 0x008000);
    Preset("M", "", "", 0x008000);
    Preset("R", "", "", 0x00FFFF);
    Preset("C", "", "", clSilver);
    Preset("S", "", "", clSilver);
    Preset("L", "", "", clSilver);
}

void TOrderCondTypeList::InitOpenPositionTypes() {
    Name = "OpenPositionTypeList";
    Preset("Color1", "OpenPositionTypeListColor1", "Trade PL >=0", clWhite);
    Preset("Color2", "OpenPositionTypeListColor2", "Trade PL <0", clSilver);
}

void TOrderCondTypeList::InitClosedPositionTypes() {
    Name = "ClosedPositionTypeList";
    Preset("Color1", "ClosedPositionTypeListColor1", "Trade PL >=0", clWhite);
    Preset("Color2", "ClosedPositionTypeListColor2", "Trade PL <0", clSilver);
}

void TOrderCondTypeList::InitAccountTypes() {
    Name = "AccountTypeList";
    Preset("Background color", "AccountTypeListBKColor", "", clWhite);
    Preset("Background color 2", "AccountTypeListBKColor2", "", clSilver);
}

void TOrderCondTypeList::InitSummaryByOpenTypes() {
    Name = "SummaryByOpenTypeList";
    Preset("Color1", "SummaryByOpenTypeListColor1", "", clWhite);
    Preset("Color2", "SummaryByOpenTypeListColor2", "", clSilver);
}

// The seven row types of both quotes grids, named with the grid's prefix.
void TOrderCondTypeList::RatePresets(const std::string& prefix) {
    Preset(prefix + "OddColorModel", "", "Background (Odd Row)", 0xFFFFFF);
    Preset(prefix + "EvenColorModel", "", "Background (Even Row)", 0xE6E6E6);
    Preset(prefix + "ArrowUpColorModel", "", "Bid/Ask Arrow Up", 0xFF0000);
    Preset(prefix + "ArrowDownColorModel", "", "Bid/Ask Arrow Down", 0x0000FF);
    Preset(prefix + "FillUpColorModel", "", "Bid/Ask Highlights Up", 0xEFBF9F);
    Preset(prefix + "FillDownColorModel", "", "Bid/Ask Highlights Down", 0x9B9BFF);
    Preset(prefix + "FreshRateColorModel", "", "Fresh Rates Highlights", 0x80FFFF);
}

void TOrderCondTypeList::InitCurrencyRefRateTypes() {
    Name = "CurrencyRefRateTypeList";
    RatePresets("drl");
}

void TOrderCondTypeList::InitDealingRatesTypes() {
    Name = "DealingRatesTypeList";
    RatePresets("spr");
}

namespace {
std::vector<std::unique_ptr<TOrderCondTypeList>> g_lists;
}

void CreateRowTypeLists() {
    if (!g_lists.empty())
        return;
    void (TOrderCondTypeList::*presets[])() = {
        &TOrderCondTypeList::InitOrderCondTypes,      &TOrderCondTypeList::InitOpenPositionTypes,
        &TOrderCondTypeList::InitClosedPositionTypes, &TOrderCondTypeList::InitAccountTypes,
        &TOrderCondTypeList::InitSummaryByOpenTypes,  &TOrderCondTypeList::InitCurrencyRefRateTypes,
        &TOrderCondTypeList::InitDealingRatesTypes};
    for (auto preset : presets) {
        g_lists.push_back(std::make_unique<TOrderCondTypeList>());
        (g_lists.back().get()->*preset)();
    }
}

void LoadAllRowColorsFromOptions() {
    for (auto& list : g_lists)
        list->LoadColorsFromOptions();
}

TOrderCondTypeList* RowTypeList(const std::string& name) {
    for (auto& list : g_lists)
        if (list->Name == name)
            return list.get();
    return nullptr;
}

} // namespace korvane
