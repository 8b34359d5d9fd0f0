#pragma once
// The general properties dialog: program-wide switches and numbers on the pages "General"
// and "Communication". OK writes them into the program options and into the parts of the
// running system that keep their own copies (through the seams below); Cancel changes
// nothing. Created for one use on the main thread.
#include "core/ui/LayoutDialog.h"

#include <QList>
#include <QPixmap>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace korvane {

class TProgramOptions;
class Tlayout;
class TPageControlayout;
struct TCommonParamsRow;

// The lists the dialog offers that come from outside the settings. The composition step binds
// them, read through Seam<ICommonParamsLists>(); unbound, both lists are empty. What the dialog
// changes outside goes through the seams ISessionSwitches, IInspectorColours and INewsRefresh.
// Main thread.
class ICommonParamsLists {
public:
    struct Interval {
        std::string ShortName;
        int Code = 0;
    };
    virtual ~ICommonParamsLists() = default;
    // The available intervals, in the interval table's order.
    virtual std::vector<Interval> Intervals() const = 0;
    // Pictures 0..7 of the chart-type image list (the shared "ctImageList").
    virtual QList<QPixmap> ChartTypePictures() const = 0;
};

// Chart-type list position <-> stored "defCandleStyle" value; a value without an entry gives 0.
int ChartTypeEntryForStyle(int style);
int ChartStyleForEntry(int entry);

class TCommonParams : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TCommonParams(TProgramOptions& options, QWidget* owner = nullptr);

    // Fills the controls from the options (before showing).
    void LoadValues();
    // Writes the controls back (after OK).
    void StoreValues();
    int Execute();

    QTabWidget* Pages = nullptr;
    std::map<std::string, QCheckBox*> CheckBoxes; // by option name
    std::map<std::string, QSpinBox*> SpinEdits;   // by option name
    std::map<std::string, QLabel*> RangeLabels;   // by option name
    QCheckBox* LoggingCheck = nullptr;            // "EnableLogging"
    QCheckBox* SplitLogsCheck = nullptr;          // "EnableSplitDetailedLogs"
    QSlider* MsgTrackBar = nullptr;
    QComboBox* IntervalCombo = nullptr;
    QComboBox* ChartTypeCombo = nullptr;
    QComboBox* LogLevelCombo = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    void Build();
    QWidget* BuildPage(TPageControlayout* pages, const char* title, const TCommonParamsRow* rows, int count);
    QWidget* AddControl(const TCommonParamsRow& row, QWidget* page);
    QSpinBox* AddSpin(const std::string& option, QWidget* page);
    Tlayout* BuildButtons(QWidget* buttons);
    void MarkRange(const std::string& option, QSpinBox* spin);
    int IntOr(const std::string& name, int def);

    TProgramOptions& options_;
    Tlayout* top_ = nullptr;
};

int ShowCommonParams(TProgramOptions& options, QWidget* owner = nullptr);

} // namespace korvane
