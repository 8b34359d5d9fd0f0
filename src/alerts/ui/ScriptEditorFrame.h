#pragma once
#include "alerts/EditorOptions.h"

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QsciScintilla;

namespace korvane {

class TAdvListBox;
class TColorButton;
class THorLFrame;
class TScriptOutputsPage;
class TScriptPageTools;
class TScriptParamsPage;
class TSignal;
class TSignalProperty;
class TsignalPointDescriptor;

// The editor of one indicator or trading-system definition: names, notes, label mask,
// placement, parameters, outputs, levels, lock, editing password and script. It edits the
// working copy its host owns (bound by LoadDefinition), writes the controls back only when the
// host asks it to Validate before a save, and never writes files. The host sets the mode once
// after creating it, then calls Localize, PrepareLayout and LoadDefinition. Main thread.
class TScriptEditorFrame : public QWidget {
    Q_OBJECT
public:
    explicit TScriptEditorFrame(QWidget* owner);
    ~TScriptEditorFrame() override;

    // Trading-system mode hides the inspect alias, the levels page, the output details and the
    // placement, and shows the real-time event list.
    void SetTradingSystemMode(bool tradingSystem);
    bool TradingSystemMode() const { return tradingSystem_; }
    void Localize();
    // Type and style lists, highlighter and editor options (from the program options).
    void PrepareLayout();
    void LoadDefinition(TSignal* definition);
    // Stores the selected parameter, output and level, then builds the definition; false with
    // maySave false when a store fails (its own message shown).
    bool Validate(bool& maySave, bool& scriptFailed);
    // Writes the controls into the definition and checks names, script and password; each check
    // can only clear the result.
    bool BuildDefinition(bool& scriptFailed);

    // The host's window tells each focus change; the edit actions follow the focused control.
    void FocusChanged(QWidget* control);

    bool Modified() const { return modified_; }
    void MarkModified();
    void ClearModified();

    // The selected parameter or output written back; false, with its message, when refused.
    bool StoreSelectedParam();
    bool StoreSelectedOutput();
    // The selected enumeration parameter's items in the enumeration editor.
    void ItemSpeedButtonClick();
    // The parameter list: each store-first operation stops when the store is refused.
    void NewParamButtonClick();
    void deleteParamButtonClick();
    void inpMoveUpButtonClick() { MoveParam(-1); }
    void inpMoveDownButtonClick() { MoveParam(1); }
    // A new parameter of the chosen type in place of the selected one (names kept).
    void ParamTypeComboBoxChange();
    bool StoreParamNames();
    // The output list. In trading-system mode New and Edit open the output-properties dialog
    // (Edit on a copy) and a double click edits too.
    void NewButtonClick();
    void EditButtonClick();
    void DeleteButtonClick();
    void outMoveUpButtonClick() { MoveOutput(-1); }
    void outMoveDownButtonClick() { MoveOutput(1); }
    bool StoreOutputVarName();

    QToolBar* TopToolsPanel = nullptr;
    QAction* SaveTBItem = nullptr;
    QAction* ExitTBItem = nullptr;
    QTabWidget* ParamsPgControl = nullptr;
    QWidget* CommonTabSheet = nullptr;
    QWidget* inputParamsTabSheet = nullptr;
    QWidget* calcTabSheet = nullptr;
    QWidget* HLTabSheet = nullptr;
    QWidget* scriptTabSheet = nullptr;

    QLineEdit* ExpertNameEdit = nullptr;
    QLineEdit* ExpertShortNameEdit = nullptr;
    QLineEdit* LabelMaskEdit = nullptr;
    QComboBox* placementComboBox = nullptr;
    QLineEdit* psevdoEdit = nullptr;
    QComboBox* eventBaseComboBox = nullptr;
    QCheckBox* IndicatorLockCheckBox = nullptr;
    QPlainTextEdit* ExpertNotesMemo = nullptr;
    QLineEdit* PasswdEdit = nullptr;
    QLineEdit* ConfirmPasswdEdit = nullptr;

    QTreeWidget* vstParams = nullptr;
    QPushButton* NewParamButton = nullptr;
    QPushButton* deleteParamButton = nullptr;
    QPushButton* inpMoveUpButton = nullptr;
    QPushButton* inpMoveDownButton = nullptr;
    QCheckBox* readOnlyCheckBox = nullptr;
    QLineEdit* paramNameEdit = nullptr;
    QLineEdit* paramDNameEdit = nullptr;
    QComboBox* ParamTypeComboBox = nullptr;
    QLineEdit* defValueEdit = nullptr;
    QWidget* ILPanel = nullptr;
    QComboBox* ILComboBox = nullptr;
    QPushButton* ItemSpeedButton = nullptr;
    QLineEdit* minBoundsEdit = nullptr;
    QLineEdit* maxBoundsEdit = nullptr;

    TAdvListBox* ExpertsListBox = nullptr;
    QPushButton* NewButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* outMoveUpButton = nullptr;
    QPushButton* outMoveDownButton = nullptr;
    QLineEdit* outNedit = nullptr;
    QLineEdit* OutDNEdit = nullptr;
    TColorButton* ColorBox = nullptr;
    QComboBox* WidthsComboBoxEx = nullptr;
    QComboBox* PsComboBox = nullptr;
    QCheckBox* HideInInspectCheckBox = nullptr;

    THorLFrame* HorLinesFrame = nullptr;
    QsciScintilla* ScriptEditor = nullptr;
    TScriptPageTools* Tools = nullptr;
    QListWidget* errorPane = nullptr;

private:
    friend class TScriptParamsPage;
    friend class TScriptOutputsPage;

    QWidget* BuildNamePage();
    QWidget* BuildScriptPage();
    void ConnectModifiedSignals();
    void ApplyMode();
    void SetStandardLock(bool standard);
    void ClearControls();
    // Shows the script checker's error: its message alone in the error pane and the caret on it.
    void ShowScriptError(int position, const std::string& message);
    bool CheckPasswords();
    void Refuse(const QString& text);
    QLabel* Label(const char* name);
    void MoveParam(int by);
    void MoveOutput(int by);

    std::unique_ptr<TScriptParamsPage> params_;
    std::unique_ptr<TScriptOutputsPage> outputs_;
    TSignal* definition_ = nullptr;
    bool tradingSystem_ = false;
    bool modified_ = false;
    bool standard_ = false;
    TEditorOptions editorOptions_;
    // Caption labels by control name, filled as the pages are built.
    std::vector<std::pair<std::string, QLabel*>> labels_;
    QWidget* outputDetails_ = nullptr;
};

} // namespace korvane
