/*
 * Puts a TScriptEditorFrame in a managed top-level window and moves definitions between the
 * frame's working copy and the indicator or trading-system library. LoadScript builds a fresh
 * frame, copies a stored definition into a working copy made by the library (or names a new one)
 * and binds it to the frame. SaveScript has the frame validate; it then either adds the copy as a
 * new library entry or assigns it back onto the stored one and updates the charts. CanCloseWindow
 * asks about unsaved edits, and the placement XML records the mode and ID so that
 * RestoreScriptEditor reopens only a definition that still exists.
 */
#include "alerts/ui/ScriptEditorWindow.h"

#include "alerts/ui/LibraryWindows.h"
#include "alerts/ui/ScriptEditorFrame.h"
#include "alerts/ui/StudyAttach.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/Seam.h"
#include "core/VarParser.h"
#include "core/ui/HandlerDetach.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "core/ui/QuestionDialogs.h"
#include "script/SignalList.h"
#include "script/TradingSystemDefinitions.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>

#include <algorithm>

namespace korvane {

namespace {

// Either library getter may return null; both callers then give up without opening a window.
TSignalList* LibraryOf(bool tradingSystem) {
    return tradingSystem ? TradingSystemLibrary() : IndicatorLibrary();
}

} // namespace

TScriprEditorWindow::TScriprEditorWindow() : TBase_Window(WindowType) {
    setObjectName(QStringLiteral("ScriprEditorWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(211, 198, 698, 542);
}

TScriprEditorWindow::~TScriprEditorWindow() {
    if (frame_)
        DetachHandler(*frame_, {qApp});
    // Only the last matching ID is erased from EditedIDs, so any other entries for the same
    // definition stay in place.
    if (!editingEntry_.empty() && library_) {
        auto& ids = library_->EditedIDs;
        if (const auto it = std::find(ids.rbegin(), ids.rend(), editingEntry_); it != ids.rend())
            ids.erase(std::next(it).base());
    }
}

void TScriprEditorWindow::Localize() {
    TBase_Window::Localize();
    if (frame_)
        frame_->Localize();
}

void TScriprEditorWindow::CreateFrame() {
    // LoadScript may run more than once, so any earlier frame is deleted before the new one is
    // made.
    delete frame_;
    frame_ = new TScriptEditorFrame(this);
    // The mode is set before Localize and PrepareLayout because the frame expects it first, just
    // after creation.
    frame_->SetTradingSystemMode(tradingSystem_);
    connect(frame_->SaveTBItem, &QAction::triggered, this, [this] { SaveScript(); });
    connect(frame_->ExitTBItem, &QAction::triggered, this, [this] { close(); });
    frame_->Localize();
    frame_->PrepareLayout();
    setCentralWidget(frame_);
    // The edit actions follow the focused control of the frame.
    connect(qApp, &QApplication::focusChanged, frame_, [this](QWidget*, QWidget* now) {
        // Focus changes anywhere in the application arrive here, so only controls inside this
        // window reach the frame. The frame is the connection's context, so the connection ends
        // when the frame is deleted.
        if (frame_ && now && isAncestorOf(now))
            frame_->FocusChanged(now);
    });
}

void TScriprEditorWindow::OpenScript(bool tradingSystem, const std::string& id, TSignalList& library) {
    opened_ = LoadScript(tradingSystem, id, false, library);
}

bool TScriprEditorWindow::LoadScript(bool tradingSystem, const std::string& id, bool mustExist,
                                     TSignalList& library) {
    editingEntry_.clear();
    tradingSystem_ = tradingSystem;
    modelId_ = id;
    library_ = &library;
    CreateFrame();
    // An empty ID never looks anything up and means a new definition; with mustExist, a missing or
    // empty ID fails after the frame is built.
    TSignal* stored = id.empty() ? nullptr : library.FindByID(id);
    if (!stored && mustExist)
        return false;
    // The frame edits this library-made copy, never the stored entry, so the library keeps its old
    // definition until a save assigns the copy back.
    working_ = library.CreateItem();
    stored_ = stored;
    newDefinition_ = stored == nullptr;
    if (stored) {
        working_->AssignFrom(*stored);
    } else {
        working_->SigName = tradingSystem ? "New Trading System" : "New Indicator";
        working_->ShortName = tradingSystem ? "NewTradingSystem" : "NewIndicator";
    }
    frame_->LoadDefinition(working_.get());
    std::string caption;
    if (stored) {
        caption = stored->SigName;
        editingEntry_ = stored->ID;
        // The stored ID goes into the library's EditedIDs while this window is open; the
        // destructor removes it.
        library.EditedIDs.push_back(stored->ID);
    } else {
        caption = tradingSystem ? Dictionary().TextById(90323, "New Trading System")
                                : Dictionary().TextById(90322, "New Indicator");
    }
    SetWindowCaption(caption);
    return true;
}

bool TScriprEditorWindow::SaveScript() {
    if (!frame_ || !working_ || !library_)
        return false;
    bool maySave = true;
    bool scriptFailed = false;
    // The returned flag is ignored: only maySave stops the save. A failed script check still
    // saves, and scriptFailed only skips the chart updates.
    frame_->Validate(maySave, scriptFailed);
    if (!maySave)
        return false;
    const bool saved = tradingSystem_ ? SaveTradingSystem(scriptFailed) : SaveIndicator(scriptFailed);
    if (!saved)
        return false;
    // The modified flag is cleared only after the library save succeeded, so a refused save still
    // prompts on close.
    frame_->ClearModified();
    return true;
}

TSignal& TScriprEditorWindow::AddWorkingCopy() {
    // The working copy gets this value type before it is copied, so the library entry carries it
    // as well.
    working_->SignalValueType = 254;
    std::unique_ptr<TSignal> copy = library_->CreateItem();
    copy->AssignFrom(*working_);
    // The copy, not the working copy, gets the unique name and goes to the library, which then
    // owns it.
    library_->MakeNameUnique(*copy);
    TSignal& added = library_->Add(std::move(copy));
    working_->OwnerList = library_;
    library_->SaveSignal(added);
    // Once the copy is added, stored_ and modelId_ point at the library entry, so later saves take
    // the update path and the placement XML records the new ID.
    stored_ = &added;
    newDefinition_ = false;
    modelId_ = added.ID;
    return added;
}

bool TScriprEditorWindow::SaveTradingSystem(bool scriptFailed) {
    if (newDefinition_) {
        AddWorkingCopy();
    } else {
        stored_->AssignFrom(*working_);
        library_->SaveSignal(*stored_);
        // A definition whose script failed the check is written but not pushed to the charts or
        // the running instances.
        if (!scriptFailed) {
            if (ISignalChartNotifier* charts = Seam<ISignalChartNotifier>())
                charts->NotifyTradingSystemOnCharts(true, {stored_->ID}, TTradingSystemChange::Reload, "");
            if (ITradingSystemDefinitions* systems = Seam<ITradingSystemDefinitions>())
                systems->RebuildInstances(stored_->ID);
        }
    }
    SetWindowCaption(stored_->SigName);
    NotifyTradingSystemListWindow();
    return true;
}

bool TScriprEditorWindow::SaveIndicator(bool scriptFailed) {
    // A name that is both an input and an output makes the label mask use the input; answering
    // anything but Yes (index 0) cancels the save.
    if (std::string clash; LabelMaskNameClash(*working_, clash)) {
        const std::string question = "Indicator have input and output variables with same name \"" + clash +
                                     "\". Only input value will be used in Label Mask. Are you sure you want "
                                     "to save?";
        if (TMessageDialog::Execute(3, "Confirmation", this, 0, {"Yes", "No"}, question) != 0)
            return false;
    }
    if (newDefinition_) {
        library_->RegisterUserFunctionInCatalogue(AddWorkingCopy());
    } else {
        // The save goes on only when the removed-outputs check returns 1; any other answer leaves
        // the stored definition untouched.
        if (CheckRemovedOutputVariables(*stored_, *working_, this) != 1)
            return false;
        stored_->AssignFrom(*working_);
        library_->RefreshUserFunction(*stored_);
        // The stored entry's own ID is excluded, so it does not clash with its own name.
        library_->MakeNameUniqueExcept(*stored_, stored_->ID);
        library_->SaveSignal(*stored_);
        if (!scriptFailed)
            if (ISignalChartNotifier* charts = Seam<ISignalChartNotifier>()) {
                try {
                    // When the script or other controls changed, the indicator is reloaded on the
                    // charts; otherwise only its properties are applied.
                    if (frame_->Modified())
                        charts->ReloadSignalOnCharts(*stored_);
                    else
                        charts->ApplySignalPropertiesOnCharts(*stored_);
                } catch (const std::exception& e) {
                    // A chart failure is only logged, and the save still reports success because
                    // the library already holds the definition.
                    LogFailure("Updating the charts after a save", e); // the definition is written
                }
            }
    }
    SetWindowCaption(stored_->SigName);
    NotifyIndicatorListWindow();
    return true;
}

bool TScriprEditorWindow::CanCloseWindow() {
    if (!frame_ || !frame_->Modified())
        return true;
    const std::string text = FillTemplate(Dictionary().TextById(90318, "Script \"%indname%\" not saved!"),
                                          {"indname"}, {working_ ? working_->SigName : ""});
    const std::string save = Dictionary().TextById(90319, "Save");
    const std::string dontSave = Dictionary().TextById(90320, "Don't Save");
    ShowAndBringToFront();
    // During close-all there is no Cancel button: Don't Save (1) closes the window, and Save (0)
    // closes it only when the save succeeds.
    if (WindowManager().ClosingAll()) {
        const int answer = TQyeryWindow::Execute("Warning", text, this, 0, {save, dontSave});
        // A refused save keeps the edits in an open window (close-all stops at it).
        return answer == 0 ? SaveScript() : true;
    }
    const int answer = TQyeryWindow::Execute("Warning", text, this, 0,
                                             {save, dontSave, Dictionary().TextById(90321, "Cancel")});
    // Answer 0 saves and closes on success, 1 discards, and 2 (Cancel) or any other value keeps
    // the window open.
    if (answer == 0)
        return SaveScript();
    return answer == 1;
}

pugi::xml_node TScriprEditorWindow::SavePlacementToXML(pugi::xml_node parent) {
    pugi::xml_node node = TBase_Window::SavePlacementToXML(parent);
    node.append_attribute("FTradingSystemFlag") = tradingSystem_ ? 1 : 0;
    // A new definition that was never saved has an empty modelId_, so a restore from this node
    // fails and the window is dropped.
    node.append_attribute("FmodelID") = modelId_.c_str();
    return node;
}

void TScriprEditorWindow::LoadPlacementFromXML(const pugi::xml_node& node) {
    const bool tradingSystem = node.attribute("FTradingSystemFlag").as_bool();
    TSignalList* library = LibraryOf(tradingSystem);
    // LoadScript runs before the base placement so the frame exists; mustExist is true, so a
    // deleted definition leaves opened_ false.
    opened_ = library && LoadScript(tradingSystem, node.attribute("FmodelID").value(), true, *library);
    TBase_Window::LoadPlacementFromXML(node);
}

void TScriprEditorWindow::showEvent(QShowEvent* event) {
    TBase_Window::showEvent(event);
    if (frame_) {
        // Each time the window is shown it starts on the common page, and the edit actions are
        // synced to whatever has focus.
        frame_->ParamsPgControl->setCurrentWidget(frame_->CommonTabSheet);
        frame_->FocusChanged(QApplication::focusWidget());
    }
}

void TScriprEditorWindow::keyPressEvent(QKeyEvent* event) {
    // The base window's Delete-key action does not belong in an editor.
    QMainWindow::keyPressEvent(event);
}

TScriprEditorWindow* FindScriptEditorWindow(const std::string& id) {
    // The first top-level editor whose model ID matches is returned; callers keep empty IDs out,
    // because every unsaved new definition has one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<TScriprEditorWindow*>(w); editor && editor->ModelId() == id)
            return editor;
    return nullptr;
}

void CloseScriptEditors() {
    std::vector<TScriprEditorWindow*> editors; // deleting one deletes its own popups too
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<TScriprEditorWindow*>(w))
            editors.push_back(editor);
    // Only editors were collected, so the loop never touches a popup that an earlier deletion has
    // already freed.
    for (TScriprEditorWindow* editor : editors)
        delete editor;
}

TScriprEditorWindow* OpenScriptEditor(int kind, const std::string& id) {
    // A kind of 1 selects the trading-system library; any other kind opens an indicator.
    TSignalList* library = LibraryOf(kind == 1);
    if (!library)
        return nullptr;
    // An already open definition is restored, re-enabled and raised instead of being opened twice;
    // an empty ID always gets a new window.
    if (!id.empty())
        if (TScriprEditorWindow* open = FindScriptEditorWindow(id)) {
            if (open->isMinimized())
                open->showNormal();
            open->setEnabled(true);
            open->ShowAndBringToFront();
            return open;
        }
    auto* editor = new TScriprEditorWindow;
    TWindowManager& manager = WindowManager();
    editor->SetCaptionChangedEvent([&manager](IManagedWindow*) { manager.NotifyWindowListChanged(); });
    editor->OpenScript(kind == 1, id, *library);
    editor->Localize();
    manager.RegisterWindow(editor);
    editor->ShowAndBringToFront();
    return editor;
}

TScriprEditorWindow* RestoreScriptEditor(const pugi::xml_node& node) {
    auto* editor = new TScriprEditorWindow;
    try {
        // A throw is logged and then judged by Opened(), so a failed restore deletes the window
        // instead of propagating.
        editor->LoadPlacementFromXML(node);
    } catch (const std::exception& e) {
        LogFailure("Restoring a script editor", e);
    }
    if (!editor->Opened()) {
        delete editor;
        return nullptr;
    }
    TWindowManager& manager = WindowManager();
    // Unlike OpenScriptEditor, this function neither registers the window with the manager nor
    // shows it.
    editor->SetCaptionChangedEvent([&manager](IManagedWindow*) { manager.NotifyWindowListChanged(); });
    editor->Localize();
    return editor;
}

} // namespace korvane
