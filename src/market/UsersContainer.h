#pragma once
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace korvane {

// One user of the snapshot's "users" list. Kept in memory only.
struct TKOUser {
    std::string login;
    std::string market_maker_id;
    std::string phone_password;
    std::string user_id;
};

// The users of the last snapshot in document order (normally the logged-in trader) and the
// current user, the first of them. One global instance, main thread only; filled once per
// login and cleared before the next.
class TKOUsersContainer {
public:
    // Appends every "user" child whose login is not listed yet; absent attributes read as
    // empty. The current user becomes the first listed user.
    void OpenFromXML(const pugi::xml_node& users);
    TKOUser* FindByName(const std::string& login) const; // the last with exactly that login
    bool Contains(const std::string& login) const { return FindByName(login) != nullptr; }
    void Clear();

    int Count() const { return static_cast<int>(items_.size()); }
    TKOUser& Items(int index) const { return *items_[static_cast<size_t>(index)]; }
    TKOUser* CurrentUser() const { return current_; }

private:
    std::vector<std::unique_ptr<TKOUser>> items_;
    TKOUser* current_ = nullptr;
};

TKOUsersContainer& UsersContainer();

} // namespace korvane
