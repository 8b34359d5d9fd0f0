#pragma once
#include "shell/WindowArranger.h"

#include <QObject>

#include <string>

namespace korvane {

class TLeftToolWindow;

// The navigator's arrange commands, from its Window menu, its window toolbar and the tray:
// Tile Horizontally, Tile Vertically, Cascade, snap to grid (Ctrl+Alt+F), Restore Default
// Arrangement and Just Chart. A child of the navigator; main thread.
class TWindowArrangeCommands : public QObject {
    Q_OBJECT
public:
    explicit TWindowArrangeCommands(TLeftToolWindow& navigator);

    // The monitor mode the keys held ask for: spread with Shift, the navigator's monitor with
    // Ctrl, else each window's own.
    static TMonitorMode ArrangeKeyState(Qt::KeyboardModifiers modifiers);

    // While the navigator stays visible it first fits itself to the work area.
    void Arrange(TArrangeLayout layout, TMonitorMode mode);
    // Closes every window and loads the desktop file of that name from the language data
    // folder, keeping the navigator where it is; false when the file could not be loaded.
    bool LoadArrangement(const std::string& fileName);
    // The Restore Default Arrangement command: asks first while systems trade automatically.
    void RestoreDefaultArrangement();
    void JustChart();

private:
    TLeftToolWindow& navigator_;
};

} // namespace korvane
