#pragma once
#include <pugixml.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane {

class IZipMemberReader;

// The groups of an environment file (".daruz", a ZIP archive), in file order; the number is the
// group's bit in a selection.
enum class EnvironmentGroup {
    Settings = 0,
    StdIndicators,
    StdTradingSystems,
    Indicators,
    TradingSystems,
    Desktops
};
inline constexpr int EnvironmentGroupCount = 6;

struct TEnvironmentGroupInfo {
    const char* Name;   // in the file
    const char* Folder; // under the program folder
    const char* Mask;
    bool SubFolders;
    int CheckTerm;
    const char* CheckText;
    int ExportTerm;
    const char* ExportText;
    int ImportTerm;
    const char* ImportText;
};
const TEnvironmentGroupInfo& EnvironmentGroupInfo(int group);
int CountSelectedGroups(unsigned selection);

// Member names keep "\" between folders, as the file format has it.
// The members of the group, in archive order.
std::vector<std::string> ListGroupEntries(int group, const std::vector<std::string>& members);
// The local path of a member: the group name and its "\" dropped, the rest under the program folder.
std::string EntryToLocalPath(int group, const std::string& member);
// The stored folder of a local file: group name + "\" + its folder below the program folder
// (with a trailing "\"); empty for a path outside it.
std::string EntryFolderFor(int group, const std::string& localPath);
// The plain files of the folder matching the mask (files of sub-folders first when recursive).
std::vector<std::string> FindFilesInFolder(const std::string& folder, const std::string& mask,
                                           bool recursive);

// Progress of an export or import: maximum, position and the step's text.
struct TProgressRec {
    int Maximum = 0;
    int Position = 0;
    std::string Text;
};

// Writes the selected groups of the program folder into an environment file on its own
// thread. The progress is copied under a lock and announced through `changed`; `finished` comes
// once the file is written or failed, never after a stop. Both are called on the worker thread
// (the form posts them on). Stop and the destructor wait for the thread; a stopped export leaves
// no file.
class TEnvironmentExport {
public:
    TEnvironmentExport(std::string target, unsigned selection, std::function<void()> changed,
                       std::function<void()> finished);
    ~TEnvironmentExport();
    TEnvironmentExport(const TEnvironmentExport&) = delete;
    TEnvironmentExport& operator=(const TEnvironmentExport&) = delete;

    void Start();
    // Asks the worker to stop without waiting (any thread, the worker's own callbacks too).
    void RequestStop() { stop_ = true; }
    void Stop();
    TProgressRec Progress() const;
    // Empty when it succeeded; after the thread ended.
    const std::string& Error() const { return error_; }

private:
    void Run();
    void Publish(const TProgressRec& progress);

    std::string target_;
    unsigned selection_;
    std::function<void()> changed_;
    std::function<void()> finished_;
    mutable std::mutex lock_;
    TProgressRec shared_;
    std::string error_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One member of the "Settings" group brought in over the local file, with the layer handling of
// the default desktops: `layers` takes the local default desktop's 28 layers before its
// "\defaultKO.xml" member replaces it, and the default desktops extracted while it is held get
// them. A member whose local path leaves the program folder's "Settings" folder, passes a link
// or does not end in ".xml" is skipped and logged (false). Raises when the member cannot be
// read or written.
bool ImportSettingsMember(IZipMemberReader& archive, const std::string& member, pugi::xml_document& layers);

} // namespace korvane
