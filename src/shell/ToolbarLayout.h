#pragma once
#include "shell/DesktopManager.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace korvane {

// Toolbar layouts: which items a customisable toolbar shows and in which order, with its "Lite"
// and "Professional" presets. Only the current items are stored (in every desktop file and, for
// the environment export, "Toolbars.xml"); the owners fill the presets and wrappers in every run.
// Main thread only.

class TToolbarWrapper;

// One captured toolbar item.
struct TToolbarItemWrapper {
    TToolbarWrapper* Owner = nullptr;
    std::string Name;
    int ImageIndex = -1;
    std::string Caption; // the name when the item has none
};

class TToolbarWrapper {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const TToolbarItemWrapper& Items(int index) const { return *items_.at(index); }
    const TToolbarItemWrapper* FindByName(const std::string& name) const;
    void Add(const std::string& name, int imageIndex, const std::string& caption);
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TToolbarItemWrapper>> items_;
};

// "-" in an item list stands for a separator.
inline constexpr const char* SeparatorItem = "-";

class TToolbarLayout {
public:
    explicit TToolbarLayout(std::string name) : Name(std::move(name)) {}
    std::string Name;
    TToolbarWrapper Wrappers;
    std::vector<std::string> ProfessionalItems;
    std::vector<std::string> LiteItems;
    std::vector<std::string> CurrentItems;

    void ReadXML(const pugi::xml_node& toolbar);
    void WriteItems(pugi::xml_node toolbar) const;
};

// The layouts of every customisable toolbar by toolbar name (names compare exactly). Also a
// desktop listener: the layouts live in every desktop file under the root's "Toolbars" child.
class TToolbarLayoutManager : public IDesktopListener {
public:
    // Adds the layout unless one of that name exists; answers the layout kept under that name.
    TToolbarLayout& AddLayout(std::unique_ptr<TToolbarLayout> layout);
    TToolbarLayout* FindLayout(const std::string& name) const;
    int Count() const { return static_cast<int>(layouts_.size()); }
    void Clear() { layouts_.clear(); }

    // Replaces every layout by those of the element's "Toolbar" children; a repeated name is dropped.
    void ReadXML(const pugi::xml_node& element);
    void WriteXML(pugi::xml_node element) const;
    // "Toolbars.xml" of the language data folder; failures are logged and ignored.
    void LoadFromFile();
    void SaveToFile() const;
    static std::string FileName();

    void LoadDesktopPart(int desktopIndex, pugi::xml_document& doc) override;
    void SaveDesktopPart(int desktopIndex, pugi::xml_document& doc) override;
    void DesktopLoaded() override {}

private:
    std::vector<std::unique_ptr<TToolbarLayout>> layouts_;
};

// Creates the one manager and registers it with the desktop manager (when there is one).
void CreateToolbarLayoutManager();
// The manager; it must exist.
TToolbarLayoutManager& GetToolbarLayoutManager();
// The manager, or null before start-up made it.
TToolbarLayoutManager* FindToolbarLayoutManager();
void FreeToolbarLayoutManager();

} // namespace korvane
