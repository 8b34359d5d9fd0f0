#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace korvane {

// Unwinds an import the user cancelled.
class EImportCanceled : public std::runtime_error {
public:
    EImportCanceled() : std::runtime_error("Import canceled") {}
};

// What to do with an imported definition or desktop whose name exists: skip it, add it under a
// new name, or replace the local one.
enum class TDuplicateMode { Skip = 0, Rename = 1, Replace = 2 };

// Brings the selected groups of an environment file into the program folder, group by group in
// file order, on the main thread: settings files over the local ones, definitions to their
// libraries, desktops to the desktop manager. Between groups it passes a cancel point (which
// may raise EImportCanceled) and reports the step and position. Failures end the run; what was
// written stays.
class TEnvironmentImport {
public:
    struct View {
        std::function<void(int maximum)> Start;
        std::function<void(const std::string& text)> Step;
        std::function<void(int position)> Position;
        std::function<void()> CancelPoint;
        // The list windows of the libraries refill (indicators, trading systems).
        std::function<void()> RefreshIndicatorList;
        std::function<void()> RefreshTradingSystemList;
    };

    explicit TEnvironmentImport(View view) : view_(std::move(view)) {}

    // True when every selected group was imported; otherwise Error() tells why.
    bool Run(const std::string& file, unsigned selection, TDuplicateMode mode);
    const std::string& Error() const { return error_; }
    bool SettingsImported() const { return settingsImported_; }

private:
    void Point() const {
        if (view_.CancelPoint)
            view_.CancelPoint();
    }

    View view_;
    std::string error_;
    bool settingsImported_ = false;
};

} // namespace korvane
