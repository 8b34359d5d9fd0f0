/*
 * Keeps the list of named desktops in memory and matches it against the .dsk files of the desktops
 * folder and the Desktops.xml index. Scan builds names_ from the index order first and then from
 * any files the index lacks, and restores current_ from the position the index stored. SaveIndex
 * writes names_ and that position back. Deleting and importing change files and names together and
 * then save the index. Names are compared through SameText throughout, and each listener broadcast
 * loops over a copy of listeners_.
 */
#include "shell/DesktopManager.h"

#include "core/DetailedLog.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/Paths.h"
#include "core/TextUtils.h"
#include "core/XMLFile.h"
#include "core/XMLUtils.h"
#include "platform/FileStamp.h"
#include "platform/PercentEscape.h"
#include "platform/TextCase.h"
#include "shell/DesktopFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace korvane {

namespace {

constexpr const char* IndexRoot = "Desktops";

} // namespace

// Only the first window whose WindowType matches ChartWindowType is looked at; a later chart
// window is not tried. Each child() step on a missing node yields a null node, so any gap in the
// FrameList/Frames/Frame0/first child/UserObjects/layers path gives an empty result instead of an
// error.
pugi::xml_node TDesktopManager::FirstChartLayers(const pugi::xml_document& doc) {
    for (pugi::xml_node window : doc.document_element().child("WindowsList").children("Window")) {
        if (!SameText(window.attribute("WindowType").value(), ChartWindowType))
            continue;
        return window.child("FrameList")
            .child("Frames")
            .child("Frame0")
            .first_child()
            .child("UserObjects")
            .child("layers");
    }
    // An empty node has no children, so a count check against MigrationLayerCount fails for it.
    return {};
}

// Catches empty and blank names alike: for "" and for " \t" no other character is found and the
// result is npos.
bool IsValidDesktopName(const std::string& name) {
    if (name.find_first_not_of(" \t\r\n") == std::string::npos)
        return false;
    // The c < 32 test comes first, so a zero byte never reaches strchr, which would match the
    // string's terminator. Because c is unsigned char, bytes above 127 pass.
    for (unsigned char c : name)
        if (c < 32 || c == 127 || std::strchr("\"*/:;<>?\\|", c))
            return false;
    return true;
}

// A linear search where the first SameText match wins; on a miss index is set to -1, so callers
// can use it without checking the result.
bool TDesktopManager::Find(const std::string& name, int& index) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(names_[i], name)) {
            index = i;
            return true;
        }
    index = -1;
    return false;
}

bool TDesktopManager::Exists(const std::string& name) const {
    int index;
    return Find(name, index);
}

// Gives -1 when there is no current desktop or when current_ names a desktop that is not in
// names_.
int TDesktopManager::CurrentIndex() const {
    int index = -1;
    if (!current_.empty())
        Find(current_, index);
    return index;
}

// Refuses empty names and names already present under SameText, which keeps names_ free of
// duplicates; true only when the name was appended.
bool TDesktopManager::AddName(const std::string& name) {
    if (name.empty() || Exists(name))
        return false;
    names_.push_back(name);
    return true;
}

std::string TDesktopManager::DesktopsFolder() {
    return ProgramFolder() + "Desktops";
}

// Scan reads file names back through PercentUnescape, so a desktop keeps its name only while that
// undoes SafePathComponent.
std::string TDesktopManager::DesktopFile(const std::string& name) {
    return DesktopsFolder() + "/" + SafePathComponent(name) + ".dsk";
}

// Drops the folder and the last extension: "x\\My.old.dsk" gives "My.old", a name without a dot
// comes back whole, and ".dsk" gives "".
std::string TDesktopManager::NameOfFile(const std::string& path) {
    std::string name =
        path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Lies in the language data folder and does not end in .dsk, so Scan never lists it as a named
// desktop.
std::string TDesktopManager::DefaultDesktopFile() {
    return ProgramFolder() + LanguageDataDir() + "defaultKO.xml";
}
std::string TDesktopManager::IndexFile() {
    return DesktopsFolder() + "/Desktops.xml";
}

// Starts from empty lists, so calling it again rebuilds everything from disk.
void TDesktopManager::Scan() {
    names_.clear();
    current_.clear();
    std::vector<std::string> found;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing; found simply
    // stays empty.
    if (fs::is_directory(DesktopsFolder(), ec)) {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(DesktopsFolder(), ec))
            if (entry.is_regular_file() && MatchFileMask(entry.path().filename().string(), "*.dsk"))
                files.push_back(entry.path().filename().string());
        // Sorting fixes the order in which files missing from the index are appended.
        std::sort(files.begin(), files.end());
        // A file name is the desktop name made safe (DesktopFile); read it back.
        for (const std::string& f : files)
            found.push_back(PercentUnescape(NameOfFile(f)));
    }
    std::vector<std::string> indexed;
    int indexedCurrent = -1;
    pugi::xml_document doc;
    if (fs::exists(IndexFile())) {
        std::string error;
        if (LoadXMLFile(IndexFile(), doc, &error) &&
            std::strcmp(doc.document_element().name(), IndexRoot) == 0) {
            const pugi::xml_node root = doc.document_element();
            // The stored value is a position in the index's own list, and -1 when the attribute is
            // absent.
            indexedCurrent = ReadIntAttrDef(root, "CurrentDesktopIndex", -1);
            for (pugi::xml_node d : root.children("Desktop"))
                indexed.push_back(d.attribute("DesktopName").value());
        } else {
            // Kept for the trader, as the other damaged user files are; the exit writes a new
            // index of the desktop files found below, which stay as they are.
            MoveUnreadableFileAside(IndexFile(),
                                    error.empty() ? std::string("its root is not ") + IndexRoot : error);
            ShowMessageBox("Critical error in Load " + IndexFile(), "Error", TMsgDlgType::mtWarning);
        }
    }
    auto isFound = [&](const std::string& name) {
        return std::any_of(found.begin(), found.end(),
                           [&](const std::string& f) { return SameText(f, name); });
    };
    // Indexed names are kept only when their file exists, in index order; found files not yet
    // listed follow, and AddName drops the duplicates.
    for (const std::string& name : indexed)
        if (isFound(name))
            AddName(name);
    for (const std::string& name : found)
        AddName(name);
    // The position is checked against both lists because it indexes indexed, not names_. For
    // example, with indexed [A, B], both files present and a stored 1, current_ becomes "B".
    if (indexedCurrent >= 0 && indexedCurrent < Count() && indexedCurrent < static_cast<int>(indexed.size()))
        current_ = indexed[indexedCurrent];
    // Makes the folder exist for later saves and imports; any error is ignored.
    fs::create_directories(DesktopsFolder(), ec);
}

// The stored CurrentIndex is a position in names_, which is what Scan reads back on the next
// start.
bool TDesktopManager::SaveIndex() {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    pugi::xml_node root = doc.append_child(IndexRoot);
    WriteIntAttr(root, "CurrentDesktopIndex", CurrentIndex());
    for (const std::string& name : names_) {
        pugi::xml_node d = root.append_child("Desktop");
        WriteAttr(d, "DesktopName", name);
    }
    return SaveXMLFile(doc, IndexFile());
}

bool TDesktopManager::Delete(int index) {
    // The current desktop cannot be deleted, so current_ stays valid after the erase and
    // CurrentIndex just recomputes its shifted position.
    if (index < 0 || index >= Count() || index == CurrentIndex())
        return false;
    const std::string file = DesktopFile(names_[index]);
    // A failed move to the recycle bin is only logged; the name is still dropped and the call
    // still returns true.
    if (fs::exists(file) && !DeleteToRecycleBin(file))
        LogLevelMessage("Desktop file not moved to the trash: " + file, LogName::InternalError,
                        LogLevel::Error);
    names_.erase(names_.begin() + index);
    SaveIndex();
    return true;
}

// count counts only the desktops written. Missing, unparsable or invalid files are skipped without
// a log. A file named like an existing desktop overwrites it, and AddName leaves the list
// unchanged while count still grows.
void TDesktopManager::ImportFiles(const std::vector<std::string>& files, int& count) {
    count = 0;
    for (const std::string& file : files) {
        if (!fs::exists(file))
            continue;
        pugi::xml_document doc;
        if (!LoadXMLFile(file, doc) || !IsValidDesktopDocument(doc))
            continue;
        const std::string name = NameOfFile(file);
        std::string data;
        if (ReadWholeFile(file, data) && WriteFileAtomic(DesktopFile(name), data)) {
            AddName(name);
            ++count;
        } else {
            LogLevelMessage("Desktop not imported: " + file, LogName::InternalError, LogLevel::Error);
        }
    }
    SaveIndex();
}

std::string TDesktopManager::UniqueName(const std::string& name) const {
    return MakeUniqueName(name, names_);
}

// Layer migration runs only when the default desktop's first chart has exactly MigrationLayerCount
// layers; otherwise the members are copied as they are.
void TDesktopManager::ImportFromZip(IZipMemberReader& reader, std::vector<std::string> members,
                                    TDesktopImportMode mode) {
    pugi::xml_document defaults;
    pugi::xml_node defaultLayers;
    if (LoadXMLFile(DefaultDesktopFile(), defaults)) {
        pugi::xml_node layers = FirstChartLayers(defaults);
        if (std::distance(layers.children().begin(), layers.children().end()) == MigrationLayerCount)
            defaultLayers = layers;
    }
    // members is a local copy, so sorting it gives a fixed import order and a fixed sequence of
    // unique names without touching the caller's list.
    std::sort(members.begin(), members.end());
    for (const std::string& member : members) {
        std::string name = NameOfFile(member);
        // In Overwrite mode the existing name is kept and its file is replaced below; NewName
        // takes a free name from UniqueName.
        if (Exists(name)) {
            if (mode == TDesktopImportMode::SkipExisting)
                continue;
            if (mode == TDesktopImportMode::NewName)
                name = UniqueName(name);
        }
        std::string data;
        if (!reader.ExtractMember(member, data)) {
            LogLevelMessage("Desktop member not imported: " + member, LogName::InternalError,
                            LogLevel::Error);
            continue;
        }
        if (defaultLayers)
            MigrateLayers(data, defaultLayers);
        // Over an existing desktop too: a save cut off leaves the old file whole.
        if (!WriteFileAtomic(DesktopFile(name), data)) {
            LogLevelMessage("Desktop member not imported: " + member, LogName::InternalError,
                            LogLevel::Error);
            continue;
        }
        // For an overwritten desktop the name is already listed, so this leaves names_ unchanged.
        AddName(name);
    }
    SaveIndex();
}

void TDesktopManager::MigrateLayers(std::string& data, const pugi::xml_node& defaultLayers) {
    pugi::xml_document doc;
    if (!LoadXMLText(data, doc, nullptr, "imported desktop"))
        return;
    // Unlike FirstChartLayers, every chart window and every pane under Frames is changed, not only
    // Frame0.
    for (pugi::xml_node window : doc.document_element().child("WindowsList").children("Window")) {
        if (!SameText(window.attribute("WindowType").value(), ChartWindowType) || !window.first_child())
            continue;
        for (pugi::xml_node pane : window.child("FrameList").child("Frames").children()) {
            pugi::xml_node objects = pane.first_child().child("UserObjects");
            if (!objects)
                continue;
            // Any old layers are dropped and the new element becomes the first child of
            // UserObjects.
            objects.remove_child("layers");
            pugi::xml_node layers = objects.prepend_child("layers");
            // Only each default layer's element name and its "name" attribute are copied;
            // visibility and Clarity are set fresh instead of taken from the defaults.
            for (pugi::xml_node layer : defaultLayers.children()) {
                pugi::xml_node copy = layers.append_child(layer.name());
                copy.append_attribute("name") = layer.attribute("name").value();
                copy.append_attribute("visible") = 1;
                copy.append_attribute("Clarity") = 255;
            }
        }
    }
    // The document is written back with two-space indentation; text that did not parse returned
    // earlier unchanged.
    std::ostringstream out;
    doc.save(out, "  ");
    data = out.str();
}

// Adding the same pointer twice keeps one entry; the manager does not own listeners.
void TDesktopManager::AddListener(IDesktopListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TDesktopManager::RemoveListener(IDesktopListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TDesktopManager::LoadPartsFromDocument(pugi::xml_document& doc) {
    // Looping over a copy lets a listener add or remove listeners during its call; CurrentIndex is
    // read anew for each listener.
    for (IDesktopListener* l : std::vector<IDesktopListener*>(listeners_))
        l->LoadDesktopPart(CurrentIndex(), doc);
}

void TDesktopManager::SavePartsToDocument(pugi::xml_document& doc) {
    for (IDesktopListener* l : std::vector<IDesktopListener*>(listeners_))
        l->SaveDesktopPart(CurrentIndex(), doc);
}

void TDesktopManager::DesktopLoadedToListeners() {
    for (IDesktopListener* l : std::vector<IDesktopListener*>(listeners_))
        l->DesktopLoaded();
}

} // namespace korvane
