#pragma once
#include "core/ui/LayoutDialog.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace korvane {

class TDesktopManager;

// Asks for a desktop name: the box lists the known names; OK refuses an invalid name and asks
// before overwriting a known one. Main thread only.
class TSaveDesktopForm : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TSaveDesktopForm(const TDesktopManager& desktops, QWidget* owner = nullptr);
    std::string Name() const;

    QComboBox* DesktopNameComboBox = nullptr;
    QLabel* NameLabel = nullptr;

private:
    void OkClicked();
    const TDesktopManager& desktops_;
};

// Shows the form modally; with mrOk the entered name is in `name`.
int AskDesktopName(const TDesktopManager& desktops, std::string& name);

} // namespace korvane
