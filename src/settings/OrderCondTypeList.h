#pragma once
#include "settings/ColorConstants.h"

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace korvane {

// One row type of a grid and the background colour of its rows.
class TOrderCondTypeModel {
public:
    explicit TOrderCondTypeModel(const std::string& name) : Name(name), OptionKey(name), Title(name) {}

    std::string Name;      // identity within its list (case-sensitive)
    std::string OptionKey; // + "_BkColor" names the colour option
    std::string Description;
    std::string Title;
    TColor ColorInGrid = clSilver;
};

// The row types of one grid kind with their colours, from presets, the options and desktop
// files. Seven global lists exist (CreateRowTypeLists). Main thread only.
class TOrderCondTypeList {
public:
    explicit TOrderCondTypeList(std::string name = {}) : Name(std::move(name)) {}

    int Count() const { return static_cast<int>(items_.size()); }
    TOrderCondTypeModel& Items(int index) { return *items_.at(index); }
    const TOrderCondTypeModel& Items(int index) const { return *items_.at(index); }
    TOrderCondTypeModel* FindByName(const std::string& name);
    TOrderCondTypeModel& AddRowType(const std::string& name);

    // An element named like the list, one "TOrderCondTypeModel" child per row type.
    void SaveToXML(pugi::xml_node parent) const;
    // Matches children to row types by Name; sets Loaded even for an element of another
    // name. A "ColorInGrid" that is not a number raises std::invalid_argument.
    void LoadFromXML(pugi::xml_node element);
    // Every colour from its option; silver when the option is missing or not a colour.
    void LoadColorsFromOptions();

    // Presets.
    void InitOrderCondTypes();
    void InitOpenPositionTypes();
    void InitClosedPositionTypes();
    void InitAccountTypes();
    void InitSummaryByOpenTypes();
    void InitCurrencyRefRateTypes();
    void InitDealingRatesTypes();

    std::string Name;
    bool Loaded = false;

private:
    TOrderCondTypeModel& Preset(const std::string& name, const std::string& key, const std::string& title,
                                TColor color);
    void RatePresets(const std::string& prefix);
    std::vector<std::unique_ptr<TOrderCondTypeModel>> items_;
};

// Creates the seven global lists with their presets (once; later calls keep them).
void CreateRowTypeLists();
// LoadColorsFromOptions on all seven lists, in the order of creation.
void LoadAllRowColorsFromOptions();
// The same two under the names the shell and grid code know them by.
inline void CreateRowColourLists() { CreateRowTypeLists(); }
inline void ReloadRowColourLists() { LoadAllRowColorsFromOptions(); }
// The global list of that name ("OrderCondTypeList", "OpenPositionTypeList",
// "ClosedPositionTypeList", "AccountTypeList", "SummaryByOpenTypeList",
// "CurrencyRefRateTypeList", "DealingRatesTypeList"); null when unknown or not created.
TOrderCondTypeList* RowTypeList(const std::string& name);

} // namespace korvane
