#pragma once
#include "chartwin/PaneStudies.h"
#include "shell/BaseWindow.h"
#include "shell/LibraryWindows.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace korvane {

class TLibraryWindows;
class TSignal;
class TSignalList;
class TTradingSystemsSet;

// The captions and file texts that tell the two library windows apart.
struct TLibraryWindowTexts {
    QString Caption, New, Edit, Delete, Close, Clone, Export, Import;
    QString ExportTitle, ImportTitle, Filter;
    std::string OverwriteQuestion; // "%filename%" is the chosen file
    const char* Extension;         // without the dot
};

// A modeless managed window over one definition library: its definitions by name, with New,
// Edit, Clone, Delete, Export, Import and Close. New and Edit open the script editor; the others
// change the library and its package files. Listeners hear ListChanged after it changed the
// library. At most one window of each kind lives (see TLibraryWindows). Main thread.
class TDefinitionLibraryWindow : public TBase_Window {
    Q_OBJECT
public:
    ~TDefinitionLibraryWindow() override;

    // True when newly added / when it was registered.
    bool AddListener(IListWindowListener* listener);
    bool RemoveListener(IListWindowListener* listener);

    TSignalList& Library() const { return library_; }
    // 2 once shown, 1 after a deletion.
    int Result() const { return result_; }
    TSignal* Selected() const;
    void SelectById(const std::string& id);

    // Sorts the library by name and lists it again, keeping the selected definition.
    void FillList();
    // Lists again and rebuilds the charts' study menus.
    void RefreshList();
    // Enabled exactly for a selected definition that is not locked.
    void UpdateDeleteButton();
    // What messages 1412 and 1413 do: list again and tell the listeners.
    void WMListChanged();

    void NewButtonClick();
    virtual void EditButtonClick();
    void CloneButtonClick();
    virtual void DeleteButtonClick() = 0;
    void ExportBitBtnClick();
    void ImportBitBtnClick();

    void Localize() override;

    QTreeWidget* ExpertsListBox = nullptr;
    QPushButton* NewButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* CloneButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* ExportBitBtn = nullptr;
    QPushButton* ImportBitBtn = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    TDefinitionLibraryWindow(const char* className, TSignalList& library, TLibraryWindows& links);
    // 0 indicators, 1 trading systems: the script editor's and the password question's mode.
    int Mode() const;
    virtual TLibraryWindowTexts Texts() const = 0;
    // Posts message 1412 or 1413 to this kind's window.
    virtual void NotifyWindow() const = 0;
    bool CheckPassword(const TSignal& definition);
    // Open in a script editor.
    bool BeingEdited(const TSignal& definition) const;
    // Removes the definition from the library and the list; the row above (the new top row)
    // becomes the selected one. The definition is handed back to be freed.
    std::unique_ptr<TSignal> RemoveSelected(TSignal& definition);
    void ListChangedToListeners();
    // The library changed (deletion): the button, the listeners and the result.
    void DeletionDone();

    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    TLibraryWindows& links_;

private:
    TSignalList& library_;
    std::vector<IListWindowListener*> listeners_;
    int result_ = 0;
    QString documents_; // where the export and import dialogs start
    std::string selectAfterFill_;
};

// "Trading Systems": the trading-system library. Edit of a definition whose first instance
// trades opens the running list for that instance instead of the editor; Delete stops and
// removes the definition's instances.
class TModelessTradingSystemsList : public TDefinitionLibraryWindow {
    Q_OBJECT
public:
    TModelessTradingSystemsList(TSignalList& library, TLibraryWindows& links);
    void EditButtonClick() override;
    void DeleteButtonClick() override;

protected:
    TLibraryWindowTexts Texts() const override;
    void NotifyWindow() const override;
};

// "Edit Studies": the indicator library. Standard indicators are never deleted; one shown on a
// chart is deleted only after a second question.
class TModelessExpertListWindows : public TDefinitionLibraryWindow {
    Q_OBJECT
public:
    TModelessExpertListWindows(TSignalList& library, TLibraryWindows& links);
    void DeleteButtonClick() override;

protected:
    TLibraryWindowTexts Texts() const override;
    void NotifyWindow() const override;
};

// The windows of this kind, when they exist.
TModelessTradingSystemsList* GetModelessTradingSystemsList();
TModelessExpertListWindows* GetModelessExpertList();
// Posts messages 1413 / 1412 (the library changed) to the window when it exists.
void NotifyTradingSystemListWindow();
void NotifyIndicatorListWindow();

// The library windows and the script editors as the rest of the terminal reaches them: the
// navigator's items, the panes' "Edit Indicator" and the editor nodes of a desktop. Owns the two
// library windows once made; frees them and any open editor when it goes. Main thread.
class TLibraryWindows : public ILibraryWindows, public IIndicatorScriptEditor {
public:
    TLibraryWindows() = default;
    ~TLibraryWindows();
    TLibraryWindows(const TLibraryWindows&) = delete;
    TLibraryWindows& operator=(const TLibraryWindows&) = delete;

    // The running trading systems, whose instances a deleted definition stops; null: none.
    void SetTradingSystems(TTradingSystemsSet* set) { set_ = set; }
    TTradingSystemsSet* TradingSystems() const { return set_; }

    // Made on first use, restored when minimised, shown in front.
    TModelessTradingSystemsList& ShowTradingSystemsList();
    TModelessExpertListWindows& ShowExpertList();

    // ILibraryWindows
    void ShowLibraryWindow(TSignalLibraryKind kind, IListWindowListener* listener) override;
    void RemoveLibraryListener(IListWindowListener* listener) override;
    // IIndicatorScriptEditor: the editor of a chart instance's indicator definition.
    void OpenScriptEditor(TSignal& definition) override;

private:
    TTradingSystemsSet* set_ = nullptr;
    std::unique_ptr<TModelessTradingSystemsList> tradingSystems_;
    std::unique_ptr<TModelessExpertListWindows> indicators_;
};

} // namespace korvane
