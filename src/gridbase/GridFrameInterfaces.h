#pragma once
#include <pugixml.hpp>

namespace korvane {

// What a window asks of its grid frame when it saves or loads a desktop node. The frame
// belongs to its window; holding this interface never owns it.
class IGridFramePersistence {
public:
    virtual void SaveToXML(pugi::xml_node parent) = 0;
    virtual void LoadFromXML(pugi::xml_node parent) = 0;
    virtual void SaveAdvProperties(pugi::xml_node advProperty) = 0;
    virtual void LoadAdvProperties(pugi::xml_node advProperty) = 0;
    virtual void LoadDefaultProperties() = 0;

protected:
    ~IGridFramePersistence() = default;
};

// Asks a grid to rebuild from its containers; windows hand it out to whoever refreshes them.
class IGridRefresh {
public:
    virtual void Refresh() = 0;

protected:
    ~IGridRefresh() = default;
};

} // namespace korvane
