#pragma once
#include <memory>
#include <string>

class QMenu;

namespace korvane {

class TBg;
class TcAncestor;
class TGrFrame;
class TSignalHolder;
class TsignalLabel;

// The popups of the data a pane shows: the candle popup ("ChartPopupMenu") of a bar with its
// look commands, and the indicator popup ("SignalPopupMenu") of an indicator instance, opened
// on one of its lines or on its name label, with its look, label and removal commands (a
// trading system's line: its trading-system commands instead of the look and removal ones). The
// commands check that what they act on is still on the pane; dialogs go through
// IPaneLookDialogs and IChartPropertiesDialog, and their items are disabled while those are
// unbound. Menus are owned by the caller. Main thread.
std::unique_ptr<QMenu> BuildBarMenu(TGrFrame& pane, TcAncestor& bar);
std::unique_ptr<QMenu> BuildIndicatorMenu(TGrFrame& pane, TSignalHolder& instance, TsignalLabel* label);

// The look dialog of the bar's chart type; after OK the bar's view keeps its own look. False
// when the bar has no dialog here.
bool EditBarLookOnPane(TGrFrame& pane, TcAncestor& bar);
// The instance's properties; after OK it keeps its own settings and, with new constants, is
// computed again and its indicator orders take its new parameter text. False when no dialog is
// there.
bool EditInstanceOnPane(TGrFrame& pane, TSignalHolder& instance);

// A bar's look or the instance behind an indicator line, as a double click opens them.
bool EditSeriesObjectOnPane(TGrFrame& pane, TBg& object);

// A right click on a bar or an indicator line: its popup, true when one opened.
bool PopupSeriesMenu(TGrFrame& pane, TBg* object, int x, int y);
// A right click on an indicator's name label (last view first): its instance's popup.
bool PopupIndicatorMenuAtLabel(TGrFrame& pane, int x, int y);

// The instance and its descendants leave the chart with their indicator orders and the pane's
// regression lines that follow it; the price axis is fitted again. With orders, the question
// (the label in its text) comes first; false when it was answered Cancel.
bool RemoveIndicator(TGrFrame& pane, TSignalHolder& instance, const std::string& label);

// "Edit Indicator": the script editor opens on the instance's library definition, after its
// editing password when it has one; nothing without the editor or the definition.
void EditIndicatorScript(TSignalHolder& instance);

} // namespace korvane
