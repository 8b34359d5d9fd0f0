#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// One selectable language.
struct TDictionaryItem {
    int32_t localeId = 0;
    std::string languageName;
    std::string shortName; // e.g. "ENU": names the language's dictionary and data folders
    int codePage = 0;      // the locale's ANSI code page
    std::string country;
    std::string language;
};

// The selectable languages: those of the locales file that have a dictionary folder and an
// installed locale with a supported code page. One global instance (Dictionarys()), main
// thread only. Selecting a language loads its fonts and terms and fires the language-changed
// event, which the navigator uses to re-localise everything.
class TDictionarys {
public:
    using LanguageChangedEvent = std::function<void(TDictionarys& sender)>;

    // Adds the languages of the locales file (relative to the program folder); true when at
    // least one was added. A missing or unreadable file is shown with ShowMessageBox.
    bool LoadLocales(const std::string& fileName);
    // Makes a listed item current; nothing when it (or its short name) already is.
    void SelectLanguage(const TDictionaryItem* item);

    bool Contains(const std::string& shortName) const;
    int Count() const { return static_cast<int>(items_.size()); }
    const TDictionaryItem& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
    // Forgets every language and the selected one (LanguageDataDir is empty again).
    void Clear();

    // nullptr until a language is selected.
    const TDictionaryItem* Current() const { return current_; }
    // The locale id the program runs with since the last selection (0 before).
    int32_t ThreadLocale() const { return threadLocale_; }

    void SetOnLanguageChanged(LanguageChangedEvent handler) { onLanguageChanged_ = std::move(handler); }

private:
    std::vector<std::unique_ptr<TDictionaryItem>> items_;
    const TDictionaryItem* current_ = nullptr;
    int32_t threadLocale_ = 0;
    LanguageChangedEvent onLanguageChanged_;
};

TDictionarys& Dictionarys();

// The current language's data folder relative to the program folder: SettingDir + "/" +
// short name + "/"; empty before a language is selected.
std::string LanguageDataDir();

} // namespace korvane
