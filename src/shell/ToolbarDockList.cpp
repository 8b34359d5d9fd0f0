/*
 * Tracks where each registered toolbar of a main window sits and puts it back. Docks are named
 * toolbar areas, and each entry pairs a toolbar with its stored place and a frozen flag. Capture
 * reads a toolbar's live geometry and derives its row and position from the other visible toolbars
 * docked in the same area. RestoreAll re-adds the toolbars in row, then position order, with
 * breaks between rows. The XML methods go through ToolbarDescriptor, keyed by each toolbar's
 * object name. All lookups are linear and the first match wins.
 */
#include "shell/ToolbarDockList.h"

#include <QMainWindow>
#include <QToolBar>

#include <algorithm>
#include <set>

namespace korvane {

namespace {

// In the left and right areas, rows lie side by side along x; in the top and bottom areas they
// stack along y.
bool Vertical(Qt::ToolBarArea area) {
    return area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea;
}

} // namespace

// Duplicates are not checked: DockName answers the first name for an area, and DockArea the first
// area for a name.
void TtoolBarDlist::AddDock(const std::string& name, Qt::ToolBarArea area) {
    docks_.emplace_back(name, area);
}

// A toolbar already registered is ignored; a new one starts with a default place.
void TtoolBarDlist::AddToolbar(QToolBar* toolbar) {
    if (!FindEntry(toolbar))
        entries_.push_back({toolbar, {}, false});
}

TtoolBarDlist::Entry* TtoolBarDlist::FindEntry(const QToolBar* toolbar) {
    for (Entry& e : entries_)
        if (e.toolbar == toolbar)
            return &e;
    return nullptr;
}

TToolbarPlace* TtoolBarDlist::Find(const QToolBar* toolbar) {
    Entry* e = FindEntry(toolbar);
    return e ? &e->place : nullptr;
}

// A toolbar that is not registered counts as not frozen.
bool TtoolBarDlist::Frozen(const QToolBar* toolbar) const {
    for (const Entry& e : entries_)
        if (e.toolbar == toolbar)
            return e.frozen;
    return false;
}

std::string TtoolBarDlist::DockName(Qt::ToolBarArea area) const {
    for (const auto& [name, a] : docks_)
        if (a == area)
            return name;
    return {};
}

Qt::ToolBarArea TtoolBarDlist::DockArea(const std::string& name) const {
    for (const auto& [n, a] : docks_)
        if (n == name)
            return a;
    return Qt::NoToolBarArea;
}

void TtoolBarDlist::Capture(QToolBar* toolbar) {
    Entry* e = FindEntry(toolbar);
    if (!e || e->frozen)
        return;
    TToolbarPlace& p = e->place;
    const Qt::ToolBarArea area = owner_->toolBarArea(toolbar);
    p.Floating = toolbar->isFloating();
    // The dock name is also empty when the area has no registered name.
    p.Dock = p.Floating ? std::string() : DockName(area);
    p.Width = toolbar->width();
    p.Height = toolbar->height();
    p.Left = toolbar->x();
    p.Top = toolbar->y();
    // Docked toolbars keep their last floating coordinates.
    if (p.Floating) {
        p.FloatingX = toolbar->x();
        p.FloatingY = toolbar->y();
    }
    // Rows (lines across the dock) and positions along them, from the toolbars' places.
    const bool vertical = Vertical(area);
    std::set<int> rows;
    int position = 0;
    // The captured toolbar is counted here too: it adds its own row, but it never raises its own
    // position, because its along value is not less than itself.
    for (QToolBar* other : owner_->findChildren<QToolBar*>()) {
        if (other->isFloating() || owner_->toolBarArea(other) != area || !other->isVisibleTo(owner_))
            continue;
        const int across = vertical ? other->x() : other->y();
        const int along = vertical ? other->y() : other->x();
        // Rows are the distinct across coordinates, and the row index is their rank. For example,
        // in the top area with toolbars at y=0, y=0 and y=30, rows are {0,30}; a toolbar at y=30
        // gets row 1, and one at y=0, x=200 next to one at x=0 gets position 1.
        rows.insert(across);
        if (across == (vertical ? toolbar->x() : toolbar->y()) &&
            along < (vertical ? toolbar->y() : toolbar->x()))
            ++position;
    }
    p.DockRow =
        static_cast<int32_t>(std::distance(rows.begin(), rows.find(vertical ? toolbar->x() : toolbar->y())));
    // When the toolbar's own coordinate is not in the set (it is hidden, floating or in another
    // area), find returns end, the distance equals the size, and the row falls back to 0.
    if (p.DockRow >= static_cast<int32_t>(rows.size()))
        p.DockRow = 0;
    p.DockPos = position;
}

void TtoolBarDlist::CaptureAll() {
    for (Entry& e : entries_)
        Capture(e.toolbar);
}

void TtoolBarDlist::Restore(QToolBar* toolbar) {
    Entry* e = FindEntry(toolbar);
    if (!e)
        return;
    // An unknown or empty dock name leaves the toolbar in its current area, so a floating toolbar
    // is docked where it belongs.
    Qt::ToolBarArea area = DockArea(e->place.Dock);
    if (area == Qt::NoToolBarArea)
        area = owner_->toolBarArea(toolbar);
    // The hidden state is read first and set back after re-adding, so the move does not change
    // whether the toolbar is shown.
    const bool hidden = toolbar->isHidden();
    // A break left from an earlier restore is removed; RestoreAll inserts new breaks where the
    // rows change.
    owner_->removeToolBarBreak(toolbar);
    owner_->addToolBar(area, toolbar);
    toolbar->setHidden(hidden);
}

void TtoolBarDlist::RestoreAll() {
    // Docked in row, then position order; a new row starts with a break.
    std::vector<Entry*> order;
    for (Entry& e : entries_)
        order.push_back(&e);
    // Sorts across all areas together; stable_sort keeps registration order when row and position
    // are equal.
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return std::tie(a->place.DockRow, a->place.DockPos) < std::tie(b->place.DockRow, b->place.DockPos);
    });
    // Holds the current row for each area. The first toolbar in an area gets no break, and a
    // change of row inserts one. For example, top-area rows 0, 0, 1 put a break before the third
    // toolbar.
    std::vector<std::pair<Qt::ToolBarArea, int>> lastRow;
    for (Entry* e : order) {
        Restore(e->toolbar);
        const Qt::ToolBarArea area = owner_->toolBarArea(e->toolbar);
        auto row =
            std::find_if(lastRow.begin(), lastRow.end(), [&](const auto& r) { return r.first == area; });
        if (row == lastRow.end()) {
            lastRow.emplace_back(area, e->place.DockRow);
        } else if (row->second != e->place.DockRow) {
            owner_->insertToolBarBreak(e->toolbar);
            row->second = e->place.DockRow;
        }
    }
}

void TtoolBarDlist::SetFrozen(bool frozen) {
    for (Entry& e : entries_)
        e.frozen = frozen;
}

// Toolbars that share an object name produce duplicate child elements.
void TtoolBarDlist::WriteXML(pugi::xml_node parent) {
    TToolbarPlaces places;
    for (const Entry& e : entries_)
        places.emplace_back(e.toolbar->objectName().toStdString(), e.place);
    WriteToolbarPlaces(parent, Flags, places);
}

void TtoolBarDlist::ReadXML(const pugi::xml_node& parent) {
    TToolbarPlaces places;
    // Starts from the current places, so toolbars without an element keep theirs. Index i matches
    // entries_ because the reader does not reorder the list.
    for (const Entry& e : entries_)
        places.emplace_back(e.toolbar->objectName().toStdString(), e.place);
    if (!ReadToolbarPlaces(parent, Flags, places))
        return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        entries_[i].place = places[i].second;
        // A dock name that is not registered is cleared, so Restore keeps the toolbar's current
        // area.
        if (DockArea(entries_[i].place.Dock) == Qt::NoToolBarArea)
            entries_[i].place.Dock.clear();
    }
    RestoreAll();
}

} // namespace korvane
