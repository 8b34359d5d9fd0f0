#pragma once

namespace korvane {

class TSignalHolder;

// The properties dialog of an indicator instance just made for a chart (constants, lines,
// levels), shown with the instance as its own source. The chart and tool dialogs implement it;
// the composition step binds it with BindSeam. Unbound, a new instance is taken as it comes
// (answers 1). Answers the modal result: 1 OK, 2 Cancel. Main thread.
class IStudyInstanceDialog {
public:
    virtual int EditNewInstance(TSignalHolder& instance) = 0;

protected:
    ~IStudyInstanceDialog() = default;
};

} // namespace korvane
