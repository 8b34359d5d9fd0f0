#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

#include <array>
#include <string>

class QComboBox;
class QListWidget;

namespace korvane {

class TColorButton;
class TGrFrameSet;
class TSignal;
class TborderLayout;
class TlayoutLabel;
class TtreePrList;

// "Indicator properties": colour, width and pen style of an indicator's output lines. Object mode
// writes them into the instance; defaults mode into the options "Signal" + the definition's id as
// identifier + "Point" + the output's name (or its number) + "Color", "LineWidth" or "LineStyle",
// where such an option exists. Only the first eight outputs are edited. Main thread.
class TSgnParams : public TLayoutDialog {
    Q_OBJECT
public:
    static constexpr int MaxLines = 8;

    TSgnParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options, QWidget* owner = nullptr);

    // Lists the outputs (of the definition in defaults mode, of the instance itself otherwise).
    void SetInstance(TSignal* instance);
    int Execute();

    QListWidget* PointListBox = nullptr;
    TColorButton* ColorBox = nullptr;
    QComboBox* WidthsComboBoxEx = nullptr;
    QComboBox* PsComboBox = nullptr;
    TDialogButtons Buttons;

protected:
    // Every close, Cancel too, waits for a chosen width; OK then writes the lines.
    void done(int result) override;

private:
    struct TLine {
        uint32_t Color = 0;
        int Style = 0;
        int Width = 1;
        std::string DisplayName;
    };
    void Localize();
    void ShowLine();
    void StoreLine();
    void SaveDefaults();
    void WriteInstance();
    void SetAsDefault();
    // The selected line, when it is one of those held.
    TLine* SelectedLine();

    bool defaultsMode_;
    TGrFrameSet* body_;
    TtreePrList* options_;
    TSignal* instance_ = nullptr;
    std::array<TLine, MaxLines> lines_{};
    int lineCount_ = 0;
    bool showing_ = false;
    TborderLayout* top_ = nullptr;
    TlayoutLabel* colorLabel_ = nullptr;
    TlayoutLabel* widthLabel_ = nullptr;
    TlayoutLabel* styleLabel_ = nullptr;
};

// The modal result; nothing is shown without an instance.
int ShowSgnParams(bool defaultsMode, TGrFrameSet* body, TSignal* instance, TtreePrList* options);

} // namespace korvane
