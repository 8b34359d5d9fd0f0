#pragma once
#include <functional>
#include <string>

namespace korvane {

// Message boxes asked for by model code (load failures and the like). The widget layer
// installs the handler that shows them; model code only calls ShowMessageBox, from any
// thread (the handler runs on the main thread). Without a handler the text goes to the
// detailed log "InternalError".
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

using MessageBoxHandler =
    std::function<void(const std::string& text, const std::string& caption, TMsgDlgType type)>;

void SetMessageBoxHandler(MessageBoxHandler handler);
void ShowMessageBox(const std::string& text, const std::string& caption, TMsgDlgType type);

} // namespace korvane
