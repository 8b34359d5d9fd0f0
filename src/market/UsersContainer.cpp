#include "market/UsersContainer.h"

#include <cstring>

namespace korvane {

void TKOUsersContainer::OpenFromXML(const pugi::xml_node& users) {
    for (pugi::xml_node child = users.first_child(); child; child = child.next_sibling()) {
        if (std::strcmp(child.name(), "user") != 0)
            continue;
        const std::string login = child.attribute("login").as_string();
        if (Contains(login))
            continue;
        auto user = std::make_unique<TKOUser>();
        user->login = login;
        user->market_maker_id = child.attribute("market_maker_id").as_string();
        user->phone_password = child.attribute("phone_password").as_string();
        user->user_id = child.attribute("user_id").as_string();
        items_.push_back(std::move(user));
    }
    current_ = items_.empty() ? nullptr : items_.front().get();
}

TKOUser* TKOUsersContainer::FindByName(const std::string& login) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->login == login)
            return it->get();
    return nullptr;
}

void TKOUsersContainer::Clear() {
    current_ = nullptr;
    items_.clear();
}

TKOUsersContainer& UsersContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TKOUsersContainer* container = new TKOUsersContainer;
    return *container;
}

} // namespace korvane
