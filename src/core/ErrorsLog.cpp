/*
 * Writes each errors-log line at level ERROR with the current time, then passes it to any bound
 * viewer.
 */
#include "core/ErrorsLog.h"

#include "core/DetailedLog.h"
#include "core/Seam.h"

namespace korvane {

void ShowInErrorsLog(const std::string& text, int kind) {
    WriteLog(text, "ErrorsLog", LogLevel::Error, Now());
    if (IErrorsLogViewer* viewer = Seam<IErrorsLogViewer>())
        viewer->ShowError(text, kind);
}

} // namespace korvane
