#pragma once
#include <QString>

#include <string>

class QWidget;

namespace korvane {

class TScriptEditorFrame;
class TSignalProperty;

// The script editor's input page: the parameter list with its buttons and the selected
// parameter's controls (the frame's named controls), and the storing of their edits into the
// definition the frame edits; a refused edit shows its message and keeps the parameter
// selected. Owned by the frame, which outlives the page's controls. Main thread.
class TScriptParamsPage {
public:
    explicit TScriptParamsPage(TScriptEditorFrame& frame) : frame_(frame) {}

    // Makes the page's controls into the frame's fields and connects them.
    QWidget* BuildInputPage();
    void Localize();

    TSignalProperty* SelectedParam() const;
    void SelectParamType(const std::string& typeName);
    void ShowParam(const TSignalProperty& parameter);
    void ClearParamControls();
    void SetParamControlsEnabled(bool enabled);
    bool StoreSelectedParam();
    bool StoreParamNames();
    void NewParamButtonClick();
    void deleteParamButtonClick();
    void MoveParam(int by);
    void ParamTypeComboBoxChange();
    void ItemSpeedButtonClick();

private:
    bool ApplyParamNames(TSignalProperty& parameter);
    bool ApplyParamValues(TSignalProperty& parameter);

    TScriptEditorFrame& frame_;
    QString duplicateInput_;
};

} // namespace korvane
