#pragma once
#include <memory>
#include <string>

namespace korvane {

class TBg;
class TGrFrame;
class TGrFrameSet;
class TRegrLine;
class TtreePrList;

// The drawn objects' dialogs by the class of the object: the trend, horizontal and vertical
// lines, the Gann line, fan and grid, the equidistant channel, Andrew's pitchfork, the Fibonacci
// tools and the symbols as tools of a chart body; the regression lines and channels over a pane;
// and, in defaults mode, each of these, the comments and the trading lines by class name. Main
// thread.
bool HasToolDialog(const TBg& tool);
// The modal result of the tool's dialog; mrNone for a class without one.
int ShowToolDialog(bool defaultsMode, TGrFrameSet* body, TBg& tool, TtreePrList* options);
// The regression line's or its channel's dialog.
int ShowRegressionDialog(bool defaultsMode, TGrFrame* pane, TRegrLine& line, TtreePrList* options);
// A scratch object of that class name for defaults mode, with the class defaults; null for a
// class without a dialog here. Detail "vertical" makes the scratch "TOrtLine" vertical.
std::unique_ptr<TBg> NewToolForDefaults(const std::string& className, const std::string& detail = {});
// The defaults-mode dialog of that class over a scratch object; mrNone for a class without one.
int ShowToolDefaultsDialog(const std::string& className, const std::string& detail, TtreePrList* options);

} // namespace korvane
