#pragma once
#include "core/ui/LayoutDialog.h"
#include "shell/EnvironmentImport.h"

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace korvane {

class TEnvironmentExport;
class TLeftToolWindow;

// What the environment dialogs save before an export and reload after a settings import beyond
// the shell's own stores: the tray-menu items (the application object's) and the navigator.
struct TEnvironmentLinks {
    std::function<void()> SaveTrayItems;
    std::function<void()> ReloadTrayMenu;
    TLeftToolWindow* Navigator = nullptr;
};

// The frame both environment dialogs share: an options page with the six group boxes and the
// file row, a progress page, and the OK and Cancel buttons; the pages switch in code. Main thread.
class TEnvironmentForm : public TLayoutDialog {
    Q_OBJECT
public:
    // Bit n for group n.
    unsigned SelectedGroups() const;
    std::string FileName() const;
    bool OnProgressPage() const;

    QCheckBox* GroupCheckBox[6] = {};
    QLineEdit* FileNameEdit = nullptr;
    QPushButton* FileNameButton = nullptr;
    QLabel* FileNameLabel = nullptr;
    QGroupBox* ItemsGroupBox = nullptr;
    QLabel* ProgressInfoLabel = nullptr;
    QLabel* DivPanel = nullptr;
    QGroupBox* ProgressGroupBox = nullptr;
    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* OKLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    explicit TEnvironmentForm(QWidget* owner);
    // The options page's column: the items box, what the dialog adds, then the file row.
    void BuildLayout(QWidget* extraOptions);
    void ShowOptionsPage();
    void ShowProgressPage();
    // The finished page: the info label bold with `text`, the progress box hidden, only OK.
    void ShowFinished(const std::string& text);
    void LocalizeCommon(int itemsTerm, const char* itemsText, int fileTerm, const char* fileText);
    // False (with a warning box and the focus there) when no group is ticked.
    bool CheckGroups(int term, const char* text);
    // The OK button: on the progress page it closes the form; otherwise, once a group is ticked
    // (else the warning `groupsTerm`) and `fileReady` accepts the file, the texts are localized
    // again (`localize`), the progress page shows with only Cancel enabled, and `start` runs.
    void OkStep(int groupsTerm, const char* groupsText, const std::function<bool()>& fileReady,
                const std::function<void()>& localize, const std::function<void()>& start);

    QStackedWidget* pages_ = nullptr;

private:
    void ChooseFile();
};

// Writes the selected groups into a ".daruz" file on a worker thread while the progress page
// shows how far it got; Cancel stops it and deletes the partial file.
class TExportEnvirForm : public TEnvironmentForm {
    Q_OBJECT
public:
    explicit TExportEnvirForm(const TEnvironmentLinks& links, QWidget* owner = nullptr);
    ~TExportEnvirForm() override;

    static void Execute(const TEnvironmentLinks& links, QWidget* owner = nullptr);
    void Localize();
    bool Running() const { return bool(export_); }

    void reject() override;

private:
    void OkClicked();
    void CancelClicked();
    void StartExport();
    void StopExport();
    void ShowProgress();
    void ExportDone();

    TEnvironmentLinks links_;
    std::unique_ptr<TEnvironmentExport> export_;
};

// Brings the selected groups of a ".daruz" file in on the main thread; duplicates of
// definitions and desktops are skipped, renamed or replaced as chosen.
class TImportEnvirForm : public TEnvironmentForm {
    Q_OBJECT
public:
    explicit TImportEnvirForm(QWidget* owner = nullptr);

    // Refused while a chart runs a trading system; true when the dialog closed with OK. After a
    // settings import the program reloads its state.
    static bool Execute(const TEnvironmentLinks& links, QWidget* owner = nullptr);
    void Localize();
    TDuplicateMode DuplicateMode() const;
    bool SettingsImported() const { return settingsImported_; }

    QRadioButton* DupSkipRadio = nullptr;
    QRadioButton* DupRenameRadio = nullptr;
    QRadioButton* DupReplaceRadio = nullptr;
    QGroupBox* DuplicatesGroupBox = nullptr;

    void reject() override;

private:
    void OkClicked();
    void RunImport();
    void CheckCancel();

    bool importing_ = false;
    int cancelCode_ = 0; // 1 Cancel pressed, 2 the window is being closed
    bool settingsImported_ = false;
};

// After a settings import: toolbar layouts, tray menu, options, user state, current desktop and
// navigator, in this order (windows closed before the options).
void ReloadAfterSettingsImport(const TEnvironmentLinks& links);

} // namespace korvane
