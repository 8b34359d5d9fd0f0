#pragma once
#include "shell/ToolbarDescriptor.h"

#include <Qt>

#include <string>
#include <vector>

class QMainWindow;
class QToolBar;

namespace korvane {

// Remembers where each registered toolbar of a main window is docked (dock, row, position,
// size) and puts it back; its XML element lives in the owner's desktop node. The docks are the
// main window's toolbar areas under names. Qt floats toolbars only when the user drags them, so
// a toolbar stored as floating is put back in its dock. Main thread only.
class TtoolBarDlist {
public:
    explicit TtoolBarDlist(QMainWindow* owner) : owner_(owner) {}

    void AddDock(const std::string& name, Qt::ToolBarArea area);
    void AddToolbar(QToolBar* toolbar);
    // The stored place of a registered toolbar, or null.
    TToolbarPlace* Find(const QToolBar* toolbar);

    void Capture(QToolBar* toolbar);
    void CaptureAll();
    void Restore(QToolBar* toolbar);
    void RestoreAll();
    // While frozen, captures are ignored.
    void SetFrozen(bool frozen);
    bool Frozen(const QToolBar* toolbar) const;

    void WriteXML(pugi::xml_node parent);
    // Reads the element when the parent has one, then restores every toolbar.
    void ReadXML(const pugi::xml_node& parent);

    bool Loaded = false;
    TToolbarFlags Flags;

private:
    struct Entry {
        QToolBar* toolbar;
        TToolbarPlace place;
        bool frozen = false;
    };
    Entry* FindEntry(const QToolBar* toolbar);
    std::string DockName(Qt::ToolBarArea area) const;
    Qt::ToolBarArea DockArea(const std::string& name) const;

    QMainWindow* owner_;
    std::vector<std::pair<std::string, Qt::ToolBarArea>> docks_;
    std::vector<Entry> entries_;
};

} // namespace korvane
