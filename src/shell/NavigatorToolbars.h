#pragma once
#include <string>
#include <vector>

namespace korvane {

// The navigator's toolbars: their items with the hint's dictionary term and English default,
// and the "Lite" and "Professional" preset of each customisable one.
struct TNavigatorToolbarItem {
    const char* Name;
    const char* Term;    // dictionary name; empty: not localised
    int TermId;          // numbered term, 0 when named
    const char* Default; // hint and caption
    const char* Caption; // shorter caption, or null for the hint
};

struct TNavigatorToolbarDef {
    const char* Name; // component name
    const char* CaptionTerm;
    const char* CaptionDefault;
    std::vector<TNavigatorToolbarItem> Items;
    std::vector<std::string> LiteItems;
    std::vector<std::string> ProfessionalItems;
};

// The five customisable toolbars: window, zoom, drawing, interval, chart type.
const std::vector<TNavigatorToolbarDef>& NavigatorToolbarDefs();

} // namespace korvane
