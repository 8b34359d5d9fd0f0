#pragma once
#include <string>
#include <vector>

namespace korvane {

// Listener of one or several server settings, told the name of a setting that a message changed.
class ISettingsUpDateWaiter {
public:
    virtual void SettingUpdated(const std::string& name) = 0;

protected:
    ~ISettingsUpDateWaiter() = default;
};

// Registrations of (listener, setting name), kept by identity and not owned; one listener may be
// registered several times. Main thread only; a listener's failure propagates to the caller.
class TSettingsUpDateWaiterList {
public:
    void AddWaiter(ISettingsUpDateWaiter* waiter, const std::string& name);
    void RemoveWaiter(ISettingsUpDateWaiter* waiter); // every registration of it
    void NotifyByName(const std::string& name);
    int Count() const { return static_cast<int>(items_.size()); }

private:
    struct TSettingsUpDateWaiterHolder {
        ISettingsUpDateWaiter* Waiter;
        std::string Name;
    };
    std::vector<TSettingsUpDateWaiterHolder> items_;
};

} // namespace korvane
