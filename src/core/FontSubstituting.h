#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

struct TFontSubstituting {
    std::string fontName;   // logical name, e.g. "KOArial"
    std::string substitute; // installed font, e.g. "Liberation Sans"
};

struct TVFFontItem {
    std::string name;
    std::string description;
};

// Logical font names to the installed fonts of the current language, from "fontsubst.xml"
// in the program folder. One global instance (FontSubstitutingHolder()); loaded on the main
// thread when a language is selected, read from any thread.
class TFontSubstitutingHolder {
public:
    // Reads the substitutions of one language; a missing file leaves both lists empty.
    void Load(const std::string& shortName);
    // The substitute of the first pair for that logical name; "System" when none.
    std::string GetFontName(const std::string& logicalName) const;
    int Charset() const { return 1; } // the default character set
    std::string ShortName() const;

private:
    mutable std::mutex lock_;
    std::string shortName_;
    std::vector<TFontSubstituting> substitutions_;
    std::vector<TVFFontItem> fonts_; // kept as the file lists them; nothing reads them
};

TFontSubstitutingHolder& FontSubstitutingHolder();

// Loads the global holder for a language short name (see TFontSubstitutingHolder::Load).
void LoadFontSubstitutions(const std::string& shortName);

} // namespace korvane
