#pragma once
#include <string>

class QWidget;

namespace korvane {

class TGraphBase_Window;
class TSignal;
class TSignalHolder;

// Adds an instance of the indicator library's definition to the chart: counts the use, checks
// the tick chart, shows the instance dialog, compiles, chooses the pane (asking when the
// definition's placement leaves a choice) and shows it there. With a parent instance the new
// one is computed on the parent's output `parentVarName` (empty: its last output). False when
// the attachment was abandoned after the instance was made (dialog or pane question cancelled,
// the script did not compile) or the ID names no indicator definition; the chart is then as it
// was. A window that is not a chart (null) gets nothing and answers true. Main thread.
bool AttachStudyToChart(TGraphBase_Window* window, const std::string& definitionId,
                        TSignalHolder* parent = nullptr, const std::string& parentVarName = "");

// The instance dialog for a new instance: 2 without an instance, else its modal result; OK
// gives the instance its own looks. The hint texts follow in every case.
int EditNewStudyInstance(TSignalHolder* instance);

// The "Indicator constants" window on the instance's own parameters: 2 without an instance or
// (after saying so) without parameters, else its modal result.
int EditStudyConstants(TSignalHolder* instance);

// Before an edited indicator replaces the stored one: the outputs the edit removed that indicator
// orders still use go through the correction dialog. 1 when nothing is in the way or the orders
// were corrected, 2 when the user cancelled the edit.
int CheckRemovedOutputVariables(const TSignal& stored, const TSignal& edited, QWidget* owner = nullptr);

} // namespace korvane
