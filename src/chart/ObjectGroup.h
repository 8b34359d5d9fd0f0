#pragma once
#include "chart/ChartObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace korvane {

// An ordered group of chart objects that is itself a chart object: a pane keeps its candles,
// indicator lines, order lines and drawing tools in groups, a poly-line its attached objects,
// the chart model its comments. Paints members layer by layer (the layer set's order, last
// first), hit-tests, moves and remaps them as one, and saves and loads them as the child
// elements of a pane's node. Members are held by pointer and may belong to more than one group;
// the group frees them when it is destroyed, so a group that only shares its members empties
// itself with Clear(false) first; a tool that its line frees is never freed by a group. Also keeps the chart's candle colours. Main thread.
class Tgroup : public TBg, public IObjectGroup {
public:
    explicit Tgroup(const TChartObjectContext& context);
    ~Tgroup() override;

    TChartObjectKind Kind() const override { return TChartObjectKind::Group; }

    static constexpr uint8_t FollowsMoves = 1;     // members follow MoveByPixels
    static constexpr uint8_t FollowsPlacement = 8; // members receive PlaceByMouse
    uint8_t Flags = 255;

    // Candle colours of the chart ("CandleProperties").
    TColor CloseUp = clBlack, CloseUpFill = clBlack, CloseDown = clBlack, CloseDownFill = clBlack;
    TColor CandlGraphics = clBlack, CandlGraphicsDown = clBlack;
    TColor PFUpColor = clBlack, PFDownColor = clBlack, RenkoUpColor = clBlack, RenkoDownColor = clBlack;
    int CandleLineWidth = 1;

    void ApplyDefaults() override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    // The members Paint draws, in its order (layer by layer, the layer set's last first); none
    // while the group's layer is hidden.
    void ForEachPainted(const std::function<void(TBg*)>& visit);
    // The layers whose members Paint draws, in its order; empty while the group's own layer is
    // hidden, one null entry for a group without a layer set (all its members paint).
    std::vector<const Tlayer*> PaintedLayers() const;
    void PlaceByMouse(int action, double time, double price) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestTag(TPoint p) override;
    TBg* HitTestInfoLabel(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void MoveByPixels(TFPoint from, TFPoint to) override;
    std::optional<TBounds> GetBounds() const override;
    void RemapTimes(IPrimitivProtertyCorrector* corrector) override;
    void ShiftPrices(double delta) override;
    void ReleaseCorrector() override;

    // The provider on the group, every member and their comments.
    void SetCorrectorAll(IDrawingPropertyProvider* provider);
    void SetContext(Tlayer* layer, TGridDescriptor* timeAxis, TVGridDescr* priceAxis);

    // Appends unless already a member; either way the object joins this group and takes its
    // provider.
    void Add(TBg* object);
    void AddUnchecked(TBg* object);
    void AddList(const std::vector<TBg*>& list);
    // At the front, so that it paints first (candles).
    void InsertFirst(TBg* object);
    void Remove(TBg* object, bool free);
    // As Remove for each, in one pass over the members (thousands of trade lines go at once).
    void RemoveAll(const std::vector<TBg*>& objects, bool free);
    // As RemoveAll with free, but the caller frees them (and so the tools they free, which leave
    // the group with them): thousands of closed trades' lines are freed over several turns.
    std::vector<std::unique_ptr<TBg>> TakeAll(const std::vector<TBg*>& objects);
    // With free, members are freed except tools that their line frees; a
    // member's attached objects that are also members here are freed once.
    void Clear(bool free);
    // Removes the other group's members that are not order lines, with their attached objects.
    void RemoveGroup(Tgroup& other, bool free);
    bool Contains(const TBg* object) const { return IndexOf(object) >= 0; }
    // The first member kept under that comment key; none for an empty key.
    TBg* FindByCommentKey(const std::string& key) const;
    int IndexOf(const TBg* object) const;
    bool GroupPrintsBlackAndWhite() const override { return PrintsBlackAndWhite(); }
    TBg* MemberBefore(const TBg* member) const override;
    int Count() const { return static_cast<int>(members_.size()); }
    TBg* Items(int index) const { return members_.at(static_cast<size_t>(index)); }
    const std::vector<TBg*>& Members() const { return members_; }
    // Changes whenever a member joins, leaves or moves, and differs between groups, so that a
    // list worked out from the members can be kept until it does.
    uint64_t Revision() const { return revision_; }
    // The members of class T, in member order, found again only after the members change (a
    // rate looks at the few order or regression lines among thousands of drawings). Valid
    // until the members change.
    template <class T>
    const std::vector<T*>& MembersOfClass() const;
    // The same for the members that are (Is) of that kind.
    const std::vector<TBg*>& MembersOfKind(TChartObjectKind kind) const;

    bool ContainsCommentOf(const TBg& object) const;
    // Members whose comment is a member of the other group lose it.
    void DetachComments(const Tgroup& other);
    static bool HasEditable(const std::vector<TBg*>& list);

    // Every member's answer; when all answers are candles or indicator lines, only the first.
    std::vector<TBg*> HitTestAll(TPoint p);
    std::vector<TBg*> HitTestRectAll(const TRect& rect, bool flag);
    std::vector<TLabelSelect> HitTestLabelAll(TPoint p);

    enum class TExtreme { LowestPrice, HighestPrice, EarliestTime, LatestTime };
    // Over the members that are (labelledOnly) or are not labelled lines; none while the
    // group's layer is hidden or closed to selection.
    std::optional<double> GetExtreme(TExtreme kind, bool labelledOnly) const;
    // Members whose data time lies in [from, to]; also taken out of the other group.
    void RemoveByDataTime(bool free, Tgroup* other, TDateTime from, TDateTime to);

    // Each member in order with the group's provider; a failing member is skipped.
    void PaintMembers(TCanvas& canvas, const TPaintContext& context);
    // Order lines; a member whose comment is in the other group paints without it.
    void PaintLabelled(TCanvas& canvas, const TPaintContext& context, const Tgroup* other);
    void PaintLabelledByLayer(TCanvas& canvas, const TPaintContext& context, const Tgroup* other);

    // Each member's element under the node, in member order.
    void SaveMembers(pugi::xml_node node, IPrimitivProtertyCorrector* corrector) const;
    // The node's known elements, in document order, through their classes' readers, on the
    // layers of the table; unknown elements are skipped, and so is (with a detailed-log line) an
    // element its class fails to read.
    void LoadFromXML(TLayerSet& layers, const pugi::xml_node& node);
    void SaveCandleProperties(pugi::xml_node node) const;
    void LoadCandleProperties(const pugi::xml_node& node);

    TColor GetCloseUp() const { return Printed(CloseUp); }
    TColor GetCloseUpFill() const { return Printed(CloseUpFill); }
    TColor GetCloseDown() const { return Printed(CloseDown); }
    TColor GetCloseDownFill() const { return Printed(CloseDownFill); }
    TColor GetCandlGraphics() const { return Printed(CandlGraphics); }
    TColor GetCandlGraphicsDown() const { return Printed(CandlGraphicsDown); }
    TColor GetPFUpColor() const { return Printed(PFUpColor); }
    TColor GetPFDownColor() const { return Printed(PFDownColor); }
    TColor GetRenkoUpColor() const { return Printed(RenkoUpColor); }
    TColor GetRenkoDownColor() const { return Printed(RenkoDownColor); }

private:
    // The group's layer is shown (and, for hits, open to selection); a group without a layer is.
    bool LayerShown() const;
    bool LayerOpen() const;
    void Free(TBg* object);
    void MembersChanged();
    // The listed members out of the list, in member order, each once.
    std::vector<TBg*> TakeOut(const std::vector<TBg*>& objects);

    std::vector<TBg*> members_;
    uint64_t revision_ = 0;
    struct TClassMembers {
        uint64_t Revision = 0;
        std::shared_ptr<void> List;
    };
    mutable std::unordered_map<std::type_index, TClassMembers> byClass_;
    struct TKindMembers {
        uint64_t Revision = 0;
        std::vector<TBg*> List;
    };
    mutable std::unordered_map<TChartObjectKind, TKindMembers> byKind_;
};

template <class T>
const std::vector<T*>& Tgroup::MembersOfClass() const {
    TClassMembers& entry = byClass_[std::type_index(typeid(T))];
    if (!entry.List || entry.Revision != revision_) {
        auto list = std::make_shared<std::vector<T*>>();
        for (TBg* m : members_)
            if (T* object = dynamic_cast<T*>(m))
                list->push_back(object);
        entry = {revision_, std::move(list)};
    }
    return *static_cast<const std::vector<T*>*>(entry.List.get());
}

// The element names of pane objects with the layer each class lands on, in the order the
// loader compares them.
struct TPaneObjectElement {
    const char* Element;
    const char* Layer;
};
const std::vector<TPaneObjectElement>& PaneObjectElements();

} // namespace korvane
