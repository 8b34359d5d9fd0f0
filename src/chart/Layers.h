#pragma once
#include "core/TreeBrowserObject.h"
#include "settings/ColorConstants.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {

// An unknown or duplicate layer name.
class ElayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TLayerSet;

// One visibility layer of a chart window: objects on it paint only while it is visible, are
// hit only while it is selectable, and blend their colours toward the chart background by its
// clarity. Shown as a node of the layer manager's tree. Owned by its TLayerSet; main thread.
class Tlayer : public TTreeBrowserObject {
public:
    static constexpr int32_t ShownImage = 7;
    static constexpr int32_t HiddenImage = 6;

    // The caption is the dictionary's text for the name, the default caption when it has none.
    Tlayer(const std::string& name, int id, const std::string& defaultCaption);

    const std::string& Name() const { return name_; }
    int Id() const { return id_; }
    TLayerSet* Set() const { return set_; }

    bool IsVisible() const { return (flags_ & HiddenFlag) == 0; }
    bool IsSelectable() const { return (flags_ & UnselectableFlag) == 0; }
    // Also shows the shown or hidden picture on the layer's node.
    void SetVisible(bool visible);
    void SetSelectable(bool selectable);

    uint8_t Clarity = 255; // 255 full colour, 0 the background colour

    // Each byte of the colour moved toward the chart background ("BackColor") by the clarity.
    TColor BlendColor(TColor color) const;

    TTreeNode* AddToTree(ITreeBrowserView& view, TTreeNode* parent) override;

private:
    friend class TLayerSet;
    static constexpr uint32_t HiddenFlag = 1;
    static constexpr uint32_t UnselectableFlag = 4;

    std::string name_;
    int id_;
    uint32_t flags_ = 0;
    TLayerSet* set_ = nullptr;
};

// A chart window's layers: "Default" and the 27 fixed layers, in the order that decides which
// is painted on top (painting walks the list from its end). Owned by the chart body; main
// thread. Lookups by name ignore case and surrounding blanks.
class TLayerSet {
public:
    using TLayerChanged = std::function<void(Tlayer&)>;

    static constexpr const char* DefaultLayerName = "Default";

    // The handler hears the user's changes on every fixed layer's tree node.
    explicit TLayerSet(TLayerChanged changed = nullptr);

    Tlayer* FindLayer(const std::string& name) const;
    // ElayerError "Layer <name> not found".
    Tlayer& GetLayer(const std::string& name) const;
    // ElayerError "Layer <name> alredy exists".
    void AddLayer(std::unique_ptr<Tlayer> layer);
    Tlayer* FirstLayer() const { return layers_.empty() ? nullptr : layers_.front().get(); }
    int Count() const { return static_cast<int>(layers_.size()); }
    Tlayer& Items(int index) const { return *layers_.at(static_cast<size_t>(index)); }

    // Every layer but Default, in list order.
    void AddToTree(ITreeBrowserView& view, TTreeNode* parent) const;

    // "hasLayers" on the node and a "layers" child with one element per layer.
    void SaveToXML(pugi::xml_node node) const;
    // Nothing without "hasLayers"; a child that names no layer or has a bad attribute is
    // skipped, and the Default layer always stays visible.
    void LoadFromXML(const pugi::xml_node& node);

private:
    std::vector<std::unique_ptr<Tlayer>> layers_;
};

} // namespace korvane
