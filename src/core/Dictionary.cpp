/*
 * Keeps the global list of translated terms, with three hash indexes holding positions in that
 * list, and answers lookups by name, name ignoring case, or id. Apart from Clear, AddTerm alone
 * changes the terms and indexes, and it does so under the exclusive lock while lookups take the
 * shared lock, so a reader on any thread sees a term either before or after a change. LoadLanguage
 * reads the file list from the ini file, clears the dictionary and passes each listed XML file to
 * LoadFile, which feeds every row to AddTerm. CreateDictionaries resets this dictionary and the
 * language list before any language is chosen.
 */
#include "core/Dictionary.h"

#include "core/DetailedLog.h"
#include "core/Dictionarys.h"
#include "core/MessageBox.h"
#include "core/XMLFile.h"
#include "core/XMLUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramHome.h"
#include "platform/TextCase.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace korvane {

namespace {

// An empty text counts as blank. Each byte counts as blank only if it is a space or a control
// character, and bytes above 127, such as those of UTF-8 letters, are not blank because of the
// unsigned cast.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Lets the splash and login windows repaint during a long load.
void LetEventsRun() {
    // Events are processed only on the thread that owns the application object. From any other
    // thread, or before the application exists, nothing happens.
    if (QCoreApplication::instance() && QCoreApplication::instance()->thread() == QThread::currentThread())
        QCoreApplication::processEvents();
}

TDictionary& TheDictionary() {
    static TDictionary dictionary;
    return dictionary;
}

} // namespace

std::string TDictionary::Render(const TTerm& term) const {
    // A mode of 0, or any number outside 1..3, gives the plain text.
    switch (displayMode_) {
    case 1:
        return term.name;
    case 2:
        return std::to_string(term.id);
    case 3:
        return std::to_string(term.id) + ":" + term.text;
    default:
        return term.text;
    }
}

std::string TDictionary::GetText(const std::string& name, const std::string& def) const {
    std::shared_lock g(lock_);
    const auto it = firstByName_.find(name);
    return it == firstByName_.end() ? def : Render(terms_[it->second]);
}

std::string TDictionary::GetTextIgnoreCase(const std::string& name, const std::string& def) const {
    std::shared_lock g(lock_);
    const auto it = firstByNameIgnoringCase_.find(std::string_view(name));
    return it == firstByNameIgnoringCase_.end() ? def : Render(terms_[it->second]);
}

// Ids are unique in the list: AddTerm replaces the term of an id already present.
std::string TDictionary::TextById(int32_t id, const std::string& def) const {
    std::shared_lock g(lock_);
    const auto it = lastById_.find(id);
    return it == lastById_.end() ? def : Render(terms_[it->second]);
}

// The term at pos now has its name: it is the first of that name unless an earlier one is.
template <class Map> void TDictionary::IndexName(Map& index, size_t pos) {
    // Example: the index holds "Ok" at 5. Indexing position 2 named "Ok" fails to insert, and
    // because 2 < 5 the entry becomes 2; indexing position 7 leaves it at 5.
    auto [it, added] = index.try_emplace(terms_[pos].name, pos);
    if (!added && pos < it->second)
        it->second = pos;
}

// The term at pos no longer has the name: the next term of that name becomes the first.
template <class Map, class Same>
void TDictionary::UnindexName(Map& index, const std::string& name, size_t pos, Same same) {
    const auto it = index.find(name);
    if (it == index.end() || it->second != pos)
        return;
    // Only later terms are searched, because the entry held the first position of the name, so no
    // earlier term can have it. Example: "Ok" is at 2 and 6 and term 2 is renamed, so the entry
    // moves to 6; with no later term, it is erased.
    for (size_t next = pos + 1; next < terms_.size(); ++next)
        if (same(terms_[next].name, name)) {
            it->second = next;
            return;
        }
    index.erase(it);
}

void TDictionary::AddTerm(int32_t id, const std::string& name, const std::string& text) {
    if (IsBlank(text))
        return;
    std::unique_lock g(lock_);
    // A replaced term keeps its position, so the positions held by every index stay valid and only
    // the name indexes need updating.
    if (auto it = lastById_.find(id); it != lastById_.end()) {
        const size_t pos = it->second;
        // The old name is taken before the assignment overwrites it, because unindexing needs it.
        const std::string oldName = std::move(terms_[pos].name);
        terms_[pos] = {id, name, text};
        // Renaming "ok" to "OK" updates the exact index but leaves the case-ignoring one as it is.
        // Unindexing first moves the entry away from pos, and indexing then enters pos under the
        // new name.
        if (oldName != name) {
            UnindexName(firstByName_, oldName, pos, std::equal_to<std::string_view>());
            IndexName(firstByName_, pos);
        }
        if (!SameText(oldName, name)) {
            UnindexName(firstByNameIgnoringCase_, oldName, pos, TextCaseEqual());
            IndexName(firstByNameIgnoringCase_, pos);
        }
        return;
    }
    // A new term goes at the end, so an earlier term of the same name stays the first of that
    // name.
    lastById_[id] = terms_.size();
    terms_.push_back({id, name, text});
    IndexName(firstByName_, terms_.size() - 1);
    IndexName(firstByNameIgnoringCase_, terms_.size() - 1);
}

void TDictionary::LoadFile(const std::string& path) {
    pugi::xml_document doc;
    if (!LoadXMLFile(path, doc)) {
        ShowMessageBox("Critical error in Dictionary.Load " + path, "Error", TMsgDlgType::mtWarning);
        return;
    }
    const pugi::xml_node root = doc.document_element();
    // Any other root element or version is skipped without a message.
    if (std::string(root.name()) != "DATAPACKET" || std::string(root.attribute("Version").value()) != "2.0")
        return;
    int rows = 0;
    try {
        for (pugi::xml_node data = root.child("ROWDATA"); data; data = data.next_sibling("ROWDATA")) {
            for (pugi::xml_node row = data.child("ROW"); row; row = row.next_sibling("ROW")) {
                // Rows without an id all get -1, so each such row replaces the previous one, and
                // only the last survives.
                const int32_t id = row.attribute("id") ? ReadIntAttr(row, "id") : -1;
                AddTerm(id, row.attribute("Name").value(), row.attribute("Text").value());
                if (++rows % 256 == 0)
                    LetEventsRun();
            }
        }
    } catch (const std::exception& e) {
        LogFailure("TDictionary.LoadFromXML", e); // a bad row ends this file; the rows before it stay
    }
}

void TDictionary::LoadLanguage(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> lines;
    const std::string ini = ProgramHome() + "Korvane.ini";
    if (std::filesystem::exists(ini))
        lines = TIniFile(ini).ReadSectionValues("LOCALEFILES");
    // The count rises on every call, even when no file ends up loaded.
    ++loadCount_;
    Clear();

    // Listed file names: the values of file1..fileN, N being the number of lines read.
    std::vector<std::string> listed;
    // Example: the lines file1=a.xml, file3=b.xml and foo=x are three lines, so file1..file3 are
    // looked up and a.xml and b.xml are listed. With only two lines, file3 would not be looked up.
    // Keys match ignoring case.
    for (size_t n = 1; n <= lines.size(); ++n) {
        const std::string key = "file" + std::to_string(n);
        auto it =
            std::find_if(lines.begin(), lines.end(), [&](const auto& kv) { return SameText(kv.first, key); });
        if (it != lines.end())
            listed.push_back(it->second);
    }

    // Directory order as the original file system gave it: by name, ignoring case.
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder gives no names instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The extension matches in any case, and a name of just ".xml" is skipped.
        if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".xml"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    for (const auto& name : names) {
        // Listed names must match exactly, including case. Files load in sorted order, not in list
        // order, so for a shared id the term of the file sorted later replaces the earlier one.
        if (std::find(listed.begin(), listed.end(), name) == listed.end())
            continue;
        LoadFile(base + name);
        LetEventsRun();
    }
}

void TDictionary::Clear() {
    std::unique_lock g(lock_);
    terms_.clear();
    lastById_.clear();
    firstByName_.clear();
    firstByNameIgnoringCase_.clear();
}

int TDictionary::Count() const {
    std::shared_lock g(lock_);
    return static_cast<int>(terms_.size());
}

TTerm TDictionary::Terms(int index) const {
    std::shared_lock g(lock_);
    // at() throws std::out_of_range for a bad index; a negative one becomes huge after the cast.
    return terms_.at(static_cast<size_t>(index));
}

void TDictionary::SetLanguage(int codePage, const std::string& country, const std::string& language) {
    std::unique_lock g(lock_);
    codePage_ = codePage;
    country_ = country;
    language_ = language;
}

std::string TDictionary::Country() const {
    std::shared_lock g(lock_);
    return country_;
}

std::string TDictionary::Language() const {
    std::shared_lock g(lock_);
    return language_;
}

TDictionary& Dictionary() {
    return TheDictionary();
}

std::string TranslateById(int32_t id, const std::string& def) {
    return Dictionary().TextById(id, def);
}

void CreateDictionaries(const std::vector<std::string>& arguments) {
    TDictionary& d = Dictionary();
    d.Clear();
    d.SetLanguage(0, "", "");
    d.SetDisplayMode(0);
    for (const auto& arg : arguments) {
        // The character after "/D" gives 0..3, and a later switch overrides an earlier one.
        if (arg == "/D0" || arg == "/D1" || arg == "/D2" || arg == "/D3")
            d.SetDisplayMode(arg[2] - '0');
    }
    Dictionarys().Clear();
    // The handler is dropped, so selecting a language fires nothing until a new one is set.
    Dictionarys().SetOnLanguageChanged(nullptr);
}

void CreateDictionaries() {
    std::vector<std::string> args;
    // Without an application object there are no arguments, and the display mode stays 0.
    if (QCoreApplication::instance())
        for (const QString& a : QCoreApplication::arguments())
            args.push_back(a.toStdString());
    CreateDictionaries(args);
}

} // namespace korvane
