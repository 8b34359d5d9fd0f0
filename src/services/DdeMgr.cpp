/*
 * Keeps the registered topics and items in vectors, with case-insensitive name maps holding their
 * indexes, and answers the server's connect, advise and request calls from them. RegisterItem
 * builds the tables. AdviseStart marks an item as advised and starts its source once. After that,
 * SetItemValue stores each value of an advised item and posts an advise for it.
 */
#include "services/DdeMgr.h"

namespace korvane {

// server_ is declared last, so the service name, starter and tables already exist when it is built
// with a reference to this object.
TDdeMgr::TDdeMgr(const std::string& folder, const std::string& service, SourceStarter startSource)
    : service_(service), startSource_(std::move(startSource)), server_(folder, service, *this) {}

TDdeMgr::TDdeTopic* TDdeMgr::FindTopic(const std::string& name) {
    const auto it = topicsByName_.find(name);
    // The maps hold indexes, not pointers; entries are only appended, never removed, so the
    // indexes stay valid as the vectors grow.
    return it == topicsByName_.end() ? nullptr : &topics_[it->second];
}

TDdeMgr::TDdeItem* TDdeMgr::FindItem(const std::string& topic, const std::string& item) {
    TDdeTopic* t = FindTopic(topic);
    if (!t)
        return nullptr;
    const auto it = t->ByName.find(item);
    return it == t->ByName.end() ? nullptr : &t->Items[it->second];
}

bool TDdeMgr::RegisterItem(const std::string& topic, const std::string& item) {
    TDdeTopic* t = FindTopic(topic);
    if (!t) {
        // The index is taken before emplace_back, so it equals the new topic's position.
        topicsByName_.emplace(topic, topics_.size());
        t = &topics_.emplace_back();
        t->Name = topic;
    }
    if (t->ByName.count(item))
        return false;
    t->ByName.emplace(item, t->Items.size());
    t->Items.push_back({item, {}, false});
    return true;
}

void TDdeMgr::SetItemValue(const std::string& topic, const std::string& item, const std::string& value) {
    TDdeTopic* t = FindTopic(topic);
    if (!t)
        return;
    const auto it = t->ByName.find(item);
    if (it == t->ByName.end())
        return;
    TDdeItem& i = t->Items[it->second];
    if (!i.Advising)
        return;
    // A value set before any advise is dropped, so Request answers "" until the item is both
    // advised and set.
    i.Value = value;
    server_.PostAdvise(t->Name, i.Name);
}

int TDdeMgr::ItemCount() const {
    size_t count = 0;
    for (const TDdeTopic& t : topics_)
        count += t.Items.size();
    return static_cast<int>(count);
}

std::vector<std::string> TDdeMgr::TopicNames() const {
    std::vector<std::string> names;
    for (const TDdeTopic& t : topics_)
        names.push_back(t.Name);
    return names;
}

std::vector<std::string> TDdeMgr::ItemNames(const std::string& topic) const {
    std::vector<std::string> names;
    const auto it = topicsByName_.find(topic);
    if (it != topicsByName_.end())
        for (const TDdeItem& i : topics_[it->second].Items)
            names.push_back(i.Name);
    return names;
}

std::optional<std::string> TDdeMgr::Connect(const std::string& service, const std::string& topic) {
    // The service compares without case; the answer is the topic's registered spelling.
    if (!SameText(service, service_))
        return std::nullopt;
    const TDdeTopic* t = FindTopic(topic);
    return t ? std::optional<std::string>(t->Name) : std::nullopt;
}

std::optional<std::string> TDdeMgr::AdviseStart(const std::string& topic, const std::string& item,
                                                const std::string& format) {
    if (format != "CF_TEXT")
        return std::nullopt;
    TDdeItem* i = FindItem(topic, item);
    if (!i)
        return std::nullopt;
    if (!i->Advising) {
        i->Advising = true;
        // The source starts only on an item's first accepted advise and receives the registered
        // spellings of the topic and item.
        if (startSource_)
            startSource_(FindTopic(topic)->Name, i->Name);
    }
    return i->Name;
}

std::optional<std::string> TDdeMgr::Request(const std::string& topic, const std::string& item,
                                            const std::string&) {
    const TDdeItem* i = FindItem(topic, item);
    return i ? std::optional<std::string>(i->Value) : std::nullopt;
}

} // namespace korvane
