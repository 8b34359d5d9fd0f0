#pragma once
// A tool-alert list that records what the tools register, update and remove.
#include "chart/DrawToolAlerts.h"

#include <map>
#include <string>
#include <vector>

namespace korvane::test {

// Records what the tools register; List is the seam it stands for.
template <class List> class TRecordingAlerts : public List {
public:
    void Add(const TToolAlert& alert, bool startAtMarket) override {
        calls.push_back("add " + alert.Id + (startAtMarket ? " market" : ""));
        stored[alert.Id] = alert;
    }
    void Update(const TToolAlert& alert) override {
        if (stored.count(alert.Id)) {
            calls.push_back("update " + alert.Id);
            stored[alert.Id] = alert;
        }
    }
    void Remove(const std::string& id) override {
        calls.push_back("remove " + id);
        stored.erase(id);
    }
    std::optional<std::vector<std::string>> Ids() const override {
        std::vector<std::string> ids;
        for (const auto& [id, alert] : stored)
            ids.push_back(id);
        return ids;
    }
    std::vector<std::string> calls;
    std::map<std::string, TToolAlert> stored;
};
using TRecordingList = TRecordingAlerts<IDrawToolAlertList>;

} // namespace korvane::test
