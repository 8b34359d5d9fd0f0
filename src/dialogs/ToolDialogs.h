#pragma once
#include <memory>
#include <string>

namespace korvane {

class TBg;
class TGrFrameSet;
class TtreePrList;

// The drawing tools' dialogs by the class of the tool: the trend, horizontal and vertical lines,
// the Gann line, fan and grid and the equidistant channel and Andrew's pitchfork. Main thread.
bool HasToolDialog(const TBg& tool);
// The modal result of the tool's dialog; mrNone for a class without one.
int ShowToolDialog(bool defaultsMode, TGrFrameSet* body, TBg& tool, TtreePrList* options);
// A scratch tool of that class name for defaults mode, with the class defaults; null for a class
// without a dialog here. Detail "vertical" makes the scratch "TOrtLine" vertical.
std::unique_ptr<TBg> NewToolForDefaults(const std::string& className, const std::string& detail = {});

} // namespace korvane
