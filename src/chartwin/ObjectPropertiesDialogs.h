#pragma once

namespace korvane {

class TGrFrame;
class TGrFrameSet;
class TRegrLine;
class TplainText;

// The properties dialogs of drawn objects that the panes open. The chart and tool dialogs
// implement it and the composition step binds it (Seam<IObjectPropertiesDialogs>); unbound, the
// panes open no dialog and their "Properties" items stay disabled. Modal; main thread.
class IObjectPropertiesDialogs {
public:
    virtual ~IObjectPropertiesDialogs() = default;
    // The regression line shown by the pane; true after OK, which has written the line.
    virtual bool EditRegressionLine(TGrFrame& pane, TRegrLine& line) = 0;
    // A comment; the body (may be null) repaints after "Set as default". True after OK, which has
    // written the comment.
    virtual bool EditComment(TGrFrameSet* body, TplainText& comment) = 0;
};

} // namespace korvane
