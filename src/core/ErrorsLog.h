#pragma once
#include <string>

namespace korvane {

// The window that lists the errors log's lines (a later subsystem implements it and the
// composition step binds it, read through Seam<IErrorsLogViewer>()). Called on the thread that
// met the failure.
class IErrorsLogViewer {
public:
    virtual ~IErrorsLogViewer() = default;
    virtual void ShowError(const std::string& text, int kind) = 0;
};

// The errors log: failures the trader should be able to look up later. Every line goes to the
// detailed log "ErrorsLog" and to the bound viewer, if any. Any thread.
void ShowInErrorsLog(const std::string& text, int kind);

} // namespace korvane
