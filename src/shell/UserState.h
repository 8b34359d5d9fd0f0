#pragma once

namespace korvane {

// The trader's own state (the per-user data file and the lists in it), loaded after each login
// and saved at logout and exit. The composition step binds the user state container; unbound,
// nothing is loaded or saved. Failures raise; the callers log them and go on. Main thread.
class IUserState {
public:
    virtual void Load() = 0;
    virtual void Save() = 0;

protected:
    ~IUserState() = default;
};

} // namespace korvane
