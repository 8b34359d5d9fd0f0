#pragma once
#include "platform/TextCase.h"

#include <atomic>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvane {

// One translated text: number, name and text.
struct TTerm {
    int32_t id = -1;
    std::string name;
    std::string text; // UTF-8
};

// The term dictionary of the current language: every window passes a term name (or number)
// and its English default and gets the text to show. One global instance (Dictionary()).
// Loaded and changed on the main thread; lookups from any thread, through hash indexes kept
// beside the list of terms. Load failures are shown with ShowMessageBox and keep what was loaded.
class TDictionary {
public:
    // What a lookup of an existing term gives: 0 text, 1 name, 2 id, 3 id + ":" + text.
    int DisplayMode() const { return displayMode_; }
    void SetDisplayMode(int mode) { displayMode_ = mode; }

    // The first term of exactly that name; the default when there is none.
    std::string GetText(const std::string& name, const std::string& def) const;
    std::string GetTextIgnoreCase(const std::string& name, const std::string& def) const;
    std::string TextById(int32_t id, const std::string& def) const;

    // A blank text is ignored; an id already present has its (last) term replaced.
    void AddTerm(int32_t id, const std::string& name, const std::string& text);
    // Adds the rows of one dictionary file ("DATAPACKET" version "2.0").
    void LoadFile(const std::string& path);
    // Clears the terms and loads the files of the folder that [LOCALEFILES] lists.
    void LoadLanguage(const std::string& folder);

    void Clear();
    int Count() const;
    TTerm Terms(int index) const;

    // The current language's code page, country and language texts.
    void SetLanguage(int codePage, const std::string& country, const std::string& language);
    int CodePage() const { return codePage_; }
    std::string Country() const;
    std::string Language() const;
    int LoadCount() const { return loadCount_; }

private:
    std::string Render(const TTerm& term) const;
    template <class Map> void IndexName(Map& index, size_t pos);
    template <class Map, class Same>
    void UnindexName(Map& index, const std::string& name, size_t pos, Same same);

    mutable std::shared_mutex lock_;
    std::vector<TTerm> terms_;
    // Positions in terms_: the one term of an id, the first term of a name (exact or ignoring case).
    std::unordered_map<int32_t, size_t> lastById_;
    std::unordered_map<std::string, size_t> firstByName_;
    std::unordered_map<std::string, size_t, TextCaseHash, TextCaseEqual> firstByNameIgnoringCase_;
    std::atomic<int> displayMode_{0};
    std::atomic<int> codePage_{0};
    std::string country_;
    std::string language_;
    std::atomic<int> loadCount_{0};
};

// The global dictionary (empty until a language is selected: every lookup gives its default).
TDictionary& Dictionary();
// TextById of the global dictionary.
std::string TranslateById(int32_t id, const std::string& def);

// Resets the global dictionary and language list and applies the display switches "/D0".."/D3"
// of the command line (the last one wins). Main thread, while the main window is created.
void CreateDictionaries(const std::vector<std::string>& arguments);
// The same with the application's own command line.
void CreateDictionaries();

} // namespace korvane
