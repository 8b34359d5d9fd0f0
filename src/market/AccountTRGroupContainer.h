#pragma once
#include <pugixml.hpp>

#include <string>

namespace korvane {

// The account groups store: per account id the selection mark, the "TR" value and the "Group"
// text the trader keeps on this computer, in "AccountsTr.xml" of the program folder. Read when
// created, written (atomically) only when freed at shut-down. Main thread.
class TAccountTRGroupContainer {
public:
    // Reads the file when it exists; an unreadable one is reported, moved aside and replaced
    // by an empty store.
    explicit TAccountTRGroupContainer(std::string path);
    ~TAccountTRGroupContainer(); // saves

    // Each lookup appends an entry for an id it does not know yet; the last match decides.
    bool GetChecked(const std::string& acctId);
    std::string GetGroup(const std::string& acctId); // "1" when empty
    std::string GetTR(const std::string& acctId);    // "0.0####" in the user's decimal mark
    // Writes every entry of the id; appends one (without "Checked") when there is none.
    void Save(const std::string& acctId, const std::string& tr, bool checked, const std::string& group);
    // False when the file could not be written.
    bool SaveToFile() const;

    const std::string& Path() const { return path_; }
    pugi::xml_node Root() const { return root_; }

private:
    void CreateEmpty();
    pugi::xml_node FindLast(const std::string& acctId) const;
    pugi::xml_node Append(const std::string& acctId);

    pugi::xml_document document_;
    pugi::xml_node root_;
    std::string path_;
};

// The global store; null before CreateAccountTRGroupContainer and after it is freed.
TAccountTRGroupContainer* AccountTRGroupContainer();
void CreateAccountTRGroupContainer(); // ProgramFolder() + "AccountsTr.xml"
void FreeAccountTRGroupContainer();   // writes the file

} // namespace korvane
