#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"
#include "settings/ChartsPropertyHolder.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace korvane {

class TColorButton;
class TGraphBase_Window;
class TGrFrameSet;
class TwndFntFrame;

// "Chart properties": the drawing settings of one chart body (object mode) or of the program
// (defaults mode, over a record the caller captured), on pages "Labels", "Drawing last pay",
// "Rulers", "Market band", "high/low lines", "Currency board" and "Supplementary frames".
// Main thread.
class TCrtParams : public TLayoutDialog {
    Q_OBJECT
public:
    // Tab indexes; the first two hold settings that are kept but not shown.
    enum Page { CommonPage, ViewPage, LabelsPage, LastPayPage, RulesPage, MarketBandPage, MinMaxPage,
                CurrencyBoardPage, FramesPage, PageCount };

    TCrtParams(bool defaultsMode, TGrFrameSet* body, QWidget* owner = nullptr);

    // Record to controls, and controls to record.
    void LoadFromObject(const TChartsPropertyHolder& record);
    void SaveToHolder(TChartsPropertyHolder& record);
    void SetRecord(TChartsPropertyHolder* record) { record_ = record; }
    void SetPage(int page);
    int Execute();

    QTabWidget* PageControl = nullptr;
    TDialogButtons Buttons;
    // Controls tests and the market band sample read by name.
    TColorButton* HRbackColorColorBox = nullptr;
    TColorButton* BgColorBox = nullptr;
    TColorButton* MarketBgColorBox = nullptr;
    TColorButton* CombColorBox = nullptr;
    TColorButton* GridClrColorBox = nullptr;
    QCheckBox* GridlayoutCheckBox = nullptr;
    QComboBox* gridPSComboBoxEx = nullptr;
    QSlider* ClarutyTrack = nullptr;
    QSlider* shadowTrackBar = nullptr;
    QComboBox* M2drawKindComboBox = nullptr;
    QComboBox* MdrawKindComboBox = nullptr;
    QComboBox* HIComboBox = nullptr;
    QLabel* HILabel = nullptr;
    QListWidget* FramesCheckListBox = nullptr;
    QWidget* CombPaintBox = nullptr;

protected:
    void done(int result) override;

private:
    struct TBinding {
        std::function<void(const TChartsPropertyHolder&)> Load;
        std::function<void(TChartsPropertyHolder&)> Save;
    };
    QWidget* Page(int index);
    TColorButton* Color(const char* name, int slot);
    TColorButton* Color(const char* name, const char* option);
    QComboBox* Widths(const char* name, const char* option);
    QComboBox* Styles(const char* name, const char* option);
    QComboBox* Choice(const char* name, const char* option, const QStringList& items);
    QSpinBox* Spin(const char* name, const char* option, int min, int max);
    QCheckBox* Check(const char* name, const char* option, const QString& caption);
    QSlider* Track(const char* name, const char* option, QLabel*& percent);
    QWidget* FontSample(const char* name, const char* option);

    void BuildLabels();
    void BuildLastPay();
    void BuildRules();
    void BuildMarketBand();
    void BuildMinMax();
    void BuildCurrencyBoard();
    void BuildFrames();
    void LoadHighLowInterval();
    void SaveHighLowInterval();
    // Defaults mode: the "VisibleFrames" options; object mode: the grid tabs of the active chart
    // window (none checked without one).
    void LoadFrames();
    // The checks into the "VisibleFrames" options.
    void SaveFrameOptions();
    // The checked tabs come to the active chart window and the others go from it.
    void ApplyFramesToActiveChart();
    static TGraphBase_Window* ActiveChartWindow();
    void ApplyToBody();
    // The record takes the controls over the program's settings, which store it as the defaults.
    void SaveDefaults(TChartsPropertyHolder& record);
    void SetAsDefault();
    void UpdateSample();

    bool defaultsMode_;
    TGrFrameSet* body_;
    TChartsPropertyHolder* record_ = nullptr;
    std::vector<TBinding> bindings_;
    TwndFntFrame* fontFrame_ = nullptr;
    QCheckBox* lastBold_ = nullptr;
    QCheckBox* lastItalic_ = nullptr;
    QCheckBox* lastUnderline_ = nullptr;
    QCheckBox* lastStrikeOut_ = nullptr;
};

// Shows the dialog on that page and answers its modal result. Object mode edits the body's own
// settings; defaults mode edits the record (captured from the program's tables by the caller)
// and on OK writes it to the program options.
int ShowChartParams(bool defaultsMode, int page, TChartsPropertyHolder* record, TGrFrameSet* body);

} // namespace korvane
