#pragma once
#include <memory>

class QMenu;

namespace korvane {

class TBg;
class TcAncestor;
class TGrFrame;
class TSignalHolder;
class TsignalLabel;

// The popups of the data a pane shows: the candle popup ("ChartPopupMenu") of a bar with its
// look commands, and the indicator popup ("SignalPopupMenu") of an indicator instance, opened
// on one of its lines or on its name label, with its look, label and removal commands. The
// commands check that what they act on is still on the pane; dialogs go through
// IPaneLookDialogs and IChartPropertiesDialog, and their items are disabled while those are
// unbound. Menus are owned by the caller. Main thread.
std::unique_ptr<QMenu> BuildBarMenu(TGrFrame& pane, TcAncestor& bar);
std::unique_ptr<QMenu> BuildIndicatorMenu(TGrFrame& pane, TSignalHolder& instance, TsignalLabel* label);

// A right click on a bar or an indicator line: its popup, true when one opened.
bool PopupSeriesMenu(TGrFrame& pane, TBg* object, int x, int y);
// A right click on an indicator's name label (last view first): its instance's popup.
bool PopupIndicatorMenuAtLabel(TGrFrame& pane, int x, int y);

// The instance and its descendants leave the chart; the price axis is fitted again.
void RemoveIndicator(TGrFrame& pane, TSignalHolder& instance);

} // namespace korvane
