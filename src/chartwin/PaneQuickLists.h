#pragma once

class QMenu;

namespace korvane {

class TGrFrame;
class TSignalHolder;

// The indicator quick list of a pane's popups: one item per definition of the indicator library
// whose quick-list flag is on, in library order, captioned with its name, made afresh on each
// opening so that a flag changed in the library shows at once. A click attaches the definition
// to the pane's chart (with a parent instance, computed on it) through Seam<IPaneStudies>() and
// repaints on success. The submenu is disabled when it is empty or nothing can attach. Main
// thread.
void FillIndicatorQuickList(QMenu& submenu, TGrFrame& pane, TSignalHolder* parent);

// The trading-system quick list of a price pane's popup: the same for the trading-system
// library; a click attaches a new instance to the pane's chart after asking for its settings.
void FillTradingSystemQuickList(QMenu& submenu, TGrFrame& pane);

} // namespace korvane
