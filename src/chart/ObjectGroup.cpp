#include "chart/ObjectGroup.h"

#include "chart/ChartObjectReaders.h"
#include "chart/Layers.h"
#include "core/DetailedLog.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <unordered_set>

namespace korvane {

namespace {

// One count for all groups, so that a group made where another one was never repeats its value.
std::atomic<uint64_t> lastGroupRevision{0};

bool IsSeriesPoint(const TBg* object) {
    const TChartObjectKind kind = object->Kind();
    return kind == TChartObjectKind::Candle || kind == TChartObjectKind::IndicatorLine;
}

} // namespace

const std::vector<TPaneObjectElement>& PaneObjectElements() {
    static const std::vector<TPaneObjectElement> table = {
        {"PolyLine", "TrendLines"},
        {"EquidistantChannel", "EquidistantChannels"},
        {"AndrewsPitchFork", "AndrewsPitchfork"},
        {"RegrLine", "LinearRegressionLines"},
        {"StandardDeviationChannel", "StandardDeviationChannels"},
        {"StandardErrorChannel", "StandardErrorChannels"},
        {"RaffRegressionChannel", "RaffRegressionChannels"},
        {"OrtLineHorz", "HorizontalLines"},
        {"OrtLineVert", "VerticalLines"},
        {"GannLine", "GannLines"},
        {"GannFan", "GannFans"},
        {"GannGrid", "GannGrids"},
        {"Alert", "PriceAlerts"},
        {"IndicatorOrder", "IndicatorLabels"},
        {"VerticalFibonachi", "FibonacciVertical"},
        {"HorizontalFibonachi", "FibonacciHorizontal"},
        {"FibonacciArc", "FibonacciArcs"},
        {"FibonacciFan", "FibonacciFans"},
        {"AngledFibonachi", "FibonacciAngled"},
        {"PlainText", "Comments"},
        {"GrSymbol", "Symbols"},
    };
    return table;
}

// A group made as a member (a view's paint group) starts with the options' series colours too.
Tgroup::Tgroup(const TChartObjectContext& context) : TBg(context) {
    Tgroup::ApplyDefaults();
    MembersChanged();
}

void Tgroup::MembersChanged() {
    revision_ = ++lastGroupRevision;
}

Tgroup::~Tgroup() {
    std::vector<TBg*> owned; // asked first: freeing a line frees its tools
    for (TBg* member : members_)
        if (!member->FreedByItsLine())
            owned.push_back(member);
    for (TBg* member : owned)
        delete member;
}

void Tgroup::Free(TBg* object) {
    delete object;
}

bool Tgroup::LayerShown() const {
    return !Layer() || Layer()->IsVisible();
}

bool Tgroup::LayerOpen() const {
    return !Layer() || (Layer()->IsVisible() && Layer()->IsSelectable());
}

void Tgroup::ApplyDefaults() {
    CloseUp = ChartObjectColors[ChartColorSlot::CloseUp];
    CloseUpFill = ChartObjectColors[ChartColorSlot::CloseUpFill];
    CloseDown = ChartObjectColors[ChartColorSlot::CloseDown];
    CloseDownFill = ChartObjectColors[ChartColorSlot::CloseDownFill];
    CandlGraphics = ChartObjectColors[ChartColorSlot::CandlGraphics];
    PFUpColor = ChartObjectColors[ChartColorSlot::PfGraphics];
    PFDownColor = ChartObjectColors[ChartColorSlot::PfGraphicsDown];
    RenkoUpColor = ChartObjectColors[ChartColorSlot::RenkoUpColor];
    RenkoDownColor = ChartObjectColors[ChartColorSlot::RenkoDownColor];
    // One width field for both kinds of bars: the point-and-figure width is the one that stays.
    CandleLineWidth = ChartObjectPenWidths[ChartIntSlot::CandlLineWidth];
    CandleLineWidth = ChartObjectPenWidths[ChartIntSlot::PfLineWidth];
}

void Tgroup::Paint(TCanvas& canvas, const TPaintContext& context) {
    TPaintContext member = context;
    member.LayerCheck = 0;
    ForEachPainted([&](TBg* m) { m->Paint(canvas, member); });
}

void Tgroup::ForEachPainted(const std::function<void(TBg*)>& visit) {
    ApplyDefaultsIfShared(); // the series follow the options unless the chart has its own look
    if (members_.empty())
        return;
    for (const Tlayer* layer : PaintedLayers())
        for (TBg* m : members_)
            if (!layer || m->Layer() == layer)
                visit(m);
}

const std::vector<TBg*>& Tgroup::MembersOfKind(TChartObjectKind kind) const {
    TKindMembers& entry = byKind_[kind];
    if (entry.Revision != revision_) {
        entry.List.clear();
        std::copy_if(members_.begin(), members_.end(), std::back_inserter(entry.List),
                     [kind](const TBg* m) { return m->Is(kind); });
        entry.Revision = revision_;
    }
    return entry.List;
}

std::vector<const Tlayer*> Tgroup::PaintedLayers() const {
    if (!LayerShown())
        return {};
    const TLayerSet* layers = Layer() ? Layer()->Set() : nullptr;
    if (!layers)
        return {nullptr};
    std::vector<const Tlayer*> shown;
    for (int i = layers->Count() - 1; i >= 0; --i)
        if (const Tlayer& layer = layers->Items(i); layer.IsVisible())
            shown.push_back(&layer);
    return shown;
}

void Tgroup::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown())
        return;
    const TPen pen = canvas.Pen();
    for (TBg* m : members_)
        m->PaintHandles(canvas, context);
    canvas.SetPen(pen);
}

void Tgroup::PlaceByMouse(int action, double time, double price) {
    if (Flags & FollowsPlacement)
        for (TBg* m : members_)
            m->PlaceByMouse(action, time, price);
}

TBg* Tgroup::HitTest(TPoint p) {
    if (!LayerOpen())
        return nullptr;
    bool hit = false;
    for (TBg* m : members_)
        hit = m->HitTest(p) != nullptr || hit; // every member is asked
    return hit ? this : nullptr;
}

TBg* Tgroup::HitTestTag(TPoint p) {
    if (!LayerOpen())
        return nullptr;
    for (TBg* m : members_)
        if (m->Is(TChartObjectKind::LabeledOrtLine))
            if (TBg* hit = m->HitTestTag(p))
                return hit;
    return nullptr;
}

TBg* Tgroup::HitTestInfoLabel(TPoint p) {
    if (!LayerOpen())
        return nullptr;
    for (auto it = members_.rbegin(); it != members_.rend(); ++it)
        if ((*it)->Is(TChartObjectKind::LabeledOrtLine))
            if (TBg* hit = (*it)->HitTestInfoLabel(p))
                return hit;
    return nullptr;
}

TBg* Tgroup::HitTestRect(const TRect& rect, bool flag) {
    if (!LayerOpen())
        return nullptr;
    bool hit = false;
    for (TBg* m : members_)
        hit = m->HitTestRect(rect, flag) != nullptr || hit;
    return hit ? this : nullptr;
}

void Tgroup::MoveByPixels(TFPoint from, TFPoint to) {
    if (Flags & FollowsMoves)
        for (TBg* m : members_)
            m->MoveByPixels(from, to);
}

std::optional<TBounds> Tgroup::GetBounds() const {
    std::optional<TBounds> all;
    for (const TBg* m : members_) {
        const std::optional<TBounds> b = m->GetBounds();
        if (!b)
            continue;
        if (!all) {
            all = b;
            continue;
        }
        all->MinTime = std::min(all->MinTime, b->MinTime);
        all->MaxTime = std::max(all->MaxTime, b->MaxTime);
        all->MinPrice = std::min(all->MinPrice, b->MinPrice);
        all->MaxPrice = std::max(all->MaxPrice, b->MaxPrice);
    }
    return all;
}

void Tgroup::RemapTimes(IPrimitivProtertyCorrector* corrector) {
    for (TBg* m : members_)
        m->RemapTimes(corrector);
}

void Tgroup::ShiftPrices(double delta) {
    for (TBg* m : members_)
        m->ShiftPrices(delta);
}

void Tgroup::ReleaseCorrector() {
    TBg::ReleaseCorrector();
    for (TBg* m : members_)
        m->ReleaseCorrector();
}

void Tgroup::SetCorrectorAll(IDrawingPropertyProvider* provider) {
    SetCorrector(provider);
    for (TBg* m : members_)
        m->SetCorrector(provider);
}

TBg* Tgroup::FindByCommentKey(const std::string& key) const {
    if (key.empty())
        return nullptr;
    for (TBg* m : members_)
        if (m->CommentKey() == key)
            return m;
    return nullptr;
}

void Tgroup::SetContext(Tlayer* layer, TGridDescriptor* timeAxis, TVGridDescr* priceAxis) {
    for (TBg* m : members_) {
        m->SetLayer(layer);
        m->SetAxes(timeAxis, priceAxis);
    }
}

void Tgroup::Add(TBg* object) {
    if (!Contains(object)) {
        members_.push_back(object);
        MembersChanged();
    }
    object->SetOwnerGroup(this);
    object->SetCorrector(Corrector());
}

void Tgroup::AddUnchecked(TBg* object) {
    members_.push_back(object);
    MembersChanged();
    object->SetOwnerGroup(this);
    object->SetCorrector(Corrector());
}

void Tgroup::AddList(const std::vector<TBg*>& list) {
    for (TBg* object : list)
        if (!Contains(object))
            Add(object);
}

void Tgroup::InsertFirst(TBg* object) {
    if (members_.empty()) {
        AddUnchecked(object);
        return;
    }
    members_.insert(members_.begin(), object);
    MembersChanged();
    object->SetOwnerGroup(this);
    object->SetCorrector(Corrector());
}

void Tgroup::Remove(TBg* object, bool free) {
    auto it = std::find(members_.begin(), members_.end(), object);
    if (it == members_.end())
        return;
    members_.erase(it);
    MembersChanged();
    if (!free)
        return;
    if (Tgroup* attached = object->AttachedGroup()) // the tools it frees leave with it
        for (TBg* a : attached->Members())
            if (a->FreedByItsLine())
                members_.erase(std::remove(members_.begin(), members_.end(), a), members_.end());
    Free(object);
}

void Tgroup::RemoveAll(const std::vector<TBg*>& objects, bool free) {
    if (free) {
        TakeAll(objects); // freed here
        return;
    }
    TakeOut(objects);
}

std::vector<TBg*> Tgroup::TakeOut(const std::vector<TBg*>& objects) {
    // A sorted list, not a hash set: tens of thousands of lines leave at once, and a node
    // allocated for each costs more than the search.
    std::vector<TBg*> leaving(objects);
    std::sort(leaving.begin(), leaving.end());
    leaving.erase(std::unique(leaving.begin(), leaving.end()), leaving.end());
    std::vector<bool> gone(leaving.size(), false);
    std::vector<TBg*> removed; // in member order
    std::erase_if(members_, [&](TBg* m) {
        const auto at = std::lower_bound(leaving.begin(), leaving.end(), m);
        if (at == leaving.end() || *at != m || gone[size_t(at - leaving.begin())])
            return false; // a member held twice keeps one place, as after one Remove
        gone[size_t(at - leaving.begin())] = true;
        removed.push_back(m);
        return true;
    });
    MembersChanged();
    return removed;
}

std::vector<std::unique_ptr<TBg>> Tgroup::TakeAll(const std::vector<TBg*>& objects) {
    const std::vector<TBg*> removed = TakeOut(objects);
    std::unordered_set<const TBg*> tools; // the tools these lines free leave with them
    for (TBg* object : removed)
        if (Tgroup* attached = object->AttachedGroup())
            for (TBg* a : attached->Members())
                if (a->FreedByItsLine())
                    tools.insert(a);
    if (!tools.empty()) {
        std::erase_if(members_, [&](TBg* m) { return tools.count(m) > 0; });
        MembersChanged();
    }
    std::vector<std::unique_ptr<TBg>> owned;
    owned.reserve(removed.size());
    for (TBg* object : removed)
        if (!tools.count(object)) // freed by its line
            owned.emplace_back(object);
    return owned;
}

void Tgroup::Clear(bool free) {
    std::vector<TBg*> members;
    members.swap(members_);
    MembersChanged();
    if (!free)
        return;
    std::unordered_set<TBg*> freed; // an attached object may be a member here too
    auto freeOnce = [&](TBg* o) {
        if (freed.insert(o).second)
            Free(o);
    };
    for (TBg* m : members) {
        if (freed.count(m))
            continue;
        if (Tgroup* attached = m->AttachedGroup(); attached && attached->Count() > 0) {
            for (TBg* a : attached->Members())
                if (std::find(members.begin(), members.end(), a) != members.end())
                    freeOnce(a);
            attached->Clear(false);
        }
        if (!m->FreedByItsLine())
            freeOnce(m);
    }
}

void Tgroup::RemoveGroup(Tgroup& other, bool free) {
    for (TBg* o : std::vector<TBg*>(other.Members())) {
        if (o->Is(TChartObjectKind::OrderLine) || !Contains(o))
            continue;
        if (Tgroup* attached = o->AttachedGroup()) {
            for (TBg* a : attached->Members())
                members_.erase(std::remove(members_.begin(), members_.end(), a), members_.end());
            attached->Clear(false);
        }
        members_.erase(std::remove(members_.begin(), members_.end(), o), members_.end());
        MembersChanged();
        if (free)
            Free(o);
    }
}

int Tgroup::IndexOf(const TBg* object) const {
    auto it = std::find(members_.begin(), members_.end(), object);
    return it == members_.end() ? -1 : static_cast<int>(it - members_.begin());
}

TBg* Tgroup::MemberBefore(const TBg* member) const {
    const int index = IndexOf(member);
    return index > 0 ? members_[size_t(index) - 1] : nullptr;
}

bool Tgroup::ContainsCommentOf(const TBg& object) const {
    return object.GetComment() && Contains(object.GetComment());
}

void Tgroup::DetachComments(const Tgroup& other) {
    for (const TBg* o : other.Members())
        for (TBg* m : members_)
            if (m->GetComment() == o)
                m->SetComment(nullptr);
}

bool Tgroup::HasEditable(const std::vector<TBg*>& list) {
    return std::any_of(list.begin(), list.end(), [](const TBg* o) {
        return o->Is(TChartObjectKind::PolyLine) || o->Is(TChartObjectKind::OrtLine);
    });
}

std::vector<TBg*> Tgroup::HitTestAll(TPoint p) {
    std::vector<TBg*> hits;
    for (TBg* m : members_)
        if (TBg* hit = m->HitTest(p))
            hits.push_back(hit);
    if (!hits.empty() && std::all_of(hits.begin(), hits.end(), IsSeriesPoint))
        hits.resize(1);
    return hits;
}

std::vector<TBg*> Tgroup::HitTestRectAll(const TRect& rect, bool flag) {
    std::vector<TBg*> hits;
    for (TBg* m : members_)
        if (TBg* hit = m->HitTestRect(rect, flag))
            hits.push_back(hit);
    return hits;
}

std::vector<TLabelSelect> Tgroup::HitTestLabelAll(TPoint p) {
    std::vector<TLabelSelect> hits;
    for (TBg* m : members_)
        if (std::optional<TLabelSelect> hit = m->HitTestLabel(p))
            hits.push_back(*hit);
    return hits;
}

std::optional<double> Tgroup::GetExtreme(TExtreme kind, bool labelledOnly) const {
    if (!LayerOpen())
        return std::nullopt;
    std::optional<double> result;
    const auto widen = [&](const TBg* m) {
        std::optional<double> v;
        switch (kind) {
        case TExtreme::LowestPrice:
            v = m->GetMinPrice();
            break;
        case TExtreme::HighestPrice:
            v = m->GetMaxPrice();
            break;
        case TExtreme::EarliestTime:
            v = m->GetMinTime();
            break;
        case TExtreme::LatestTime:
            v = m->GetMaxTime();
            break;
        }
        if (!v)
            return;
        const bool higher = kind == TExtreme::HighestPrice || kind == TExtreme::LatestTime;
        if (!result || (higher ? *v > *result : *v < *result))
            result = v;
    };
    if (labelledOnly) { // a few order lines among the drawings
        for (const TBg* m : MembersOfKind(TChartObjectKind::LabeledOrtLine))
            widen(m);
    } else {
        for (const TBg* m : members_)
            if (!m->Is(TChartObjectKind::LabeledOrtLine))
                widen(m);
    }
    return result;
}

void Tgroup::RemoveByDataTime(bool free, Tgroup* other, TDateTime from, TDateTime to) {
    std::vector<TBg*> kept;
    for (TBg* m : members_) {
        const std::optional<TDateTime> t = m->GetDataTime();
        if (!t || *t < from || *t > to) {
            kept.push_back(m);
            continue;
        }
        if (other && other != this)
            other->Remove(m, false);
        if (free)
            Free(m);
    }
    members_.swap(kept);
    MembersChanged();
}

void Tgroup::PaintMembers(TCanvas& canvas, const TPaintContext& context) {
    ApplyDefaultsIfShared();
    const auto hidden = [](const TBg* m) {
        return m->Layer() && !m->Layer()->IsVisible() && m->Layer()->Name() != "Indicators";
    };
    for (size_t i = 0; i < members_.size();) {
        TBg* m = members_[i];
        if (hidden(m)) {
            ++i;
            continue;
        }
        // Consecutive rows of one indicator paint together, a line per output; consecutive bars
        // together too.
        size_t end = i + 1;
        if (const void* run = m->PaintRunKey())
            while (end < members_.size() && !hidden(members_[end]) && members_[end]->PaintRunKey() == run)
                ++end;
        try {
            for (size_t k = i; k < end; ++k)
                members_[k]->SetCorrector(Corrector());
            if (end - i > 1)
                m->PaintTogether(canvas, context, std::span<TBg* const>(members_).subspan(i, end - i));
            else
                m->Paint(canvas, context);
        } catch (const std::exception& e) {
            // One object that cannot paint must not blank the pane.
            LogFailure("Painting a chart object", e);
        }
        i = end;
    }
}

void Tgroup::PaintLabelled(TCanvas& canvas, const TPaintContext& context, const Tgroup* other) {
    for (TBg* m : members_) {
        if (TBg* comment = m->GetComment(); other && comment && other->Contains(comment)) {
            m->SetCommentRef(nullptr);
            m->Paint(canvas, context);
            m->SetCommentRef(comment);
        } else {
            m->Paint(canvas, context);
        }
    }
}

void Tgroup::PaintLabelledByLayer(TCanvas& canvas, const TPaintContext& context, const Tgroup* other) {
    const TLayerSet* layers = Layer() ? Layer()->Set() : nullptr;
    if (!layers)
        return;
    for (int i = layers->Count() - 1; i >= 0; --i) {
        const Tlayer& layer = layers->Items(i);
        if (!layer.IsVisible())
            continue;
        for (TBg* m : members_) {
            if (m->Layer() != &layer)
                continue;
            if (!m->Is(TChartObjectKind::OrderLine) && other && other->Contains(m))
                continue;
            m->Paint(canvas, context);
        }
    }
}

void Tgroup::SaveMembers(pugi::xml_node node, IPrimitivProtertyCorrector* corrector) const {
    for (TBg* m : members_)
        m->SaveToXML(node, corrector);
}

void Tgroup::LoadFromXML(TLayerSet& layers, const pugi::xml_node& node) {
    const auto& table = PaneObjectElements();
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        auto entry = std::find_if(table.begin(), table.end(), [&](const TPaneObjectElement& e) {
            return std::string_view(e.Element) == child.name();
        });
        if (entry == table.end())
            continue;
        const TChartObjectReader* reader = FindChartObjectReader(entry->Element);
        if (!reader)
            continue; // a class this build does not draw yet
        TChartObjectContext context{
            &PenDepot(), &BrushDepot(), TimeAxis(), PriceAxis(), &layers.GetLayer(entry->Layer), &layers};
        try {
            if (std::unique_ptr<TBg> object = (*reader)(context, child)) {
                members_.push_back(object.release());
                MembersChanged();
            }
        } catch (const std::exception& e) {
            // One damaged object must not take the user's other drawings with it.
            LogFailure(std::string("Loading the chart object ") + child.name(), e);
        }
    }
}

void Tgroup::SaveCandleProperties(pugi::xml_node node) const {
    pugi::xml_node e = node.append_child("CandleProperties");
    WriteIntAttr(e, "CloseUp", GetCloseUp());
    WriteIntAttr(e, "CloseUpFill", GetCloseUpFill());
    WriteIntAttr(e, "CloseDown", GetCloseDown());
    WriteIntAttr(e, "CloseDownFill", GetCloseDownFill());
    WriteIntAttr(e, "CandlGraphics", GetCandlGraphics());
    WriteIntAttr(e, "CandlGraphicsDown", GetCandlGraphicsDown());
    WriteIntAttr(e, "PFUpColor", PFUpColor);
    WriteIntAttr(e, "PFDownColor", PFDownColor);
    WriteIntAttr(e, "RenkoUpColor", RenkoUpColor);
    WriteIntAttr(e, "RenkoDownColor", RenkoDownColor);
    WriteIntAttr(e, "CandleLineWidth", CandleLineWidth);
    WriteIntAttr(e, "FMyDiferent", GetOwnLook() ? 1 : 0);
}

void Tgroup::LoadCandleProperties(const pugi::xml_node& node) {
    const pugi::xml_node e = node.child("CandleProperties");
    CloseUp = ReadIntAttr(e, "CloseUp");
    CloseUpFill = ReadIntAttr(e, "CloseUpFill");
    CloseDown = ReadIntAttr(e, "CloseDown");
    CloseDownFill = ReadIntAttr(e, "CloseDownFill");
    CandlGraphics = ReadIntAttr(e, "CandlGraphics");
    CandleLineWidth = ReadIntAttr(e, "CandleLineWidth");
    SetOwnLook(ReadIntAttrDef(e, "FMyDiferent", 0) != 0);
    for (auto [name, field] :
         {std::pair{"CandlGraphicsDown", &CandlGraphicsDown}, std::pair{"PFUpColor", &PFUpColor},
          std::pair{"PFDownColor", &PFDownColor}, std::pair{"RenkoUpColor", &RenkoUpColor},
          std::pair{"RenkoDownColor", &RenkoDownColor}})
        if (e.attribute(name))
            *field = ReadIntAttr(e, name);
}

} // namespace korvane
