/*
 * Keeps the selectable languages and the selected one, and stores the data folder of that
 * selection behind its own mutex so that LanguageDataDir can be read apart from the list.
 * LoadLocales matches each available installed locale against the locale entries of an XML file
 * and adds an owned item for each match. SelectLanguage points current_ at one of those items,
 * sets the data folder, loads font substitutions and the terms of the global dictionary, and then
 * calls the handler. Clear drops the items together with the selection that points into them.
 */
#include "core/Dictionarys.h"

#include "core/Dictionary.h"
#include "core/FontSubstituting.h"
#include "core/GlobalVar.h"
#include "core/InstalledLocales.h"
#include "core/MessageBox.h"
#include "core/XMLFile.h"
#include "platform/ProgramHome.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace korvane {

namespace {

std::mutex dataDirLock;
std::string& DataDir() {
    static std::string dir;
    return dir;
}

} // namespace

bool TDictionarys::LoadLocales(const std::string& fileName) {
    if (fileName.empty())
        return false;
    pugi::xml_document doc;
    if (!LoadXMLFile(ProgramHome() + fileName, doc)) {
        ShowMessageBox("Critical error in Load " + fileName, "Error", TMsgDlgType::mtWarning);
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "locales")
        return false;

    const std::string dictionaryFolder = ProgramHome() + "dictionary/";
    bool added = false;
    // Every child is checked for each locale, so when several entries match, the last one gives
    // the country and language. A match also needs the entry to have a non-empty short name and a
    // dictionary folder of that name.
    for (const TInstalledLocale* l : ListLinkCodePageToLocale().AvailableLocales(CodePages())) {
        bool matched = false;
        std::string country, language;
        for (const pugi::xml_node child : root.children()) {
            const std::string shortName = child.attribute("shortname").value();
            if (std::string(child.name()) != "locale" || !SameText(shortName, l->shortName) ||
                shortName.empty() || !std::filesystem::is_directory(dictionaryFolder + shortName))
                continue;
            matched = true;
            country = child.attribute("country").value();
            language = child.attribute("language").value();
        }
        // A short name that is already listed, compared exactly, is not added twice.
        if (!matched || Contains(l->shortName))
            continue;
        // Each item lives on the heap, so its address survives later push_back calls and current_
        // stays valid until Clear.
        auto item = std::make_unique<TDictionaryItem>();
        item->localeId = l->localeId;
        item->languageName = l->languageName;
        item->shortName = l->shortName;
        item->codePage = l->ansiCodePage;
        item->country = country;
        item->language = language;
        items_.push_back(std::move(item));
        added = true;
    }
    return added;
}

void TDictionarys::SelectLanguage(const TDictionaryItem* item) {
    if (!item || item == current_ || (current_ && current_->shortName == item->shortName))
        return;
    // An item that this list does not own, for example one left from before Clear, is ignored.
    if (std::none_of(items_.begin(), items_.end(), [&](const auto& i) { return i.get() == item; }))
        return;
    // current_ is set before the loads, so the loaders and the handler already see the new
    // selection.
    current_ = item;
    {
        std::lock_guard g(dataDirLock);
        DataDir() = SettingDir + "/" + item->shortName + "/";
    }
    LoadFontSubstitutions(item->shortName);
    Dictionary().SetLanguage(item->codePage, item->country, item->language);
    Dictionary().LoadLanguage(ProgramHome() + "dictionary/" + item->shortName);
    threadLocale_ = item->localeId;
    if (onLanguageChanged_)
        onLanguageChanged_(*this);
}

bool TDictionarys::Contains(const std::string& shortName) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const auto& i) { return i->shortName == shortName; });
}

void TDictionarys::Clear() {
    current_ = nullptr;
    items_.clear();
    std::lock_guard g(dataDirLock);
    DataDir().clear(); // no language is selected any more
}

TDictionarys& Dictionarys() {
    static TDictionarys dictionarys;
    return dictionarys;
}

std::string LanguageDataDir() {
    std::lock_guard g(dataDirLock);
    return DataDir();
}

} // namespace korvane
