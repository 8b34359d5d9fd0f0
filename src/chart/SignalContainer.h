#pragma once
#include "chart/SignalHolder.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace korvane {

// The top indicator instances of one chart model (owned) and the data source new ones get.
// Creates, rebinds, resets, loads and saves them. Main thread only.
class TSignalContainer {
public:
    TSignalContainer() = default;
    ~TSignalContainer() { Clear(); }
    TSignalContainer(const TSignalContainer&) = delete;
    TSignalContainer& operator=(const TSignalContainer&) = delete;

    // A new instance of the library definition of that id (none when the library lacks it),
    // appended when add is set (otherwise the caller owns it through the pointer). The caller
    // compiles and starts it.
    TSignalHolder* AddSignalHolder(bool add, const std::string& definitionId, TSHDataSource* source);
    // Takes the instance out of the list and gives it back (null when not listed).
    std::unique_ptr<TSignalHolder> RemoveSignalHolder(TSignalHolder* holder);
    void RefreshHolders();
    void SetDataSource(TSHDataSource* source);
    TSHDataSource* DataSource() const { return dataSource_; }
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    TSignalHolder* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

    // Every "SignalHolder" child: loaded, started and appended; one that fails is kept as a
    // disabled instance holding its XML, which is saved back unchanged.
    void LoadFromXML(const pugi::xml_node& node);
    // Appends "SignalContainer" with the instances whose save flag is set.
    pugi::xml_node SaveToXML(pugi::xml_node& parent) const;
    // The "SignalHolder" elements that could not be loaded, kept for the next save.
    int FailedCount() const { return static_cast<int>(failed_.size()); }

private:
    std::vector<std::unique_ptr<TSignalHolder>> items_;
    std::unique_ptr<TSignalHolder> standalone_; // an instance made without add
    std::vector<std::unique_ptr<pugi::xml_document>> failed_;
    TSHDataSource* dataSource_ = nullptr;
};

} // namespace korvane
