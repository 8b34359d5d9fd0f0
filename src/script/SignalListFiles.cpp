// The package files of a library: saving, deleting, export and import.
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/Seam.h"
#include "core/TextUtils.h"
#include "platform/FileStamp.h"
#include "platform/TextCase.h"
#include "script/DefinitionPackage.h"
#include "script/SignalList.h"
#include "script/TradingSystemDefinitions.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace korvane {

namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Creates the folder itself, not its parents.
void CreateFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directory(folder, ec);
}

// An archive member's name without its folders and extension, made safe as a file name.
std::string MemberBaseName(const std::string& entry) {
    const size_t slash = entry.find_last_of("/\\");
    std::string name = slash == std::string::npos ? entry : entry.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return EscapeFileName(name);
}

} // namespace

// A Folder holding only blanks counts as unset. Otherwise the choice between the standard and the
// user folder follows the Standard flag.
std::string TSignalList::FolderOf(const TSignal& definition) {
    const std::string folder = TrimBlanks(definition.Folder);
    if (!folder.empty())
        return folder;
    return definition.Standard ? definition.GetStandardFolder() : definition.GetUserFolder();
}

// Writes the XML declaration, then a root element named by the library's kind carrying the ID and
// save version, and then the definition fills that root itself. The ID is written as it stands, so
// both callers give a definition without one a fresh ID before calling.
void TSignalList::BuildDocument(TSignal& definition, pugi::xml_document& doc) const {
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child(RootName());
    root.append_attribute("ID") = definition.ID.c_str();
    root.append_attribute("SaveVersion") = DefinitionSaveVersion;
    definition.SaveToXML(root);
}

// Only files with this library's extension count, and each is reduced to its stem ("RSI.zeded"
// gives "RSI"). Packages of the other kind in the same folder do not block a name.
std::vector<std::string> TSignalList::PackageNamesIn(const std::string& folder) const {
    std::vector<std::string> names = FilesWithExtension(folder, Extension());
    for (std::string& name : names)
        name = fs::path(name).stem().string();
    return names;
}

std::string TSignalList::MakeFileName(const std::string& folder, const std::string& baseName) const {
    return MakeUniqueName(baseName, PackageNamesIn(folder));
}

// The old name is taken before FileName is filled in, so a definition saved without a file name is
// assumed to have been stored under its ID. Example: ID X, FileName blank, ShortName "RSI":
// oldName is IdAsFileName(X), FileName becomes a free name built from "RSI", and the file named
// after X is then removed. The folder is joined by plain concatenation, so it has to end with a
// path separator.
void TSignalList::SaveSignal(TSignal& definition) {
    try {
        const std::string folder = FolderOf(definition);
        if (definition.ID.empty())
            definition.ID = NewIndicatorId();
        pugi::xml_document doc;
        BuildDocument(definition, doc);
        CreateFolder(folder);
        const std::string oldName = TrimBlanks(definition.FileName).empty() ? IdAsFileName(definition.ID)
                                                                            : TrimBlanks(definition.FileName);
        if (TrimBlanks(definition.FileName).empty())
            definition.FileName = MakeFileName(folder, EscapeFileName(definition.ShortName));
        const std::string name =
            definition.FileName.empty() ? IdAsFileName(definition.ID) : definition.FileName;
        const std::string target = folder + name + "." + Extension();
        // Written whole beside the old file first, so a failed save loses nothing.
        WritePackage(target, doc);
        // Both extensions are tried because the old file may carry either one. The target itself
        // is skipped, so saving under an unchanged name never deletes the file just written.
        for (const char* ext : {IndicatorExtension, TradingSystemExtension}) {
            const std::string old = folder + oldName + "." + ext;
            std::error_code ec;
            if (old != target)
                fs::remove(old, ec);
        }
    } catch (const std::exception& e) {
        LogFailure("Saving the definition " + definition.SigName, e);
    }
    // This runs outside the try block, so listeners are told even when the save failed.
    Changed(); // its name may have changed
}

// Only one file goes. A file named after a generated ID takes precedence over one named by
// FileName, and only the library's own extension is looked at. A definition without an ID, or
// whose folder does not exist, leaves everything in place.
void TSignalList::DeleteSignalFile(const TSignal& definition) {
    const std::string folder = FolderOf(definition);
    std::error_code ec;
    if (definition.ID.empty() || !fs::is_directory(folder, ec))
        return;
    const std::string ext = std::string(".") + Extension();
    if (IsGeneratedIndicatorId(definition.ID) && FileExists(folder + definition.ID + ext))
        DeleteToRecycleBin(folder + definition.ID + ext);
    else if (!definition.FileName.empty() && FileExists(folder + definition.FileName + ext))
        DeleteToRecycleBin(folder + definition.FileName + ext);
}

// The fresh ID is set on the definition passed in, so exporting a definition that has none changes
// it in memory too. Only the last level of the target's folder is created.
void TSignalList::ExportToFile(TSignal& definition, const std::string& path) const {
    try {
        if (definition.ID.empty())
            definition.ID = NewIndicatorId();
        pugi::xml_document doc;
        BuildDocument(definition, doc);
        CreateFolder(fs::path(path).parent_path().string());
        WritePackage(path, doc);
    } catch (const std::exception& e) {
        // Export reports nothing to the user; the file is then missing.
        LogFailure("Exporting the definition " + definition.SigName + " to " + path, e);
    }
}

// A user definition is exported as it is. A standard one is copied first, so the original keeps
// its ID and flags. Clearing the copy's ID makes ExportToFile give it a fresh one. The outer catch
// also covers CreateItem raising for the trading-system library.
void TSignalList::ExportSignal(TSignal& definition, const std::string& path) const {
    try {
        if (!definition.Standard) {
            ExportToFile(definition, path);
            return;
        }
        std::unique_ptr<TSignal> copy = CreateItem();
        copy->AssignFrom(definition);
        copy->ID.clear();
        copy->Standard = false;
        copy->SignalValueType = 254;
        ExportToFile(*copy, path);
    } catch (const std::exception& e) {
        LogFailure("Exporting the definition " + definition.SigName + " to " + path, e);
    }
}

// Nothing is written until the root matches this library's kind. The file name is made unique
// against the FileNames of the held definitions, not against the files in the folder. When a file
// with the target name already exists and the ID is free, no file is written and the definition
// takes that existing file's name.
TSignal* TSignalList::ImportFromFile(const std::string& path) {
    try {
        std::string bytes;
        if (!ReadWholeFile(path, bytes))
            throw EDefinitionPackageError("The file cannot be read");
        pugi::xml_document doc;
        ReadPackage(bytes, doc);
        const pugi::xml_node root = doc.document_element();
        if (!IsDefinitionRoot(root, RootName()))
            return nullptr;
        std::unique_ptr<TSignal> definition = CreateItem();
        definition->LoadFromXML(root);
        const std::string folder = GetUserFolder();
        CreateFolder(folder);
        // This is checked before any new ID is assigned. A taken ID makes the package get
        // rewritten with a fresh ID rather than copied byte for byte.
        const bool idTaken = FindByID(definition->ID) != nullptr;
        std::string name = fs::path(path).stem().string();
        std::vector<std::string> fileNames;
        for (const auto& d : items_)
            fileNames.push_back(d->FileName);
        name = MakeUniqueName(name, fileNames);
        const std::string target = folder + name + "." + Extension();
        if (idTaken) {
            definition->ID = NewIndicatorId();
            ExportToFile(*definition, target);
        } else if (!FileExists(target)) {
            std::error_code ec;
            if (!fs::copy_file(path, target, ec))
                throw EDefinitionPackageError("Cannot copy to " + target + ": " + ec.message());
        }
        definition->FileName = name;
        return &Add(std::move(definition));
    } catch (const std::exception& e) {
        LogFailure("Importing the definition " + path, e);
        ShowMessageBox(TranslateById(90130, "Indicator import error."), "Error", TMsgDlgType::mtError);
        return nullptr;
    }
}

// Entries are imported in the order given. The first one that raises stops the loop, and the
// packages already written and added stay where they are.
bool TSignalList::ImportFromArchive(IZipMemberReader& archive, const std::vector<std::string>& entries,
                                    TImportDuplicateMode mode, int folderKind, const std::string& folder) {
    try {
        for (const std::string& entry : entries)
            ImportArchiveEntry(archive, entry, mode, folderKind, folder);
        return true;
    } catch (const std::exception& e) {
        LogFailure("Importing definitions from an archive into " + folder, e);
        return false;
    }
}

// Duplicates are found by SigName. KeepExisting drops the incoming definition and Replace
// overwrites the held one in place; in both cases no file is written here. KeepBoth renames the
// incoming definition and derives the file name from its new SigName.
void TSignalList::ImportArchiveEntry(IZipMemberReader& archive, const std::string& entry,
                                     TImportDuplicateMode mode, int folderKind, const std::string& folder) {
    std::string bytes;
    if (!archive.ExtractMember(entry, bytes))
        throw EDefinitionPackageError("The archive member " + entry + " cannot be read");
    pugi::xml_document doc;
    ReadPackage(bytes, doc);
    const pugi::xml_node root = doc.document_element();
    if (!IsDefinitionRoot(root, RootName()))
        return;
    std::unique_ptr<TSignal> definition = CreateItem();
    definition->LoadFromXML(root);

    std::string entryName = entry;
    int existing = -1;
    if (FindIndexByName(definition->SigName, existing)) {
        if (mode == TImportDuplicateMode::KeepExisting)
            return;
        if (mode == TImportDuplicateMode::Replace) {
            ReplaceDefinition(GetItem(existing), *definition);
            return;
        }
        MakeNameUnique(*definition);
        entryName = EscapeFileName(definition->SigName + "." + Extension());
    }

    const std::string ext = std::string(".") + Extension();
    const std::string base = MemberBaseName(entryName);
    // This is compared before the ID may be replaced. Example: member "pkg/RSI.zeded" with ID
    // "abc" is written to folder + "RSI.zeded" when no such file exists, and otherwise under
    // IdAsFileName of its ID. A member named by its ID keeps that name only while the ID stays
    // unchanged.
    const bool namedById = base == definition->ID;
    if (FindByID(definition->ID))
        definition->ID = NewIndicatorId();
    std::string path;
    if (!namedById && !FileExists(folder + base + ext))
        path = folder + base + ext;
    else if (base == definition->ID)
        path = folder + base + ext; // the member's own (escaped) name
    else
        path = folder + IdAsFileName(definition->ID) + ext;
    ExportToFile(*definition, path);
    // Setting Folder makes FolderOf return the archive's target folder on later saves and deletes,
    // rather than the default one.
    definition->FolderKind = folderKind;
    // Its next save replaces this very file instead of leaving it behind as a second copy.
    definition->FileName = fs::path(path).stem().string();
    definition->Folder = folder;
    Add(std::move(definition));
}

// OwnerList is put back after AssignFrom so the held definition stays tied to the list it had. The
// definition is saved before its user function and the charts are refreshed. Trading-system charts
// are told to reload before the instances are rebuilt.
void TSignalList::ReplaceDefinition(TSignal& existing, TSignal& incoming) {
    TSignalList* owner = existing.OwnerList;
    existing.AssignFrom(incoming);
    existing.OwnerList = owner;
    SaveSignal(existing);
    // Scripts call it by its new short name and parameters from now on.
    RefreshUserFunction(existing);
    if (kind_ == TSignalLibraryKind::Indicators) {
        if (ISignalChartNotifier* charts = Seam<ISignalChartNotifier>())
            charts->ReloadSignalOnCharts(existing);
        return;
    }
    if (ISignalChartNotifier* charts = Seam<ISignalChartNotifier>())
        charts->NotifyTradingSystemOnCharts(true, {existing.ID}, TTradingSystemChange::Reload, {});
    if (ITradingSystemDefinitions* systems = Seam<ITradingSystemDefinitions>())
        systems->RebuildInstances(existing.ID);
}

} // namespace korvane
