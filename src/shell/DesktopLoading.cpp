// The desktop manager's side that drives the window manager: loading and saving desktops, and the
// one instance hooked into the window manager's desktop load and save. Apart from the rest of the
// manager so that the desktop files can be read without any window code.
#include "shell/DesktopManager.h"

#include "core/DetailedLog.h"
#include "shell/WindowManager.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace korvane {

namespace {

std::unique_ptr<TDesktopManager> globalManager;

} // namespace

bool TDesktopManager::SaveAs(const std::string& name) {
    const bool saved = WindowManager().SaveDesktop(DesktopFile(name));
    AddName(name);
    current_ = name;
    return SaveIndex() && saved;
}

bool TDesktopManager::SaveCurrent() {
    const bool saved =
        WindowManager().SaveDesktop(current_.empty() ? DefaultDesktopFile() : DesktopFile(current_));
    return SaveIndex() && saved;
}

bool TDesktopManager::LoadByIndex(int index) {
    if (index < 0 || index >= Count() || !fs::exists(DesktopFile(names_[index])))
        return false;
    current_ = names_[index];
    WindowManager().CloseAll();
    WindowManager().LoadDesktop(DesktopFile(current_));
    DesktopLoadedToListeners();
    return true;
}

void TDesktopManager::LoadDefault() {
    current_.clear();
    WindowManager().CloseAll();
    WindowManager().LoadDesktop(DefaultDesktopFile());
    DesktopLoadedToListeners();
}

void TDesktopManager::LoadCurrentOrDefault() {
    if (current_.empty() || !LoadByIndex(CurrentIndex()))
        LoadDefault();
}

TDesktopManager& CreateDesktopManager() {
    if (!globalManager) {
        globalManager = std::make_unique<TDesktopManager>();
        try {
            globalManager->Scan();
        } catch (const std::exception& e) {
            LogFailure("Scan desktops", e); // the program goes on with what was read
        }
        TDesktopManager* manager = globalManager.get();
        WindowManager().SetDesktopParts(
            {[manager](pugi::xml_document& doc) { manager->LoadPartsFromDocument(doc); },
             [manager](pugi::xml_document& doc) { manager->SavePartsToDocument(doc); }});
    }
    return *globalManager;
}

TDesktopManager* DesktopManagerOrNull() {
    return globalManager.get();
}

TDesktopManager& DesktopManager() {
    return globalManager ? *globalManager : CreateDesktopManager();
}

void FreeDesktopManager(bool saveIndex) {
    if (!globalManager)
        return;
    if (saveIndex)
        globalManager->SaveIndex();
    WindowManager().SetDesktopParts({});
    globalManager.reset();
}

} // namespace korvane
