#pragma once
// One chart window's own drawing settings: a copy of the colour, integer and font tables of
// the drawing globals, captured from them, applied back, and kept in the window's desktop
// element as "CrtProperties". The top slot of each table stays program-wide. Main thread only.
#include "settings/DrawingGlobals.h"

#include <pugixml.hpp>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

class TChartsPropertyHolder {
public:
    // Slots copied, saved and loaded: colours 0..114, integers 0..245, fonts 0..40.
    static constexpr int CopiedColors = ChartObjectColorCount - 1;
    static constexpr int CopiedIntegers = ChartObjectPenWidthCount - 1;
    static constexpr int CopiedFonts = ChartObjectFontCount - 1;
    static constexpr int CurrentPatch = 2;

    int PatchNumber = CurrentPatch;
    bool Changed = true;
    std::array<TColor, ChartObjectColorCount> Colors{};
    std::array<int32_t, ChartObjectPenWidthCount> Integers{};
    std::array<TFontDesc, ChartObjectFontCount> Fonts{};

    // Takes the program-wide tables and clears the changed flag.
    void CaptureGlobals();
    // Writes this chart's settings into the program-wide tables (the options' current fonts).
    void ApplyToGlobals() const;
    // Appends "CrtProperties" to the parent.
    void SaveToXML(pugi::xml_node parent) const;
    // Reads the parent's "CrtProperties", bringing an older element up to date in the document
    // first. Throws EXMLError when a part or a count is missing; what was read before stays.
    void LoadFromXML(pugi::xml_node parent);
};

// The value in fixed notation with `decimals` decimals and "." as the mark, cut before its last
// `tailLength` characters: (head, tail). Price labels draw the tail apart.
std::pair<std::string, std::string> SplitPriceDigits(double value, int decimals, int tailLength);

double InchesToCentimeters(double x);
double CentimetersToInches(double x);

// Windows that want to hear of option changes, held by counted references.
class TneedUpdateList {
public:
    void Add(std::shared_ptr<void> reference);
    // Drops every item holding that reference.
    void Remove(const std::shared_ptr<void>& reference);
    void Clear() { items_.clear(); }
    std::size_t Count() const { return items_.size(); }

private:
    std::vector<std::shared_ptr<void>> items_;
};

TneedUpdateList& NeedUpdateList();

} // namespace korvane
