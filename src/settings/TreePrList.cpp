/*
 * Holds the options as a tree: each node owns its property and children and gives the property its
 * name, and the topmost node keeps the name index that every lookup goes through. Every addition
 * passes through AddNode, which refuses a name already found from the node the call is made on,
 * links the property to its node, registers the node in the top's index and sets its caption from
 * the Dictionary by dotted path. The typed getters and setters find a node by name and cast its
 * property, raising EpropException on a miss. Saving writes one nested XML element per node, or
 * one registry batch for a subtree; loading matches leaf elements to nodes by their nodename
 * attribute.
 */
#include "settings/TreePrList.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "platform/Registry.h"
#include "platform/TextCase.h"
#include "settings/PropException.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

TtreePrList::TtreePrList(TOptionHandler handler) : handler_(handler) {
    SetImageIndex(-1);
    SetSelectedIndex(-1);
    SetOverlayIndex(-1);
    SetStateIndex(-1);
    SetCaption("");
    // Click and double click both call the node's handler with the node itself.
    OnClick = [this](ITreeBrowserView&) { handler_(this); };
    OnDblClick = OnClick;
}

// Children go before the property.
TtreePrList::~TtreePrList() {
    for (auto& child : children_)
        child.reset();
}

TtreePrList* TtreePrList::AddNode(TtreePrList* parent, const std::string& name, TOptionHandler handler,
                                  std::unique_ptr<Tprop> prop, const std::string& caption) {
    if (!prop)
        throw std::invalid_argument("An option node needs a property");
    // Uniqueness is checked from this, the node the addition is made on, not from the parent: on
    // the top every name counts, on an inner node only names within its subtree.
    if (FindByName(name))
        throw EpropException("Property with name " + name + " alredy exists !");
    auto node = std::make_unique<TtreePrList>(handler);
    node->name_ = name;
    node->parent_ = parent;
    node->prop_ = std::move(prop);
    // The back link is what ValueName reads, so registry values take the node's name.
    node->prop_->owner_ = node.get();
    // Taken before push_back, so it equals the node's position among its siblings;
    // PrecedesDepthFirst orders nodes by these indexes.
    node->indexInParent_ = parent->children_.size();
    TtreePrList* raw = node.get();
    parent->children_.push_back(std::move(node));
    // Registered only after the node hangs in the tree, because its place in the chain needs its
    // child-index path.
    Top()->Register(raw);
    // The dotted path is the dictionary key, which is why the name and parent are set above,
    // before this lookup.
    raw->SetCaption(Dictionary().GetText(raw->GetPath(), caption));
    return raw;
}

TtreePrList* TtreePrList::ParentByName(const std::string& parentName) {
    TtreePrList* parent = FindByName(parentName);
    if (!parent)
        throw EpropException("Parent property " + parentName + "das not exists");
    return parent;
}

TtreePrList* TtreePrList::AddTopWithTerm(int termId, const std::string& name, TOptionHandler handler,
                                         std::unique_ptr<Tprop> prop, const std::string& caption) {
    TtreePrList* node = AddNode(this, name, handler, std::move(prop), caption);
    // The term id is set after AddNode, so the first caption comes from the path lookup;
    // Relocalize uses the id later.
    node->termId_ = termId;
    return node;
}

TtreePrList* TtreePrList::AddTopWithVisible(bool visible, const std::string& name, TOptionHandler handler,
                                            std::unique_ptr<Tprop> prop, const std::string& caption) {
    TtreePrList* node = AddNode(this, name, handler, std::move(prop), caption);
    node->prop_->Visible = visible;
    return node;
}

TtreePrList* TtreePrList::AddTop(const std::string& name, const std::string& caption, TOptionHandler handler,
                                 std::unique_ptr<Tprop> prop) {
    return AddNode(this, name, handler, std::move(prop), caption);
}

TtreePrList* TtreePrList::AddChildWithTerm(int termId, const std::string& parentName, TOptionHandler handler,
                                           std::unique_ptr<Tprop> prop, const std::string& caption,
                                           const std::string& name) {
    TtreePrList* node = AddNode(ParentByName(parentName), name, handler, std::move(prop), caption);
    node->termId_ = termId;
    return node;
}

TtreePrList* TtreePrList::AddChildWithVisible(bool visible, const std::string& parentName,
                                              TOptionHandler handler, std::unique_ptr<Tprop> prop,
                                              const std::string& caption, const std::string& name) {
    TtreePrList* node = AddNode(ParentByName(parentName), name, handler, std::move(prop), caption);
    node->prop_->Visible = visible;
    return node;
}

TtreePrList* TtreePrList::AddChild(const std::string& parentName, const std::string& name,
                                   TOptionHandler handler, std::unique_ptr<Tprop> prop,
                                   const std::string& caption) {
    return AddNode(ParentByName(parentName), name, handler, std::move(prop), caption);
}

TtreePrList* TtreePrList::Top() {
    TtreePrList* node = this;
    while (node->parent_)
        node = node->parent_;
    return node;
}

TtreePrList::NameIndex& TtreePrList::Index() {
    // Made on first use and seeded with the node's own name, so the top can be found by its name
    // too. Register and FindByName only use the top's index.
    if (!index_) {
        index_ = std::make_unique<NameIndex>();
        index_->emplace(name_, this);
    }
    return *index_;
}

// Names are unique below the node an addition is made on, but additions made on inner nodes can
// repeat a name elsewhere: such nodes form a chain in depth-first order, so the first one
// within the searched subtree is the one a walk would find.
void TtreePrList::Register(TtreePrList* node) {
    // The first node of a name becomes the head held in the map; a later one is spliced into the
    // chain at its depth-first place, replacing the head through link when it comes first.
    // Example: head at path [0,2], new node at [0,1,3]: [0,2] does not precede [0,1,3], so the new
    // node becomes the head and the old one its successor.
    auto [it, inserted] = Index().try_emplace(node->name_, node);
    if (inserted)
        return;
    TtreePrList** link = &it->second;
    while (*link && PrecedesDepthFirst(*link, node))
        link = &(*link)->nextSameName_;
    node->nextSameName_ = *link;
    *link = node;
}

bool TtreePrList::IsWithin(const TtreePrList* ancestor) const {
    // Counts the node itself as within the ancestor, so FindByName from a node can return that
    // node.
    for (const TtreePrList* node = this; node; node = node->parent_)
        if (node == ancestor)
            return true;
    return false;
}

// Depth-first order is the order of the child-index paths from the top, a parent before its children.
bool TtreePrList::PrecedesDepthFirst(const TtreePrList* a, const TtreePrList* b) {
    auto path = [](const TtreePrList* node) {
        std::vector<size_t> indexes;
        // The top adds no index, so the top's path is empty and precedes every other.
        for (; node->parent_; node = node->parent_)
            indexes.push_back(node->indexInParent_);
        std::reverse(indexes.begin(), indexes.end());
        return indexes;
    };
    const std::vector<size_t> pa = path(a), pb = path(b);
    // A prefix compares first, so a parent precedes its children: [1] before [1,0] before [2].
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

TtreePrList* TtreePrList::FindByName(std::string_view name) {
    TtreePrList* top = Top();
    const NameIndex& index = top->Index();
    auto it = index.find(name);
    if (it == index.end())
        return nullptr;
    // From the top the head is the answer; from an inner node, the first chain member inside its
    // subtree, which the chain order makes the depth-first first one there.
    if (this == top)
        return it->second;
    for (TtreePrList* node = it->second; node; node = node->nextSameName_)
        if (node->IsWithin(this))
            return node;
    return nullptr;
}

void TtreePrList::ApplyEdits() {
    // Parent before children; nodes without a property are passed through.
    if (prop_)
        prop_->Apply();
    for (auto& child : children_)
        child->ApplyEdits();
}

void TtreePrList::SaveToRegistry(TRegistry& reg) const {
    TRegistryBatch batch(reg.Store());
    SaveSubtreeToRegistry(reg);
    // Reached only when no property raised while saving.
    batch.Commit();
}

void TtreePrList::SaveSubtreeToRegistry(TRegistry& reg) const {
    if (prop_)
        prop_->SaveToRegistry(reg);
    for (const auto& child : children_)
        child->SaveSubtreeToRegistry(reg);
}

// Built from this node upwards into one string: every addition asks for its path.
std::string TtreePrList::GetPath() const {
    std::vector<const std::string*> names;
    size_t length = 0;
    // Collects pointers from this node up, then joins them from the top down. A dot goes only
    // after non-empty text, so under a top with an empty name a node Chart gets "Chart", not
    // ".Chart".
    for (const TtreePrList* node = this; node; node = node->parent_) {
        names.push_back(&node->name_);
        length += node->name_.size() + 1;
    }
    std::string path;
    path.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty())
            path += '.';
        path += **it;
    }
    return path;
}

void TtreePrList::Relocalize() {
    SetCaption(TranslateById(termId_, Caption()));
    for (auto& child : children_)
        child->Relocalize();
}

TTreeNode* TtreePrList::AddToTree(ITreeBrowserView& view, TTreeNode* parent) {
    return AddSubtree(view, parent, false);
}

TTreeNode* TtreePrList::AddSubtree(ITreeBrowserView& view, TTreeNode* parent, bool includeThis) {
    // A node without a property counts as visible. Returning the parent leaves the siblings
    // attached where they were.
    if (prop_ && !prop_->Visible)
        return parent; // nothing below a hidden node is shown either
    // AddToTree passes false, so the node it is called on gets no entry of its own and its
    // children become the first level under parent.
    TTreeNode* node = includeThis ? TTreeBrowserObject::AddToTree(view, parent) : parent;
    for (auto& child : children_)
        child->AddSubtree(view, node, true);
    return node;
}

template <typename P> P& TtreePrList::Typed(const std::string& name, const char* kindText) {
    TtreePrList* node = FindByName(name);
    if (!node)
        throw EpropException(name + ": This property not found");
    // dynamic_cast accepts derived kinds: a TpsDef or TIntCaseDef answers GetInt, and a TmarginDef
    // answers GetFloat.
    P* prop = dynamic_cast<P*>(node->prop_.get());
    if (!prop)
        throw EpropException(name + ": This property is not " + kindText);
    return *prop;
}

int32_t TtreePrList::GetInt(const std::string& name) {
    return Typed<TintDef>(name, "integer").Value();
}
void TtreePrList::SetInt(const std::string& name, int32_t value) {
    Typed<TintDef>(name, "integer").SetValue(value);
}
bool TtreePrList::GetBool(const std::string& name) {
    return Typed<TboolDef>(name, "boolean").Value();
}
void TtreePrList::SetBool(const std::string& name, bool value) {
    Typed<TboolDef>(name, "boolean").SetValue(value);
}
TColor TtreePrList::GetColor(const std::string& name) {
    return Typed<TcolorDef>(name, "color").Value();
}
void TtreePrList::SetColor(const std::string& name, TColor value) {
    Typed<TcolorDef>(name, "color").SetValue(value);
}
double TtreePrList::GetFloat(const std::string& name) {
    return Typed<TfloatDef>(name, "float").Value();
}
void TtreePrList::SetFloat(const std::string& name, double value) {
    Typed<TfloatDef>(name, "float").SetValue(value);
}
TFontDesc& TtreePrList::GetFont(const std::string& name) {
    return Typed<TfontDef>(name, "font").Font();
}
void TtreePrList::SetFont(const std::string& name, const TFontDesc& font) {
    Typed<TfontDef>(name, "font").SetFont(font);
}

TColor TtreePrList::GetColorOrWhite(const std::string& name) {
    TtreePrList* node = FindByName(name);
    // Never raises: a missing node or one of another kind gives clWhite.
    auto* color = node ? dynamic_cast<TcolorDef*>(node->prop_.get()) : nullptr;
    return color ? color->Value() : clWhite;
}

void TtreePrList::SaveToXML(pugi::xml_node parent) const {
    // The nodename attribute repeats the name so that loading does not depend on the element name.
    // A node without a property writes no propertyType, which a leaf element needs on load.
    pugi::xml_node element = parent.append_child(("PropertiesNode_" + name_).c_str());
    element.append_attribute("nodename") = name_.c_str();
    if (prop_) {
        element.append_attribute("propertyType") = prop_->ClassName();
        prop_->SaveToXML(element);
    }
    for (const auto& child : children_)
        child->SaveToXML(element);
}

// Only leaf elements carry values; a leaf is matched to its node by "nodename" from this
// node, wherever it sits in the file. A bad element costs only itself.
void TtreePrList::LoadFromXML(pugi::xml_node element) {
    // Any child node, text included, makes the element a container whose own attributes are not
    // read. Each child's failure is logged and the rest still load.
    if (element.first_child()) {
        for (pugi::xml_node child : element.children()) {
            try {
                LoadFromXML(child);
            } catch (const std::exception& e) {
                LogFailure("TtreePrList.LoadFromXML", e);
            }
        }
        return;
    }
    try {
        pugi::xml_attribute type = element.attribute("propertyType");
        pugi::xml_attribute nodeName = element.attribute("nodename");
        if (!type || !nodeName)
            throw EpropException("Invalid properties XML format");
        // Searched from this node, so a leaf naming a node outside its subtree, or a node without
        // a property, is skipped without error.
        TtreePrList* node = FindByName(nodeName.value());
        if (node && node->prop_)
            node->prop_->LoadFromXML(element);
    } catch (...) {
        throw EpropException("Invalid properties XML format");
    }
}

} // namespace korvane
