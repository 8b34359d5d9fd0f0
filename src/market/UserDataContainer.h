#pragma once
#include <pugixml.hpp>

#include <string>

namespace korvane {

// The per-user data file: one XML document per user (root "UserData") in which the price
// alerts and indicator orders are kept between runs; their owners add, replace and read their
// own children of the root, the store treats the content as opaque. One global instance; main
// thread. Failures show a message box and never stop the program.
class TUserDataContainer {
public:
    // The current user's file: UsersFolder + market maker id + "/" + login + ".xml", or
    // UsersFolder + "offline.xml" without a current user (outside names made safe for paths).
    static std::string CurrentPath();

    // Reads the current user's file; a missing file, or an unreadable one (moved aside), gives
    // a fresh document. Afterwards Root() is always set.
    void Load();
    // Writes the document (atomically) to the path of the last Load; false on failure, the
    // document staying in memory.
    bool Save();

    pugi::xml_node Root() const { return root_; }
    const std::string& Path() const { return path_; }

private:
    pugi::xml_document document_;
    std::string path_;
    pugi::xml_node root_;
};

TUserDataContainer& UserDataContainer();

} // namespace korvane
