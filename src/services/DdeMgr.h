#pragma once
#include "platform/DdeServer.h"
#include "platform/TextCase.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvane {

// The quote server's topics and items and its answers to clients. Created, used and freed on
// the quote-server thread (TDdeThread). An item starts with an empty value and no advise; the
// first accepted advise asks for its value source (startSource) and from then on every value
// set is stored and advised. A further advise only joins that conversation to the loop.
class TDdeMgr final : public IDdeTransactions {
public:
    using SourceStarter = std::function<void(const std::string& topic, const std::string& item)>;

    TDdeMgr(const std::string& folder, const std::string& service, SourceStarter startSource);

    TDdeServer::ListenResult Start() { return server_.Listen(); }
    TDdeServer& Server() { return server_; }

    // True when the item is new; names compare without case.
    bool RegisterItem(const std::string& topic, const std::string& item);
    // Stores and advises the value of an advised item; otherwise nothing.
    void SetItemValue(const std::string& topic, const std::string& item, const std::string& value);

    int TopicCount() const { return static_cast<int>(topics_.size()); }
    int ItemCount() const;
    // Topic names in registration order, and the item names of one topic.
    std::vector<std::string> TopicNames() const;
    std::vector<std::string> ItemNames(const std::string& topic) const;

    std::optional<std::string> Connect(const std::string& service, const std::string& topic) override;
    std::optional<std::string> AdviseStart(const std::string& topic, const std::string& item,
                                           const std::string& format) override;
    std::optional<std::string> Request(const std::string& topic, const std::string& item,
                                       const std::string& format) override;

private:
    struct TDdeItem {
        std::string Name;
        std::string Value;
        bool Advising = false;
    };
    struct TDdeTopic {
        std::string Name;
        std::vector<TDdeItem> Items;
        std::unordered_map<std::string, size_t, TextCaseHash, TextCaseEqual> ByName;
    };
    TDdeTopic* FindTopic(const std::string& name);
    TDdeItem* FindItem(const std::string& topic, const std::string& item);

    std::string service_;
    SourceStarter startSource_;
    std::vector<TDdeTopic> topics_;
    std::unordered_map<std::string, size_t, TextCaseHash, TextCaseEqual> topicsByName_;
    TDdeServer server_;
};

} // namespace korvane
