#pragma once
#include <QString>

class QWidget;

namespace korvane {

class TScriptEditorFrame;
class TsignalPointDescriptor;

// The script editor's output page: the output list with its buttons and the selected output's
// look (the frame's named controls), stored into the definition the frame edits; in
// trading-system mode the outputs are edited in the output-properties dialog instead. Owned
// by the frame, which outlives the page's controls. Main thread.
class TScriptOutputsPage {
public:
    explicit TScriptOutputsPage(TScriptEditorFrame& frame) : frame_(frame) {}

    // Makes the page's controls into the frame's fields and connects them.
    QWidget* BuildOutputPage();
    void Localize();

    TsignalPointDescriptor* SelectedOutput() const;
    void ShowOutput(const TsignalPointDescriptor& output);
    void ClearOutputControls();
    void SetOutputControlsEnabled(bool enabled);
    bool StoreSelectedOutput();
    bool StoreOutputVarName();
    void NewButtonClick();
    void EditButtonClick();
    void DeleteButtonClick();
    void MoveOutput(int by);

private:
    void SelectOutputRow(int row);
    bool ApplyOutputVarName(TsignalPointDescriptor& output);
    bool ApplyOutput(TsignalPointDescriptor& output);

    TScriptEditorFrame& frame_;
    QString duplicateOutput_;
    QString badLineWidth_;
};

} // namespace korvane
