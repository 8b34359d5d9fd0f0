#pragma once
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace korvane {

// The layout of one grid column: shown or not, position, width, alignment. Owned by its
// list. Its four program options are named grid name + column name + "_HAlign",
// "_ColWidth", "_ColPosition", "_Visible". Main thread only.
class TGridColProperty {
public:
    explicit TGridColProperty(const std::string& name) : TGridColProperty(name, name, name, name) {}
    TGridColProperty(const std::string& name, const std::string& caption, const std::string& hint,
                     const std::string& widthSample)
        : Name(name), Caption(caption), Hint(hint), WidthSample(widthSample) {}

    std::string HAlignKey() const { return GridName + Name + "_HAlign"; }
    std::string OptionKey(const std::string& setting) const { return GridName + Name + "_" + setting; }

    // Copies everything but the grid name.
    void Assign(const TGridColProperty& other);
    // Reads a "GridColProperty" element of exactly this entry's name; any other is ignored.
    void LoadFromXML(pugi::xml_node element);
    pugi::xml_node SaveToXML(pugi::xml_node parent) const;

    // Each option read on its own; a failing read gives HAlign 0 and Visible true and leaves
    // width and position as they were. Never raises.
    void LoadFromOptions();
    // HAlign, ColWidth, ColPosition, Visible in that order; the first failure ends it silently.
    void SaveToOptions() const;

    std::string GridName;
    std::string Name; // field name of the column
    std::string Caption;
    std::string Hint;
    int32_t ColWidth = 0;
    int32_t ColPosition = -1;
    uint8_t HAlign = 0; // 0 left, 1 right, 2 centre
    bool Visible = true;
    std::string WidthSample;
};

// The column layout of one grid kind.
class TGridColPropertyList {
public:
    explicit TGridColPropertyList(std::string name = {}) : Name(std::move(name)) {}

    int Count() const { return static_cast<int>(items_.size()); }
    TGridColProperty& Items(int index) { return *items_.at(index); }
    const TGridColProperty& Items(int index) const { return *items_.at(index); }
    // Swaps two entries (the Cells page moves columns with it).
    void Exchange(int a, int b);
    bool Contains(const std::string& name) const;
    TGridColProperty& FindOrAdd(const std::string& name);
    // Appends an entry with the list's name as grid name and the next position.
    TGridColProperty& Add(const std::string& name);
    TGridColProperty& AddColumn(const std::string& name, const std::string& caption, const std::string& hint,
                                const std::string& widthSample, uint8_t hAlign = 0);
    void Clear() { items_.clear(); }
    // The other list's entries, copied; this list's name and sort stay.
    void Assign(const TGridColPropertyList& other);
    // Reads a "GridColPropertyList" element: the sort, then the saved values of the columns
    // this list already has (a saved file never adds columns). Other elements are ignored.
    void LoadFromXML(pugi::xml_node element);
    pugi::xml_node SaveToXML(pugi::xml_node parent) const;
    // Entries in ascending ColPosition (equal positions keep their order).
    void SortByPosition();
    void LoadFromOptions();
    // The saved options, then the alignment and visibility of the defaults' columns.
    void LoadDefaults(const TGridColPropertyList& defaults);
    void SaveToOptions() const;

    std::string Name;
    std::string SortColName;
    int32_t SortColMode = 0;

private:
    TGridColProperty& Append(std::unique_ptr<TGridColProperty> item);
    std::vector<std::unique_ptr<TGridColProperty>> items_;
};

// Fillers of the program-wide default layouts (and of each frame's own layout).
void InitAccountColumns(TGridColPropertyList& list);
void InitOrderListColumns(TGridColPropertyList& list);
void InitOpenPositionColumns(TGridColPropertyList& list);
void InitSummaryByAccountColumns(TGridColPropertyList& list);
void InitClosedPositionColumns(TGridColPropertyList& list);
void InitDealingRatesLongColumns(TGridColPropertyList& list);

// The program-wide default layouts, created and filled on first use and kept for the run.
TGridColPropertyList& DefaultAccountColumns();
TGridColPropertyList& DefaultOrderListColumns();
TGridColPropertyList& DefaultOpenPositionColumns();
TGridColPropertyList& DefaultSummaryByAccountColumns();
TGridColPropertyList& DefaultClosedPositionColumns();
TGridColPropertyList& DefaultDealingRatesLongColumns();

} // namespace korvane
