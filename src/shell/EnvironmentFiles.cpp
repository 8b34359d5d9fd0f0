/*
 * Describes each environment group by its archive prefix, local folder, file mask and texts, and
 * converts between archive member names that use "\" and local paths under the program folder. The
 * export runs on a worker thread. It gathers the files of each selected group, zips them, turns
 * the zip's progress fraction into group steps, and copies the progress under a lock for other
 * threads. The settings import checks that a member's local path stays in the Settings folder and
 * passes no link before writing it. It also carries the local default desktop's layers into the
 * default desktops it brings in.
 */
#include "shell/EnvironmentFiles.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "core/Paths.h"
#include "core/XMLFile.h"
#include "core/ZipArchive.h"
#include "platform/FileStamp.h"
#include "platform/TextCase.h"
#include "shell/DesktopManager.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace korvane {

namespace {

// Entries follow EnvironmentGroup order, so a group's index is also its selection bit; only
// Settings searches sub-folders.
const TEnvironmentGroupInfo Groups[EnvironmentGroupCount] = {
    {"Settings", "Settings", "*.xml", true, 40300, "Settings", 40318, "Exporting settings...", 40341,
     "Importing settings..."},
    {"StdIndicators", "stdIndicators", "*.zeded", false, 40301, "Standard indicators", 40319,
     "Exporting standard indicators...", 40343, "Importing standard indicators..."},
    {"StdTradingSystems", "stdTradingSystem", "*.radid", false, 40302, "Standard trading systems", 40320,
     "Exporting standard trading systems...", 40345, "Importing standard trading systems..."},
    {"Indicators", "IndicatorScripts", "*.zeded", false, 40303, "Indicators", 40321,
     "Exporting indicators...", 40342, "Importing indicators..."},
    {"TradingSystems", "TradingSystem", "*.radid", false, 40304, "Trading systems", 40322,
     "Exporting trading systems...", 40344, "Importing trading systems..."},
    {"Desktops", "Desktops", "*.dsk", false, 40305, "Desktop templates", 40323,
     "Exporting desktop templates...", 40340, "Importing desktops..."},
};

// The default desktops whose layers follow the local default desktop's.
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    // The size test comes first, so substr never gets a start past the end, and a tail longer than
    // the text gives false.
    return text.size() >= tail.size() && SameText(text.substr(text.size() - tail.size()), tail);
}

// Program folder without its trailing "/".
fs::path ProgramRoot() {
    // The path keeps the trailing separator as an empty file name, so parent_path only drops that:
    // "/opt/k/" gives "/opt/k".
    return fs::path(ProgramFolder()).lexically_normal().parent_path();
}

// True when no part of the path below the root is a symbolic link.
bool NoLinkBelow(const fs::path& root, const fs::path& path) {
    // symlink_status does not follow links, and every prefix from the root down to the path itself
    // is checked. A part that does not exist yet is no link, so a new file can pass.
    fs::path at = root;
    std::error_code ec;
    for (const fs::path& part : path.lexically_relative(root)) {
        at /= part;
        if (fs::is_symlink(fs::symlink_status(at, ec)))
            return false;
    }
    return true;
}

} // namespace

const TEnvironmentGroupInfo& EnvironmentGroupInfo(int group) {
    return Groups[group];
}

// Only the low EnvironmentGroupCount bits count: 0b100101 gives 3.
int CountSelectedGroups(unsigned selection) {
    int count = 0;
    for (int g = 0; g < EnvironmentGroupCount; ++g)
        count += (selection >> g) & 1u;
    return count;
}

// A plain, case-sensitive prefix match on the group name that keeps archive order.
std::vector<std::string> ListGroupEntries(int group, const std::vector<std::string>& members) {
    const std::string name = Groups[group].Name;
    std::vector<std::string> entries;
    for (const std::string& member : members)
        if (member.compare(0, name.size(), name) == 0)
            entries.push_back(member);
    return entries;
}

// Undoes EntryFolderFor: "Desktops\\Desktops\\My.dsk" gives "Desktops/My.dsk" under the program
// folder. std::min keeps a member equal to the bare group name from overrunning, and a member
// without the prefix is kept whole.
std::string EntryToLocalPath(int group, const std::string& member) {
    const std::string name = Groups[group].Name;
    std::string rest = member;
    if (member.compare(0, name.size(), name) == 0)
        rest = member.substr(std::min(member.size(), name.size() + 1));
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return ProgramFolder() + rest;
}

std::string EntryFolderFor(int group, const std::string& localPath) {
    const std::string root = ProgramFolder();
    // Accepts only paths strictly under the program folder. For example, the program folder plus
    // "Settings/a/b.xml" gives "Settings\\Settings\\a\\".
    if (localPath.size() <= root.size() || localPath.compare(0, root.size(), root) != 0)
        return "";
    std::string folder = fs::path(localPath.substr(root.size())).parent_path().generic_string();
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return std::string(Groups[group].Name) + "\\" + (folder.empty() ? "" : folder + "\\");
}

std::vector<std::string> FindFilesInFolder(const std::string& folder, const std::string& mask,
                                           bool recursive) {
    std::vector<std::string> subFolders, files;
    std::error_code ec;
    // An unreadable folder gives no entries instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || entry.is_symlink(ec))
            continue; // hidden files and links are not part of an environment
        if (entry.is_directory(ec))
            subFolders.push_back(entry.path().string());
        else if (entry.is_regular_file(ec) && MatchFileMask(name, mask))
            files.push_back(entry.path().string());
    }
    // Sorting makes the archive order fixed; files of sub-folders come depth-first, before the
    // folder's own files.
    std::sort(subFolders.begin(), subFolders.end());
    std::sort(files.begin(), files.end());
    std::vector<std::string> found;
    if (recursive)
        for (const std::string& sub : subFolders) {
            std::vector<std::string> inner = FindFilesInFolder(sub, mask, true);
            found.insert(found.end(), inner.begin(), inner.end());
        }
    found.insert(found.end(), files.begin(), files.end());
    return found;
}

// ---- export ----

TEnvironmentExport::TEnvironmentExport(std::string target, unsigned selection, std::function<void()> changed,
                                       std::function<void()> finished)
    : target_(std::move(target)), selection_(selection), changed_(std::move(changed)),
      finished_(std::move(finished)) {}

// Joining here keeps the worker from outliving the members it uses through this.
TEnvironmentExport::~TEnvironmentExport() {
    Stop();
}

void TEnvironmentExport::Start() {
    // Call once: assigning over a thread_ that is still joinable ends the program.
    thread_ = std::thread([this] { Run(); });
}

// A thread cannot join itself, so the worker's callbacks must use RequestStop instead.
void TEnvironmentExport::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

TProgressRec TEnvironmentExport::Progress() const {
    std::lock_guard g(lock_);
    return shared_;
}

// The lock is released before changed_ runs, so the callback can call Progress on the same
// non-recursive mutex.
void TEnvironmentExport::Publish(const TProgressRec& progress) {
    {
        std::lock_guard g(lock_);
        shared_ = progress;
    }
    if (changed_)
        changed_();
}

void TEnvironmentExport::Run() {
    TProgressRec progress;
    std::error_code ec;
    try {
        // Removes any old target first; a missing file only sets ec.
        fs::remove(target_, ec);
        std::vector<TZipFileEntry> files;
        std::vector<int> groupOf;
        for (int g = 0; g < EnvironmentGroupCount && !stop_; ++g) {
            if (!((selection_ >> g) & 1u))
                continue;
            const TEnvironmentGroupInfo& info = Groups[g];
            for (const std::string& path :
                 FindFilesInFolder(ProgramFolder() + info.Folder, info.Mask, info.SubFolders)) {
                files.push_back({EntryFolderFor(g, path) + fs::path(path).filename().string(), path});
                groupOf.push_back(g);
            }
        }
        // Maximum counts the selected groups, and Position moves on each time the zip reaches a
        // file of a new group. A selected group with no files never gets a step, and the end sets
        // Position to Maximum.
        progress.Maximum = CountSelectedGroups(selection_);
        Publish(progress);
        int lastGroup = -1;
        // Turns a file index into a group step. For example, with three Settings files and one
        // Desktops file, a fraction of 0.5 gives index 2 (Settings), and 0.8 gives index 3
        // (Desktops), which raises Position to 1.
        const auto stepTo = [&](size_t file) {
            const int group = groupOf[file];
            if (group == lastGroup)
                return;
            progress.Text = TranslateById(Groups[group].ExportTerm, Groups[group].ExportText);
            if (lastGroup >= 0)
                ++progress.Position;
            lastGroup = group;
            Publish(progress);
        };
        if (!stop_)
            ZipFiles(
                target_, files, 0,
                [&](double done) {
                    // min clamps a fraction of 1.0, which would give files.size(), onto the last
                    // file.
                    if (!files.empty())
                        stepTo(std::min(files.size() - 1, size_t(done * double(files.size()))));
                },
                [this] { return stop_.load(); });
        progress.Position = progress.Maximum;
        Publish(progress);
    } catch (const std::exception& e) {
        // An error after a stop is not recorded, since the target is removed anyway; error_ is
        // written on the worker and is read only after the thread ended.
        if (!stop_) {
            error_ = e.what();
            LogFailure("Exporting the environment to " + target_, e);
        }
    }
    // A stopped export removes its partial file and does not call finished_.
    if (stop_) {
        fs::remove(target_, ec);
        return;
    }
    if (finished_)
        finished_();
}

// ---- settings import ----

bool ImportSettingsMember(IZipMemberReader& archive, const std::string& member, pugi::xml_document& layers) {
    const int group = int(EnvironmentGroup::Settings);
    const fs::path root = ProgramRoot();
    const fs::path settings = root / Groups[group].Folder;
    // Normalising collapses ".." parts. For example, "Settings\\..\\x.xml" lands in the program
    // folder's parent, its path relative to the Settings folder starts with "..", and it is
    // skipped.
    const fs::path local = fs::path(EntryToLocalPath(group, member)).lexically_normal();
    const fs::path inside = local.lexically_relative(settings);
    if (inside.empty() || *inside.begin() == ".." || *inside.begin() == "." ||
        !EndsWithNoCase(local.filename().string(), ".xml") || !NoLinkBelow(root, local)) {
        LogLevelMessage("Environment member skipped, it would not land in the settings folder: " + member,
                        LogName::InternalError, LogLevel::Error);
        return false;
    }
    // Reads the local default desktop before its member overwrites it, only while layers is still
    // empty; the 28-layer check leaves layers empty otherwise.
    if (!layers.document_element() && EndsWithNoCase(member, "\\defaultKO.xml")) {
        pugi::xml_document current;
        std::string error;
        if (!LoadXMLFile(local.string(), current, &error))
            throw std::runtime_error("Cannot read " + local.string() + ": " + error);
        const pugi::xml_node found = TDesktopManager::FirstChartLayers(current);
        if (std::distance(found.children().begin(), found.children().end()) ==
            TDesktopManager::MigrationLayerCount)
            layers.append_copy(found);
    }
    std::string data;
    if (!archive.ExtractMember(member, data))
        throw std::runtime_error("Cannot read the member " + member);
    // Members written before the layers are taken are not migrated, so the result depends on the
    // order in which the caller passes members.
    if (layers.document_element() &&
        (EndsWithNoCase(member, "\\JustChart.xml") || EndsWithNoCase(member, "\\defaultKO.xml") ||
         EndsWithNoCase(member, "\\defaultKOarrange.xml")))
        TDesktopManager::MigrateLayers(data, layers.document_element());
    // An atomic write keeps the old file whole if writing fails.
    if (!WriteFileAtomic(local.string(), data))
        throw std::runtime_error("Cannot write " + local.string());
    return true;
}

} // namespace korvane
