/*
 * Holds a chart's layers: a default layer first, then fixed layers in display order. Each layer
 * keeps a hidden flag, a selectable flag and a clarity, which blends object colours toward the
 * chart background. The set owns its layers, gives each a pointer back to itself, rejects
 * duplicate names, and finds layers by trimmed, case-insensitive name. It saves every layer's
 * visibility and clarity. On load it restores them for every layer except the first, and a bad
 * element costs only that layer.
 */
#include "chart/Layers.h"

#include "core/Color.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/TextUtils.h"
#include "core/XMLUtils.h"
#include "platform/TextCase.h"
#include "settings/DrawingGlobals.h"

namespace korvane {

namespace {

// Name is the layer's key and XML element name; Caption is the fallback when the dictionary has no
// text for the name.
struct TFixedLayer {
    const char* Name;
    int Id;
    const char* Caption;
};

// In list order, which is not id order: the label layers are drawn under their outputs.
constexpr TFixedLayer FixedLayers[] = {
    {"Comments", 400, "Comments"},
    {"Symbols", 401, "Symbols"},
    {"TrendLines", 402, "Trend Lines"},
    {"HorizontalLines", 403, "Horizontal Lines"},
    {"VerticalLines", 404, "Vertical Lines"},
    {"FibonacciHorizontal", 405, "Fibonacci Horizontal"},
    {"FibonacciVertical", 406, "Fibonacci Vertical"},
    {"FibonacciAngled", 407, "Fibonacci Angled"},
    {"FibonacciArcs", 408, "Fibonacci Arcs"},
    {"FibonacciFans", 409, "Fibonacci Fans"},
    {"GannLines", 410, "Gann Lines"},
    {"GannFans", 411, "Gann Fans"},
    {"GannGrids", 412, "Gann Grids"},
    {"AndrewsPitchfork", 413, "Andrew's Pitchfork"},
    {"LinearRegressionLines", 414, "Linear Regression Lines"},
    {"StandardDeviationChannels", 415, "Standard Deviation Channels"},
    {"StandardErrorChannels", 416, "Standard Error Channels"},
    {"RaffRegressionChannels", 417, "Raff Regression Channels"},
    {"EquidistantChannels", 418, "Equidistant Channels"},
    {"PriceAlerts", 419, "Price Alerts"},
    {"PendingOrders", 420, "Pending Orders"},
    {"OpenPositions", 421, "Positions"},
    {"ConditionalStoplossOrLimitOrders", 422, "Conditional Stoploss/Limit Orders"},
    {"Indicators", 425, "Indicators"},
    {"TradingSystems", 426, "Trading Systems"},
    {"IndicatorLabels", 423, "Indicator Labels"},
    {"TradingSystemLabels", 424, "Trading System Labels"},
};

uint8_t BlendByte(uint32_t color, uint32_t background, int shift, int clarity) {
    // Each channel moves from the background toward the colour by clarity/255: colour 200 over
    // background 0 at clarity 128 gives 200*128/255 = 100; clarity 255 gives the colour, 0 the
    // background.
    const int c = int((color >> shift) & 0xFF), b = int((background >> shift) & 0xFF);
    return uint8_t(b + (c - b) * clarity / 255); // truncates toward zero, kept modulo 256
}

} // namespace

Tlayer::Tlayer(const std::string& name, int id, const std::string& defaultCaption) : name_(name), id_(id) {
    // The dictionary's text for the name wins over the built-in caption.
    SetCaption(Dictionary().GetText(name, defaultCaption));
    SetImageIndex(ShownImage);
    SetSelectedIndex(ShownImage);
    SetOverlayIndex(-1);
}

void Tlayer::SetVisible(bool visible) {
    // Only the hidden bit changes; the tree images follow the new state.
    flags_ = visible ? flags_ & ~HiddenFlag : flags_ | HiddenFlag;
    SetImageIndex(visible ? ShownImage : HiddenImage);
    SetSelectedIndex(visible ? ShownImage : HiddenImage);
    SetOverlayIndex(-1);
}

void Tlayer::SetSelectable(bool selectable) {
    flags_ = selectable ? flags_ & ~UnselectableFlag : flags_ | UnselectableFlag;
}

TColor Tlayer::BlendColor(TColor color) const {
    // System colours are resolved first: their index bytes are no colour to blend.
    const uint32_t c = IsSystemColor(color) ? ColorToRGB(color) : uint32_t(color);
    // The background is read from the global slot on each call, so a changed background takes
    // effect at once.
    const TColor back = ChartObjectColors[ChartColorSlot::BackColor];
    const uint32_t b = IsSystemColor(back) ? ColorToRGB(back) : uint32_t(back);
    uint32_t result = 0;
    // All four bytes are blended, the top one included.
    for (int shift = 0; shift < 32; shift += 8)
        result |= uint32_t(BlendByte(c, b, shift, Clarity)) << shift;
    return static_cast<TColor>(result);
}

TTreeNode* Tlayer::AddToTree(ITreeBrowserView& view, TTreeNode* parent) {
    TTreeNode* node = view.AddChildNode(parent, Caption(), this);
    // The view may add no node; images are then left unset and null is returned.
    if (node)
        node->SetImages(ImageIndex(), OverlayIndex(), SelectedIndex(), StateIndex());
    return node;
}

TLayerSet::TLayerSet(TLayerChanged changed) {
    // The default layer comes first with id 0 and gets no change callbacks.
    AddLayer(std::make_unique<Tlayer>(DefaultLayerName, 0, "Default Layer"));
    for (const TFixedLayer& fixed : FixedLayers) {
        auto layer = std::make_unique<Tlayer>(fixed.Name, fixed.Id, fixed.Caption);
        if (changed) {
            Tlayer* self = layer.get();
            // The lambdas hold a raw pointer to the layer, which stays valid while this set owns
            // it.
            layer->OnChange = [changed, self](ITreeBrowserView&, TTreeNode*) { changed(*self); };
            layer->OnClick = [changed, self](ITreeBrowserView&) { changed(*self); };
        }
        AddLayer(std::move(layer));
    }
}

Tlayer* TLayerSet::FindLayer(const std::string& name) const {
    // Linear search; "  comments " finds "Comments" because both sides are trimmed and
    // upper-cased.
    const std::string key = UpperCase(TrimBlanksAndControls(name));
    for (const auto& layer : layers_)
        if (UpperCase(TrimBlanksAndControls(layer->Name())) == key)
            return layer.get();
    return nullptr;
}

Tlayer& TLayerSet::GetLayer(const std::string& name) const {
    Tlayer* layer = FindLayer(name);
    if (!layer)
        throw ElayerError("Layer " + name + " not found");
    return *layer;
}

void TLayerSet::AddLayer(std::unique_ptr<Tlayer> layer) {
    // The check uses the same trimmed, case-free comparison, so names differing only in case or
    // blanks count as duplicates.
    if (FindLayer(layer->Name()))
        throw ElayerError("Layer " + layer->Name() + " alredy exists");
    layer->set_ = this;
    layers_.push_back(std::move(layer));
}

void TLayerSet::AddToTree(ITreeBrowserView& view, TTreeNode* parent) const {
    // Starting at 1 keeps the default layer out of the tree.
    for (size_t i = 1; i < layers_.size(); ++i)
        layers_[i]->AddToTree(view, parent);
}

void TLayerSet::SaveToXML(pugi::xml_node node) const {
    // Every layer, the default one included, is written, with its name both as the element name
    // and as the "name" attribute.
    WriteAttr(node, "hasLayers", "1");
    pugi::xml_node list = node.append_child("layers");
    for (const auto& layer : layers_) {
        pugi::xml_node item = list.append_child(layer->Name().c_str());
        WriteAttr(item, "name", layer->Name());
        WriteIntAttr(item, "visible", layer->IsVisible() ? 1 : 0);
        WriteIntAttr(item, "Clarity", layer->Clarity);
    }
}

void TLayerSet::LoadFromXML(const pugi::xml_node& node) {
    // Elements without this attribute leave every layer as it is.
    if (!node.attribute("hasLayers"))
        return;
    for (pugi::xml_node item : node.child("layers").children()) {
        try {
            std::string name;
            ReadAttr(item, "name", name);
            // An unknown name raises ElayerError, which the catch below logs before moving on to
            // the next element.
            Tlayer& layer = GetLayer(name);
            // The first layer's saved state is never applied.
            if (&layer == FirstLayer())
                continue;
            const int32_t visible = ReadIntAttr(item, "visible");
            const int32_t clarity = ReadIntAttr(item, "Clarity");
            // Both values are read and the range is checked before anything is applied, so a bad
            // clarity leaves visibility unchanged too; the check keeps the uint8_t narrowing
            // exact.
            if (clarity < 0 || clarity > 255)
                throw EXMLError("Clarity out of range");
            layer.SetVisible(visible != 0);
            layer.Clarity = uint8_t(clarity);
        } catch (const std::exception& e) {
            // One bad layer element costs only that layer's state.
            LogFailure("Loading the layer " + std::string(item.name()), e);
        }
    }
}

} // namespace korvane
