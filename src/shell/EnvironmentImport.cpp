/*
 * Imports the selected groups of an environment archive one by one in group-index order. Each
 * group's archive members go to the settings importer, to a definition library or to the desktop
 * manager. The View callbacks get the number of selected groups, a translated step text and a
 * position after each finished group, and cancel points come before and after each group. Any
 * exception, a cancel included, ends the run and is kept in error_; only failures other than
 * cancels are logged. The library lists are refreshed only when the loop completes.
 */
#include "shell/EnvironmentImport.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "core/ZipArchive.h"
#include "script/SignalList.h"
#include "shell/DesktopManager.h"
#include "shell/EnvironmentFiles.h"

namespace korvane {

namespace {

// Turns a missing library or a false return into an exception, which ends Run with that message.
// folderKind is 0 for the standard folders and 1 for the user ones, as the callers pass it.
void ImportDefinitions(TSignalList* library, TZipArchiveReader& archive,
                       const std::vector<std::string>& entries, TDuplicateMode mode, int folderKind,
                       const std::string& folder) {
    if (!library)
        throw std::runtime_error("The definition library is not loaded");
    // The mode is converted by its numeric value, so Skip, Rename and Replace (0, 1, 2) must line
    // up with TImportDuplicateMode.
    if (!library->ImportFromArchive(archive, entries, TImportDuplicateMode(int(mode)), folderKind, folder))
        throw std::runtime_error("The definitions could not be imported into " + folder);
}

} // namespace

bool TEnvironmentImport::Run(const std::string& file, unsigned selection, TDuplicateMode mode) {
    // Resetting both fields lets the same object run again.
    error_.clear();
    settingsImported_ = false;
    try {
        TZipArchiveReader archive;
        if (!archive.Open(file))
            throw std::runtime_error("\"" + file + "\" is no environment file");
        const std::vector<std::string> members = archive.MemberNames();
        if (view_.Start)
            view_.Start(CountSelectedGroups(selection));
        // Counts only selected groups: with two groups ticked the position goes 1 then 2.
        int position = 0;
        for (int g = 0; g < EnvironmentGroupCount; ++g) {
            // This cancel point comes before the selection test, so unselected groups still give
            // the user a chance to cancel.
            Point();
            if (!((selection >> g) & 1u))
                continue;
            const TEnvironmentGroupInfo& info = EnvironmentGroupInfo(g);
            if (view_.Step)
                view_.Step(TranslateById(info.ImportTerm, info.ImportText));
            Point();
            const std::vector<std::string> entries = ListGroupEntries(g, members);
            switch (EnvironmentGroup(g)) {
            case EnvironmentGroup::Settings: {
                // One layers document is shared by all settings entries of this group.
                pugi::xml_document layers;
                for (const std::string& entry : entries)
                    if (ImportSettingsMember(archive, entry, layers))
                        settingsImported_ = true;
                break;
            }
            case EnvironmentGroup::StdIndicators:
                ImportDefinitions(IndicatorLibrary(), archive, entries, mode, 0, StdIndicatorsFolder());
                break;
            case EnvironmentGroup::Indicators:
                ImportDefinitions(IndicatorLibrary(), archive, entries, mode, 1, IndicatorScriptsFolder());
                break;
            case EnvironmentGroup::StdTradingSystems:
                ImportDefinitions(TradingSystemLibrary(), archive, entries, mode, 0,
                                  StdTradingSystemFolder());
                break;
            case EnvironmentGroup::TradingSystems:
                ImportDefinitions(TradingSystemLibrary(), archive, entries, mode, 1, TradingSystemFolder());
                break;
            case EnvironmentGroup::Desktops:
                if (!DesktopManagerOrNull())
                    throw std::runtime_error("The desktops are not loaded");
                // Converted by numeric value, as for the definitions.
                DesktopManager().ImportFromZip(archive, entries, TDesktopImportMode(int(mode)));
                break;
            }
            if (view_.Position)
                view_.Position(++position);
            Point();
        }
        // Each list is refreshed once, and only when one of its two groups was selected.
        const unsigned indicators =
            (1u << int(EnvironmentGroup::StdIndicators)) | (1u << int(EnvironmentGroup::Indicators));
        const unsigned systems =
            (1u << int(EnvironmentGroup::StdTradingSystems)) | (1u << int(EnvironmentGroup::TradingSystems));
        if ((selection & indicators) && view_.RefreshIndicatorList)
            view_.RefreshIndicatorList();
        if ((selection & systems) && view_.RefreshTradingSystemList)
            view_.RefreshTradingSystemList();
    } catch (const std::exception& e) {
        // A cancel also lands here, so its nonempty message makes Run return false.
        error_ = e.what();
        if (!dynamic_cast<const EImportCanceled*>(&e))
            LogFailure("Importing the environment from " + file, e);
    }
    return error_.empty();
}

} // namespace korvane
