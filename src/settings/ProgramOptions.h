#pragma once
#include "settings/HandlersProvider.h"
#include "settings/TreePrList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class IOptionsWindows;

// Whose options file a load reads: the program's defaults and language files, or one the user chose.
enum class TOptionsFileOwner { User, Program };

// The one program-wide options object: the option tree filled by the catalogue, a few
// fixed display formats and the crosshair settings copied out of the tree. It saves itself
// as one XML file and loads such files (defaults, then the language's file). Created once
// by CreateProgramOptions and kept until the process ends. Main thread only; failures raise
// EpropException.
class TProgramOptions {
public:
    // Builds every option of the catalogue with its default, then fills the drawing tables.
    explicit TProgramOptions(ThandlersProvider* handlers);
    ~TProgramOptions();

    TtreePrList& OptionTree() { return *root_; }
    int PatchNumber() const { return patchNumber_; }

    // Typed access by option name; a missing option or one of another kind raises.
    int32_t GetInt(const std::string& name) { return root_->GetInt(name); }
    bool GetBool(const std::string& name) { return root_->GetBool(name); }
    TColor GetColor(const std::string& name) { return root_->GetColor(name); }
    double GetFloat(const std::string& name) { return root_->GetFloat(name); }
    TFontDesc& GetFont(const std::string& name) { return root_->GetFont(name); }
    // Tolerant getters: the default when the option is missing or of another kind.
    int32_t GetIntDef(const std::string& name, int32_t def);
    bool GetBoolDef(const std::string& name, bool def);
    TColor GetColorDef(const std::string& name, TColor def);
    void SetInt(const std::string& name, int32_t value) { root_->SetInt(name, value); }
    void SetBool(const std::string& name, bool value) { root_->SetBool(name, value); }
    void SetColor(const std::string& name, TColor value) { root_->SetColor(name, value); }

    // Writes the options file atomically, creating its folder; false when nothing was written.
    bool SaveToFile(const std::string& fileName);
    // -1: no such file, nothing happens; 0: loaded; 1: a strict load refused an older version.
    // A file that is not an options file raises EpropException and changes no option. When it
    // is not readable XML and is one of the program's own files, it is also renamed aside so
    // that a later save cannot replace it; a file the user chose is left as it is.
    int LoadFromFile(const std::string& fileName, bool strict,
                     TOptionsFileOwner owner = TOptionsFileOwner::User);

    // Every option into the open registry key (the text option editor's copy), in one write.
    void SaveToRegistry(TRegistry& reg) const { root_->SaveToRegistry(reg); }

    // Copies the options into the chart drawing tables and the fields below.
    void ApplyToDrawingGlobals();
    // Copies the drawing tables back into the options (current and edited values).
    void StoreDrawingGlobals();

    // Where a load tells the windows to apply the options; none until the shell sets it.
    void SetWindows(IOptionsWindows* windows) { windows_ = windows; }

    // Recent files and charts, newest first.
    std::vector<std::string>& MRUFilesList();
    void AddMRUFile(const std::string& fileName);
    int GetMRUFilesMaxCount();
    void SetMRUFilesMaxCount(int count);
    std::vector<std::string>& MRUChartsList();
    void AddMRUChart(const std::string& cur1, const std::string& cur2, int intervalCode,
                     const std::string& side);
    int GetMRUChartsMaxCount();
    void SetMRUChartsMaxCount(int count);
    int MRUChartsCount();
    // False when the index is out of range or the interval field is not a decimal integer.
    bool GetMRUChart(int index, std::string& cur1, std::string& cur2, int& intervalCode, std::string& side);

    // Display formats of dates and times: grids show DateFormat + " " + TimeFormat.
    std::string DateFormat = "mm\"/\"dd\"/\"yy";
    std::string ShortDateFormat = "mm\"/\"dd\"/\"yy";
    std::string TimeFormat = "hh:mm";
    std::string TimeFormatWithSeconds = "hh:mm:ss";

    // Localised texts of the indicator line editors.
    std::string IndLineColorText;
    std::string IndLineStyleText;
    std::string IndLineWidthText;

    // Copies refreshed by ApplyToDrawingGlobals.
    uint32_t BackgroundPixel = 0; // "BackColor" as a chart bitmap pixel
    bool AutoPick = true;         // "setAutoPick"
    struct TCrosshair {
        bool HLine = false;
        bool VLine = false;
        bool HLabel = false;
        bool VLabel = false;
        int32_t LineStyle = 0;
        TColor LineColor = clBlack;
        TFontDesc* LabelFont = nullptr; // the option's own font
        TColor LabelColor = clBlack;
        int32_t LabelBorderStyle = 0;
        TColor LabelBorderColor = clBlack;
    } Crosshair;
    bool AlertsInSeparateWindow = false; // "TSAlertSeparateWindow"

private:
    void BuildCatalogue(ThandlersProvider* handlers);
    void PatchDocument(pugi::xml_node rootElement);
    TStringListDef& StringList(const std::string& name);
    void TrimList(std::vector<std::string>& list, int maxCount);

    int patchNumber_ = 2;
    bool strict_ = false;
    std::unique_ptr<TtreePrList> root_;
    IOptionsWindows* windows_ = nullptr;
};

// Creates the one global options object bound to the handler provider (none is allowed).
TProgramOptions* CreateProgramOptions(ThandlersProvider* handlers);
// The global options object; null before CreateProgramOptions.
TProgramOptions* ProgramOptions();
// "setAutoPick": a drawing tool is picked up again after each use; on before the options exist.
inline bool AutoPickOn() {
    const TProgramOptions* options = ProgramOptions();
    return !options || options->AutoPick;
}

// The program's defaults file (read only): ProgramFolder + "defaultProperties.xml".
std::string OptionsDefaultsFile();
// The selected language's options file, which the program saves to:
// ProgramFolder + the language data folder + "properies.xml"; empty before a language is selected.
std::string OptionsLanguageFile();

// Copies the font into the option's current font only (its edited font stays).
void SetOptionFont(TProgramOptions& options, const std::string& name, const TFontDesc& font);

} // namespace korvane
