#pragma once
#include <functional>
#include <string>

namespace korvane {

// The errors log: failures the trader should be able to look up later. Every line goes to the
// detailed log "ErrorsLog"; a window that lists them binds itself as the viewer. Any thread.
using ErrorsLogViewer = std::function<void(const std::string& text, int kind)>;

void SetErrorsLogViewer(ErrorsLogViewer viewer);
void ShowInErrorsLog(const std::string& text, int kind);

} // namespace korvane
