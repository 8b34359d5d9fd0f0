#pragma once
#include "core/TreeBrowserObject.h"
#include "platform/TextCase.h"
#include "settings/HandlersProvider.h"
#include "settings/Prop.h"

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvane {

// A node of the named option tree: a unique name (case-insensitive), a localised caption,
// an owned option (a plain Tprop for a pure group), a handler run when the user clicks or
// double-clicks the group in the options tree view, and owned children in the order they were
// added. A lookup gives the first match depth first from the node it is called on; the topmost
// node keeps a hash index of every name below it, so lookups do not walk the tree. Failures
// raise EpropException. Main thread only.
class TtreePrList : public TTreeBrowserObject {
public:
    // A root: empty name, no property.
    explicit TtreePrList(TOptionHandler handler = {});
    ~TtreePrList() override;
    TtreePrList(const TtreePrList&) = delete;
    TtreePrList& operator=(const TtreePrList&) = delete;

    // Additions: the new node becomes the last child of this node or of the named parent.
    TtreePrList* AddTopWithTerm(int termId, const std::string& name, TOptionHandler handler,
                                std::unique_ptr<Tprop> prop, const std::string& caption);
    TtreePrList* AddTopWithVisible(bool visible, const std::string& name, TOptionHandler handler,
                                   std::unique_ptr<Tprop> prop, const std::string& caption);
    TtreePrList* AddTop(const std::string& name, const std::string& caption, TOptionHandler handler,
                        std::unique_ptr<Tprop> prop);
    TtreePrList* AddChildWithTerm(int termId, const std::string& parentName, TOptionHandler handler,
                                  std::unique_ptr<Tprop> prop, const std::string& caption,
                                  const std::string& name);
    TtreePrList* AddChildWithVisible(bool visible, const std::string& parentName, TOptionHandler handler,
                                     std::unique_ptr<Tprop> prop, const std::string& caption,
                                     const std::string& name);
    TtreePrList* AddChild(const std::string& parentName, const std::string& name, TOptionHandler handler,
                          std::unique_ptr<Tprop> prop, const std::string& caption);

    // This node or the first match below it, depth first in child order; null when absent.
    TtreePrList* FindByName(std::string_view name);

    // Apply of every property of the subtree.
    void ApplyEdits();
    // Every property of the subtree into the open registry key, written as one batch: all or
    // nothing (registry failures escape).
    void SaveToRegistry(TRegistry& reg) const;
    // Names from the first level below the root down to this node, joined by ".".
    std::string GetPath() const;
    // Captions again from the dictionary by term id, for this node and every node below.
    void Relocalize();
    void GetName(std::string& name) const override { name = name_; }
    // Adds the shown part of the subtree to the options tree view; the node it is called on
    // stays out (the root is never shown). Returns the node added, or parent for the root.
    TTreeNode* AddToTree(ITreeBrowserView& view, TTreeNode* parent) override;
    // Typed access by name; a missing option or one of another kind raises EpropException.
    int32_t GetInt(const std::string& name);
    void SetInt(const std::string& name, int32_t value);
    bool GetBool(const std::string& name);
    void SetBool(const std::string& name, bool value);
    TColor GetColor(const std::string& name);
    void SetColor(const std::string& name, TColor value);
    double GetFloat(const std::string& name);
    void SetFloat(const std::string& name, double value);
    TFontDesc& GetFont(const std::string& name);
    void SetFont(const std::string& name, const TFontDesc& font);
    // The colour, or white when no node has the name; no kind test (a non-colour gives white too).
    TColor GetColorOrWhite(const std::string& name);

    // Appends "PropertiesNode_" + name with this subtree to the parent element.
    void SaveToXML(pugi::xml_node parent) const;
    // Loads values from an element of the options file; see the .cpp for the rules.
    void LoadFromXML(pugi::xml_node element);

    TtreePrList* Parent() const { return parent_; }
    const std::string& Name() const { return name_; }
    int TermId() const { return termId_; }
    Tprop* Property() const { return prop_.get(); }
    const TOptionHandler& Handler() const { return handler_; }
    const std::vector<std::unique_ptr<TtreePrList>>& Children() const { return children_; }

private:
    TtreePrList* AddNode(TtreePrList* parent, const std::string& name, TOptionHandler handler,
                         std::unique_ptr<Tprop> prop, const std::string& caption);
    TtreePrList* ParentByName(const std::string& parentName);
    template <typename P> P& Typed(const std::string& name, const char* kindText);
    TTreeNode* AddSubtree(ITreeBrowserView& view, TTreeNode* parent, bool includeThis);
    void SaveSubtreeToRegistry(TRegistry& reg) const;
    TtreePrList* Top();
    // Name (ignoring case) -> the first node of that name in depth-first order; kept by the
    // topmost node only.
    using NameIndex = std::unordered_map<std::string, TtreePrList*, TextCaseHash, TextCaseEqual>;
    NameIndex& Index();
    void Register(TtreePrList* node);
    bool IsWithin(const TtreePrList* ancestor) const;
    static bool PrecedesDepthFirst(const TtreePrList* a, const TtreePrList* b);

    TtreePrList* parent_ = nullptr;
    size_t indexInParent_ = 0;
    // The next node of the same name (case-insensitive) in depth-first order.
    TtreePrList* nextSameName_ = nullptr;
    std::unique_ptr<NameIndex> index_;
    int termId_ = -1;
    std::string name_;
    std::unique_ptr<Tprop> prop_;
    std::vector<std::unique_ptr<TtreePrList>> children_;
    TOptionHandler handler_;
};

} // namespace korvane
