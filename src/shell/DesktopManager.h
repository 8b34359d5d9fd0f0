#pragma once
#include "core/ZipArchive.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace korvane {

// Components that keep a part of their own in every desktop file (toolbar layouts, the navigator).
class IDesktopListener {
public:
    virtual ~IDesktopListener() = default;
    virtual void LoadDesktopPart(int desktopIndex, pugi::xml_document& doc) = 0;
    virtual void SaveDesktopPart(int desktopIndex, pugi::xml_document& doc) = 0;
    virtual void DesktopLoaded() = 0;
};

enum class TDesktopImportMode { SkipExisting = 0, NewName = 1, Overwrite = 2 };

// The named desktops: desktop files in the "Desktops" folder of the program folder, the
// current one, and the index "Desktops.xml". Loads and saves desktops through the window
// manager, falls back to the default desktop of the language folder, imports desktop files
// and ZIP members. One global instance (CreateDesktopManager); main thread only.
class TDesktopManager {
public:
    // Empty until Scan.
    TDesktopManager() = default;
    int Count() const { return static_cast<int>(names_.size()); }
    const std::string& GetName(int index) const { return names_.at(index); }
    bool Find(const std::string& name, int& index) const;
    bool Exists(const std::string& name) const;
    int CurrentIndex() const;
    const std::string& Current() const { return current_; }
    bool AddName(const std::string& name);

    // The desktop files and the index; an index that cannot be read is set aside (logged, the
    // user told) and the files alone make the list.
    void Scan();
    bool SaveIndex();
    bool SaveAs(const std::string& name);
    bool SaveCurrent();
    bool LoadByIndex(int index);
    void LoadDefault();
    void LoadCurrentOrDefault();
    bool Delete(int index);
    void ImportFiles(const std::vector<std::string>& files, int& count);
    void ImportFromZip(IZipMemberReader& reader, std::vector<std::string> members, TDesktopImportMode mode);
    std::string UniqueName(const std::string& name) const;

    void AddListener(IDesktopListener* listener);
    void RemoveListener(IDesktopListener* listener);
    void LoadPartsFromDocument(pugi::xml_document& doc);
    void SavePartsToDocument(pugi::xml_document& doc);

    // Paths ("/" separated).
    static std::string DesktopsFolder();
    static std::string DesktopFile(const std::string& name);
    static std::string NameOfFile(const std::string& path);
    static std::string DefaultDesktopFile();
    static std::string IndexFile();

    // Layers: a default desktop whose first chart has this many takes part in the migration.
    static constexpr int MigrationLayerCount = 28;
    // The first chart window's "layers" of a desktop document, or null.
    static pugi::xml_node FirstChartLayers(const pugi::xml_document& doc);
    // Gives the chart panes of a desktop document these layers, each visible with "Clarity"
    // 255; the text is left as it is when it does not parse.
    static void MigrateLayers(std::string& data, const pugi::xml_node& defaultLayers);

private:
    void DesktopLoadedToListeners();

    std::vector<std::string> names_;
    std::string current_;
    std::vector<IDesktopListener*> listeners_;
};

// A name the desktop dialog accepts: not empty after trimming, no control character, no
// double quote and none of * / : ; < > ? \ |.
bool IsValidDesktopName(const std::string& name);

// The one manager: created once with its scan (a failing scan keeps what was read) and hooked
// into the window manager's desktop load and save; freed at shut-down after writing its index.
TDesktopManager& CreateDesktopManager();
TDesktopManager* DesktopManagerOrNull();
TDesktopManager& DesktopManager();
void FreeDesktopManager(bool saveIndex);

} // namespace korvane
