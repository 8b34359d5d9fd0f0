#pragma once
#include <string>

namespace korvane {

// A window that lists the errors log's lines, read through Seam<IErrorsLogViewer>(). The terminal
// has no such window, so it stays unbound and the lines go to the detailed log only. Called on
// the thread that met the failure.
class IErrorsLogViewer {
public:
    virtual ~IErrorsLogViewer() = default;
    virtual void ShowError(const std::string& text, int kind) = 0;
};

// The errors log: failures the trader should be able to look up later. Every line goes to the
// detailed log "ErrorsLog" and to the bound viewer, if any. Any thread.
void ShowInErrorsLog(const std::string& text, int kind);

} // namespace korvane
