#pragma once
#include "core/ui/LayoutDialog.h"

#include <string>
#include <vector>

class QListWidget;

namespace korvane {

// A check list of all accounts in the account container's order, checked where the account
// carries the selection mark. Main thread.
class TAccountSelectFrame : public QWidget {
    Q_OBJECT
public:
    explicit TAccountSelectFrame(QWidget* parent = nullptr);
    void Fill();
    std::vector<std::string> SelectedIds() const;
    bool AnyChecked() const;
    QListWidget* CheckList() const { return list_; }

private:
    QListWidget* list_ = nullptr;
};

// The window in which the trader marks the accounts worked with by default; OK writes the marks
// and tells the account container's listeners. At most one exists; it frees itself on close.
// Main thread.
class TSelectAccountWindow : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TSelectAccountWindow(QWidget* owner = nullptr);
    ~TSelectAccountWindow() override;

    TAccountSelectFrame* Frame() const { return frame_; }
    void Localize();

private:
    void OkClick();
    // An error box with no icon.
    void ShowError(const std::string& text, const std::string& caption);

    TAccountSelectFrame* frame_ = nullptr;
};

// The window while it exists, else null.
TSelectAccountWindow* SelectAccountWindow();
// Brings the existing window forward, or creates, fills and shows a new one modally.
void ShowSelectAccountWindow(QWidget* owner);

} // namespace korvane
