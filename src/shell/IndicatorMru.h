#pragma once

namespace korvane {

// The indicators' most-recently-used list "MRUList.dat": read during start-up, written at exit.
// The indicator library binds it through the composition step; unbound, there is no list.
// Failures raise; the shut-down logs them and goes on. Main thread.
class IIndicatorMru {
public:
    virtual void Load() = 0;
    virtual void Save() = 0;

protected:
    ~IIndicatorMru() = default;
};

} // namespace korvane
