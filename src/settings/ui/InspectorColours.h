#pragma once

namespace korvane {

// The inspector window's coloured mode, switched from the general properties dialog. The
// inspector window binds it through the composition step; unbound, the option takes effect
// when that window opens. Main thread.
class IInspectorColours {
public:
    virtual void SetColoredInspect(bool on) = 0;

protected:
    ~IInspectorColours() = default;
};

} // namespace korvane
