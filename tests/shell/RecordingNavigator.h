#pragma once
// Records what start-up and shut-down ask of the navigator; its desktop loads succeed.
#include "shell/NavigatorInterface.h"

#include <string>
#include <vector>

namespace korvane::test {

class TRecordingNavigator : public INavigator {
public:
    void ShowNavigator() override {}
    void SetNavigatorEnabled(bool enabled) override { calls.push_back(enabled ? "enable" : "disable"); }
    void LoginStateChanged(bool) override {}
    void HideAllManagedWindows() override { calls.push_back("hide all"); }
    void ActivateCurrentWindow() override {}
    bool LoadCurrentOrDefaultDesktop() override {
        calls.push_back("load desktop");
        return true;
    }
    void SaveCurrentDesktop() override { calls.push_back("save desktop"); }
    void SaveDesktopIndex() override { calls.push_back("save index"); }
    void FillTrayMenu(QMenu&, const std::vector<std::string>&) override {}
    std::vector<std::string> calls;
};

} // namespace korvane::test
