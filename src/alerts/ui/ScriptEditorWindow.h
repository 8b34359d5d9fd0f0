#pragma once
#include "shell/BaseWindow.h"

#include <memory>
#include <string>

namespace korvane {

class TScriptEditorFrame;
class TSignal;
class TSignalList;

// The managed window in which one indicator (mode 0) or trading-system (mode 1) definition is
// edited: it owns the working copy its frame edits, saves the copy into its library and tells
// the charts, the running trading systems, the function catalogue and the library windows. At
// most one window per definition; it frees itself when closed. Main thread.
class TScriprEditorWindow : public TBase_Window {
    Q_OBJECT
public:
    static constexpr const char* WindowType = "TScriprEditorWindow";

    TScriprEditorWindow();
    ~TScriprEditorWindow() override;

    // LoadScript with must-exist false, as the opening from a library does.
    void OpenScript(bool tradingSystem, const std::string& id, TSignalList& library);
    // Binds the window to the definition of that ID (a new definition when none has it). False,
    // loading nothing, when none has it and it must exist.
    bool LoadScript(bool tradingSystem, const std::string& id, bool mustExist, TSignalList& library);
    // Checks the edit and writes it into the library; false when a check or question refused.
    bool SaveScript();
    bool Opened() const { return opened_; }

    bool TradingSystemFlag() const { return tradingSystem_; }
    const std::string& ModelId() const { return modelId_; }
    TScriptEditorFrame* Frame() const { return frame_; }
    TSignal* WorkingCopy() const { return working_.get(); }
    bool NewDefinition() const { return newDefinition_; }

    // "FTradingSystemFlag" and "FmodelID" beside the base placement.
    pugi::xml_node SavePlacementToXML(pugi::xml_node parent) override;
    void LoadPlacementFromXML(const pugi::xml_node& node) override;
    // The unsaved-changes question: Save, Don't Save and Cancel (no Cancel while the window
    // manager closes every window).
    bool CanCloseWindow() override;
    void Localize() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateFrame();
    bool SaveTradingSystem(bool scriptFailed);
    bool SaveIndicator(bool scriptFailed);
    // A new definition's first save: the copy joins the library under a free name and is written.
    TSignal& AddWorkingCopy();

    TScriptEditorFrame* frame_ = nullptr;
    bool tradingSystem_ = false;
    std::string modelId_;
    TSignalList* library_ = nullptr;
    TSignal* stored_ = nullptr;
    std::unique_ptr<TSignal> working_;
    bool newDefinition_ = true;
    std::string editingEntry_;
    bool opened_ = false;
};

// The open editor of that definition (exact ID), or null.
TScriprEditorWindow* FindScriptEditorWindow(const std::string& id);

// Frees every open editor without questions (the program or a test ends).
void CloseScriptEditors();

// Kind 0 an indicator, 1 a trading system; an empty ID opens a new definition. An open editor of
// the same ID comes to the front instead of a second one. Null without the library.
TScriprEditorWindow* OpenScriptEditor(int kind, const std::string& id);

// A desktop's editor node: the window of its definition, or null (and nothing shown) when the
// definition is gone.
TScriprEditorWindow* RestoreScriptEditor(const pugi::xml_node& node);

} // namespace korvane
