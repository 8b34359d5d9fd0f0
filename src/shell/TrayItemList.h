#pragma once
#include <string>
#include <vector>

namespace korvane {

// Names of the navigator's menu items that the tray menu shows, in order ("SeparatorItem"
// stands for a separator); kept in "IconMenu.xml" in the language data folder. Main thread.
class TTrayItemList {
public:
    TTrayItemList() { Reset(); }
    void Reset(); // the built-in list
    const std::vector<std::string>& Names() const { return names_; }
    void SetNames(std::vector<std::string> names) { names_ = std::move(names); }
    // Takes the file's items when its root is "icon_menu_list" with at least one "item";
    // otherwise the list stays as it is.
    void Load(const std::string& path);
    // Writes the whole list; raises when the file cannot be written.
    void Save(const std::string& path) const;

private:
    std::vector<std::string> names_;
};

// The 31 names of the built-in list, which "Reset" of the tray menu dialog restores.
const std::vector<std::string>& TrayMenuDefaultItems();

// ProgramFolder + the language data folder + "IconMenu.xml".
std::string IconMenuFile();

} // namespace korvane
