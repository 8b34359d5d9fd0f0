#pragma once
#include "shell/UserState.h"

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace korvane {

// A per-user list kept in the per-user data file (the indicator orders, the price alerts): reads
// and writes its own element under the file's root. Failures raise. Main thread.
class IUserStateList {
public:
    virtual ~IUserStateList() = default;
    virtual void LoadFromUserData(pugi::xml_node root) = 0;
    virtual void SaveToUserData(pugi::xml_node root) = 0;
};

// The trader's own state: loads and saves the per-user data file with the lists that live in it,
// in the order they were added. Load and Save run on the main thread and swallow failures (logged;
// the lists keep what they had). Any thread asks for a save with PostSave. One global instance.
class TUserStateContainer final : public IUserState {
public:
    // After login (and for an off-line start): the file, then each list, then every chart's
    // indicator-events flag is cleared.
    void Load() override;
    void Save() override;
    // Queues one Save on the main thread; callable from any thread.
    void PostSave();

    // The lists, set by their subsystem; the container does not own them. Without lists the file
    // is written back as it was read.
    void SetLists(std::vector<IUserStateList*> lists) { lists_ = std::move(lists); }

private:
    std::vector<IUserStateList*> lists_;
};

TUserStateContainer& UserStateContainer();

} // namespace korvane
