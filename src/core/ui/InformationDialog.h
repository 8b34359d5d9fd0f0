#pragma once
#include "core/ui/MessageWindow.h"

#include <mutex>
#include <string>
#include <vector>

namespace korvane {

// The global information window: any thread adds a line with AddMessage; the lines collect in
// the window until the user closes it, and the next line starts a new list. The window itself
// lives on the main thread (InformationDialog()).
class TInformationDialog : public TMessageWindowBase {
    Q_OBJECT
public:
    explicit TInformationDialog(QWidget* owner = nullptr);

    // Any thread: queues the text and has the main thread show it. Failures are swallowed.
    static void AddMessage(const std::string& text);

    // Main thread: appends the text when the window is open, else opens it with the text.
    void ShowText(const QString& text);
    // As ShowText, but opening the window modally; 0 when it was already open.
    int ShowTextModal(const QString& text);

    // Main thread: shows every queued text in order.
    void ShowQueued();

    void done(int result) override;

protected:
    void Localise() override;

private:
    void Append(const QString& text);
};

// The program's information window, created on first use (main thread).
TInformationDialog& InformationDialog();

} // namespace korvane
