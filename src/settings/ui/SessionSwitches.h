#pragma once

namespace korvane {

// The trading session's own copies of two general options, which the general properties dialog
// passes on after OK: whether plain HTTP is tried first, and the seconds between message polls.
// The composition step binds the running session; unbound (or logged out), the session reads
// the options at its next login. Main thread.
class ISessionSwitches {
public:
    virtual void SetPlainFirst(bool on) = 0;
    virtual void SetMessagingPeriod(int seconds) = 0;

protected:
    ~ISessionSwitches() = default;
};

} // namespace korvane
