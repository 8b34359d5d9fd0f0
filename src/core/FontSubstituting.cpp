/*
 * Reads the font substitutions for one language from an XML file in the program home and keeps
 * them in one process-wide holder. Load parses into local vectors without holding the lock, then
 * moves them in under the mutex. Readers on other threads therefore see either the old lists or
 * the new ones, whole. GetFontName and ShortName take the same lock.
 */
#include "core/FontSubstituting.h"

#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/XMLFile.h"
#include "platform/ProgramHome.h"

#include <filesystem>

namespace korvane {

void TFontSubstitutingHolder::Load(const std::string& shortName) {
    std::vector<TFontSubstituting> substitutions;
    std::vector<TVFFontItem> fonts;
    const std::string path = ProgramHome() + FontSubstitutionFile;
    // When the file is missing, the lists end up empty but shortName_ still takes the new name.
    if (std::filesystem::exists(path)) {
        pugi::xml_document doc;
        // A failed load shows a warning. A root with any other name quietly yields empty lists.
        if (!LoadXMLFile(path, doc)) {
            ShowMessageBox("Critical error in Load " + path, "Error", TMsgDlgType::mtWarning);
        } else if (const pugi::xml_node root = doc.document_element();
                   std::string(root.name()) == "FontDescription") {
            for (const pugi::xml_node f : root.child("KOFonts").children("KOFont"))
                fonts.push_back({f.attribute("name").value(), f.attribute("Description").value()});
            // Every set whose Lang matches is appended, so several sets for one language join in
            // document order. GetFontName then returns the earliest pair for a name.
            for (const pugi::xml_node set : root.children("FontSubstitutings")) {
                if (shortName != set.attribute("Lang").value())
                    continue;
                for (const pugi::xml_node s : set.children("FontSubst"))
                    substitutions.push_back(
                        {s.attribute("FontName").value(), s.attribute("FontSubst").value()});
            }
        }
    }
    // This is the only step under the lock, so the file read never blocks readers.
    std::lock_guard g(lock_);
    shortName_ = shortName;
    substitutions_ = std::move(substitutions);
    fonts_ = std::move(fonts);
}

std::string TFontSubstitutingHolder::GetFontName(const std::string& logicalName) const {
    std::lock_guard g(lock_);
    for (const auto& s : substitutions_)
        if (s.fontName == logicalName)
            return s.substitute;
    // This fallback is also what callers get before Load has run at all.
    return "System";
}

std::string TFontSubstitutingHolder::ShortName() const {
    std::lock_guard g(lock_);
    return shortName_;
}

TFontSubstitutingHolder& FontSubstitutingHolder() {
    static TFontSubstitutingHolder holder;
    return holder;
}

void LoadFontSubstitutions(const std::string& shortName) {
    FontSubstitutingHolder().Load(shortName);
}

} // namespace korvane
