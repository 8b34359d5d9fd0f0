#pragma once
#include "core/EventWaiterList.h"
#include "core/ZipArchive.h"
#include "script/NameTable.h"
#include "script/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace korvane {

// What a trading system's change does to the charts that show it.
enum class TTradingSystemChange {
    Remove = 0,             // it leaves the charts: its lines, panes and symbols go
    Reload = 1,             // it is about to be made again: its symbols go until it computes anew
    ResetMirroredViews = 2, // its lines are made again from what it has computed
};

// What the chart windows do when a library changed a definition behind them. The window
// manager implements it, handing each broadcast to every open chart window; the composition step
// binds it, read through Seam<ISignalChartNotifier>(). Unbound, no chart hears of it. Main thread.
class ISignalChartNotifier {
public:
    virtual ~ISignalChartNotifier() = default;
    // Re-creates every chart instance of the indicator definition, keeping their settings.
    virtual void ReloadSignalOnCharts(TSignal& definition) = 0;
    // The definition is being deleted: its chart instances, and those whose scripts call it, go
    // with their indicator orders.
    virtual void RemoveSignalFromCharts(TSignal& definition) = 0;
    // True when a chart holds an instance of the definition (or of one whose script calls it).
    virtual bool IsSignalOnCharts(const TSignal& definition) const = 0;
    // The panes' add-indicator menus follow the indicator library again.
    virtual void RebuildStudyMenus() = 0;
    // Every chart instance of the definition takes the definition's properties.
    virtual void ApplySignalPropertiesOnCharts(TSignal& definition) = 0;
    // Every chart window applies the change to the trading systems of the definition ids given
    // (by definition), or to the one instance.
    virtual void NotifyTradingSystemOnCharts(bool byDefinition, const std::vector<std::string>& definitionIds,
                                             TTradingSystemChange change, const std::string& instanceId) = 0;
    // The instance's parameters or looks changed: its lines on the charts take its current label,
    // caption, parameters and output looks.
    virtual void UpdateTradingSystemOnCharts(const std::string& instanceId) = 0;
};

enum class TSignalLibraryKind { Indicators = 1, TradingSystems = 2 };
enum class TImportDuplicateMode { KeepExisting = 0, KeepBoth = 1, Replace = 2 };

// A library of definitions of one kind: loads the definition files of its standard and user
// folders, keeps the definitions (owned) with one user function each in its name table, and
// writes, deletes, exports and imports their package files. Folder loading and saving never
// raise: failures are logged and the next file follows. Main thread only.
class TSignalList {
public:
    // Raises std::invalid_argument "Class unsupported." for a kind other than 1 and 2.
    explicit TSignalList(int kind);
    ~TSignalList();
    TSignalList(const TSignalList&) = delete;
    TSignalList& operator=(const TSignalList&) = delete;

    TSignalLibraryKind Kind() const { return kind_; }
    // A new empty user definition of the library's kind. The trading-system library raises
    // std::logic_error while the trading-system subsystem has not set its services.
    std::unique_ptr<TSignal> CreateItem() const;
    // "KOIndictor" or "KOTradingSystem".
    const char* RootName() const;
    // "zeded" or "radid".
    const char* Extension() const;
    std::string GetUserFolder() const;
    std::string GetStandardFolder() const;

    // Every "*.zeded" then "*.radid" file of the folder whose root is this library's kind and
    // whose version is the current one; folderKind 0 standard, 1 user.
    void LoadFolder(const std::string& folder, int folderKind);

    int Count() const { return static_cast<int>(items_.size()); }
    TSignal& GetItem(int index) const { return *items_.at(static_cast<size_t>(index)); }
    // Takes the definition; one whose ID is taken gets a fresh one first. Registers its user
    // function.
    TSignal& Add(std::unique_ptr<TSignal> definition);
    // Gives the definition back to the caller and drops its user function; null when not held.
    std::unique_ptr<TSignal> Remove(TSignal& definition);
    void RefreshUserFunction(TSignal& definition);
    // Exact comparisons; null / false with index -1 when none.
    TSignal* FindByID(const std::string& id) const;
    bool FindIndexByID(const std::string& id, int& index) const;
    bool FindIndexByName(const std::string& name, int& index) const;
    // By SigName in the locale's order (case counts), equal names by ID.
    void SortByName();
    void RefreshAll();

    // The definition's folder: its Folder when set, else its standard or user folder.
    static std::string FolderOf(const TSignal& definition);
    // Writes the definition's package (a fresh ID and file name when it has none), then removes
    // the files of its old name. Failures are logged; the definition stays in memory.
    void SaveSignal(TSignal& definition);
    // Moves the definition's package to the trash.
    void DeleteSignalFile(const TSignal& definition);
    // A name (no extension) no package of this kind in the folder has, ignoring case.
    std::string MakeFileName(const std::string& folder, const std::string& baseName) const;
    // Gives the definition a SigName no other definition has: "RSI" -> "RSI(2)", "MACD (2)" ->
    // "MACD (3)". The second form ignores the definitions with that ID.
    void MakeNameUnique(TSignal& definition) const;
    void MakeNameUniqueExcept(TSignal& definition, const std::string& id) const;
    // Enters every user function into the catalogue category "User's Indicators".
    void RegisterUserFunctionsInCatalogue() const;
    // Adds the entry of one definition's user function (a definition saved for the first time).
    void RegisterUserFunctionInCatalogue(const TSignal& definition) const;

    // Writes the definition as a package at path (a fresh ID first when it has none). Failures
    // are logged only.
    void ExportToFile(TSignal& definition, const std::string& path) const;
    // A standard definition is written as a user copy with a new ID and SignalValueType 254.
    void ExportSignal(TSignal& definition, const std::string& path) const;
    // Reads a package into the user folder and the library; null when it is of another kind or
    // version (silently) or could not be read ("Indicator import error." shown).
    TSignal* ImportFromFile(const std::string& path);
    // Takes the definition packages of an environment archive over into the folder; false on
    // the first failure (the definitions added before stay).
    bool ImportFromArchive(IZipMemberReader& archive, const std::vector<std::string>& entries,
                           TImportDuplicateMode mode, int folderKind, const std::string& folder);

    // IDs of the definitions open in a script editor.
    std::vector<std::string> EditedIDs;
    TVarSet& UserFunctions() { return userFunctions_; }

private:
    void BuildDocument(TSignal& definition, pugi::xml_document& doc) const;
    void ImportArchiveEntry(IZipMemberReader& archive, const std::string& entry, TImportDuplicateMode mode,
                            int folderKind, const std::string& folder);
    void ReplaceDefinition(TSignal& existing, TSignal& incoming);
    std::vector<std::string> PackageNamesIn(const std::string& folder) const;
    // The regular files of the folder with that extension (ignoring case), in name order.
    static std::vector<std::string> FilesWithExtension(const std::string& folder, const std::string& ext);

    // Tells SignalLibraryWaiters, except while a folder loads.
    void Changed();

    TSignalLibraryKind kind_;
    bool loading_ = false;
    std::vector<std::unique_ptr<TSignal>> items_;
    TVarSet userFunctions_;
};

// Listeners of both libraries (the navigator's lists of them): told on the main thread, with the
// library as sender and WaiterItemChanged, after a definition was added (not by a folder load),
// removed or saved.
TEventWaiterList& SignalLibraryWaiters();

// The two libraries: null until InitSignalLibraries.
TSignalList* IndicatorLibrary();
TSignalList* TradingSystemLibrary();

// Start-up, after the built-ins are registered: creates both libraries, loads the standard then
// the user folder of each, fills "User's Indicators" and sorts them. A second call starts over.
void InitSignalLibraries();
// Frees both libraries (shut-down and tests).
void FreeSignalLibraries();

} // namespace korvane
