#pragma once

namespace korvane {

// The navigator's "Activity log upload" command; the side services answer it through the
// composition step (Seam<IActivityLogUpload>()); unbound, the command does nothing. Main thread.
class IActivityLogUpload {
public:
    virtual void ShowActivityLogUpload() = 0;

protected:
    ~IActivityLogUpload() = default;
};

} // namespace korvane
