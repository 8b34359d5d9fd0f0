// Deleting from a chart body: every pane's selection, indicator instances with their views on
// every pane, and the indicator panes left without a shown view; the broadcasts of changed and
// deleted indicator definitions.
#include "chart/CandleView.h"
#include "chart/GrSignal.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/SignalContainer.h"
#include "chart/SignalHolder.h"
#include "chart/SignalLabel.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/IndicatorViews.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneStudies.h"
#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "core/Seam.h"
#include "script/ExprTree.h"
#include "script/NameTable.h"
#include "script/SignalPointList.h"

#include <QTimer>

#include <algorithm>

namespace korvane {

namespace {

// Walks line, then view, then holder; the result is null when the object is not a TGrSignal, has
// no view, or its holder is not a TSignalHolder.
TSignalHolder* InstanceOfLine(const TBg* object) {
    const auto* item = dynamic_cast<const TGrSignal*>(object);
    const TBaseGraphicsView* view = item ? item->View() : nullptr;
    return view ? dynamic_cast<TSignalHolder*>(view->SignalHolder()) : nullptr;
}

// Linear search. Callers check with it before pushing, which keeps their lists free of duplicates.
bool Listed(const std::vector<TSignalHolder*>& list, const TSignalHolder* instance) {
    return std::find(list.begin(), list.end(), instance) != list.end();
}

// The instance is D's or its compiled script calls D.
bool UsesDefinition(const TSignalHolder& instance, const TSignal& definition) {
    // A matching ID decides at once. An empty short name yields false without consulting the
    // script; otherwise the compiled script's name space is searched for the short name.
    if (instance.ID == definition.ID)
        return true;
    if (definition.ShortName.empty())
        return false;
    const TexprScript* script = instance.Compiled().Script();
    return script && script->NameSpace() && script->NameSpace()->Contains(definition.ShortName);
}

// A copy made from the instance's saved form, under the same parent or in the same container,
// started; null when it cannot be read back.
TSignalHolder* CloneSignalHolder(const TSignalHolder& instance) {
    // The instance is saved under a temporary node and loaded back. The new copy is recognised by
    // the count rising and is taken to be the last child or item; if the load adds nothing, the
    // result is null.
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("CloneNode");
    instance.SaveToXML(node);
    if (TSignalHolder* parent = instance.Parent()) {
        const int before = parent->ChildCount();
        parent->LoadChildren(node);
        return parent->ChildCount() > before ? parent->Child(parent->ChildCount() - 1) : nullptr;
    }
    TSignalContainer* container = instance.Container;
    if (!container)
        return nullptr;
    const int before = container->Count();
    container->LoadFromXML(node);
    return container->Count() > before ? container->Items(container->Count() - 1) : nullptr;
}

} // namespace

// The instance and all its collected descendants are asked in turn. With no orders seam the answer
// is false, and a lookup that throws is logged and counts as having no orders.
bool InstanceHasOrders(const TSignalHolder& instance) {
    IPaneIndicatorOrders* orders = Seam<IPaneIndicatorOrders>();
    if (!orders)
        return false;
    std::vector<TSignalHolder*> family;
    instance.CollectDescendants(family);
    family.push_back(const_cast<TSignalHolder*>(&instance));
    return std::any_of(family.begin(), family.end(), [orders](const TSignalHolder* i) {
        try {
            return orders->HasOrders(*i);
        } catch (const std::exception& e) {
            LogFailure("Looking up an indicator's orders", e);
            return false;
        }
    });
}

// Indicator lines are gathered first and removed afterwards, so the selection's member list is not
// altered while it is being iterated.
void RemoveIndicatorLinesFromSelection(TGrFrame& pane) {
    Tgroup* selection = pane.Mouse().Selection();
    if (!selection)
        return;
    std::vector<TBg*> lines;
    for (TBg* object : selection->Members())
        if (object->Is(TChartObjectKind::IndicatorLine))
            lines.push_back(object);
    for (TBg* object : lines)
        selection->Remove(object, false);
}

// One instance can own several views across layer sets, so each is listed once, in order of first
// appearance.
std::vector<TSignalHolder*> PaneInstances(const TGrFrame& pane) {
    std::vector<TSignalHolder*> instances;
    if (TLogicalLayerSet* sets = pane.LogicalLayerSet())
        for (int s = 0; s < sets->Count(); ++s)
            for (int v = 0; v < sets->Items(s)->ViewCount(); ++v)
                if (auto* instance = dynamic_cast<TSignalHolder*>(sets->Items(s)->View(v)->SignalHolder());
                    instance && !Listed(instances, instance))
                    instances.push_back(instance);
    return instances;
}

std::optional<TPaneMouseHooks::TIndicatorRef> IndicatorOfLine(TBg* line) {
    TSignalHolder* instance = InstanceOfLine(line);
    if (!instance)
        return std::nullopt;
    // InstanceOfLine returned an instance only after a successful dynamic_cast to TGrSignal, so
    // this cast matches the object. The caption comes from the view's label when it has one,
    // otherwise from the instance's parameter text.
    const auto* view = static_cast<const TGraphicsView*>(static_cast<TGrSignal*>(line)->View());
    const TsignalLabel* label = dynamic_cast<const TGraphicsView*>(view) ? view->Label() : nullptr;
    return TPaneMouseHooks::TIndicatorRef{instance, label ? label->Caption : instance->GetParamsText(),
                                          InstanceHasOrders(*instance)};
}

// Each pane deletes its own selection.
void TGrFrameSet::DeleteSelectedObjects() {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->Mouse().DeleteSelectedObjects();
    // As in RemoveInstances: a pane emptied here goes after the handler that asked.
    QTimer::singleShot(0, this, [this] { RemoveEmptyIndicatorPanes(); });
}

void TGrFrameSet::RemoveInstances(std::vector<TSignalHolder*> instances, bool deleteOrders) {
    // A trading system's lines go only when the system leaves the chart.
    std::erase_if(instances, [](const TSignalHolder* instance) { return instance->IsTradingSystem(); });
    // No pane keeps an indicator line selected: the lines of these instances are about to go.
    for (int i = 0; i < GetPaneCount(); ++i)
        RemoveIndicatorLinesFromSelection(*GetPane(i));
    // Only the caller's instances, counted before this loop, have their descendants collected;
    // entries appended here are not walked again.
    const size_t listed = instances.size();
    for (size_t i = 0; i < listed; ++i) {
        std::vector<TSignalHolder*> descendants;
        instances[i]->CollectDescendants(descendants);
        for (TSignalHolder* d : descendants)
            if (!Listed(instances, d))
                instances.push_back(d);
    }
    // Orders go only when asked for and the seam exists; a failure is logged per instance and the
    // loop goes on.
    if (IPaneIndicatorOrders* orders = deleteOrders ? Seam<IPaneIndicatorOrders>() : nullptr)
        for (TSignalHolder* instance : instances) {
            try {
                orders->DeleteOrders(*instance);
            } catch (const std::exception& e) {
                LogFailure("Deleting an indicator's orders", e); // the instance goes all the same
            }
        }
    // Views are removed from every pane before any instance is freed.
    for (int i = 0; i < GetPaneCount(); ++i)
        if (TLogicalLayerSet* sets = GetPane(i)->LogicalLayerSet())
            sets->RemoveIndicatorViews(instances, false);
    // A descendant goes with its listed ancestor. The roots are all known before the first one is
    // freed: freeing a root frees its descendants, which stay in the list.
    std::vector<TSignalHolder*> roots;
    // A root is any instance that no other listed instance has as a descendant: for {A, B, C} with
    // B a child of A, the roots are A and C.
    for (TSignalHolder* instance : instances)
        if (std::none_of(instances.begin(), instances.end(), [&](TSignalHolder* other) {
                return other != instance && other->HasDescendant(instance);
            }))
            roots.push_back(instance);
    // Emptied so no freed entry is left in the list once the roots go.
    instances.clear();
    for (TSignalHolder* instance : roots) {
        try {
            // Each root is stopped and then detached from its parent or container; resetting the
            // returned owner frees it. A root that throws is logged and the rest still go.
            instance->Stop();
            if (TSignalHolder* parent = instance->Parent())
                parent->RemoveChild(instance).reset();
            else if (instance->Container)
                instance->Container->RemoveSignalHolder(instance).reset();
        } catch (const std::exception& e) {
            LogFailure("RemoveInstances", e);
        }
    }
    // The pane that asked may be in the middle of its mouse handler: its removal waits.
    QTimer::singleShot(0, this, [this] { RemoveEmptyIndicatorPanes(); });
    // Repainting happens now, while the emptied panes go later.
    RepaintPanes();
}

// Every pane's instances are tested; a test that throws is logged and counts as not using the
// definition.
std::vector<TSignalHolder*> TGrFrameSet::CollectIndicatorInstances(const TSignal& definition) const {
    std::vector<TSignalHolder*> found;
    for (int i = 0; i < GetPaneCount(); ++i)
        for (TSignalHolder* instance : PaneInstances(*GetPane(i))) {
            bool uses = false;
            try {
                uses = UsesDefinition(*instance, definition);
            } catch (const std::exception& e) {
                LogFailure("Testing an indicator's calls", e); // taken as not calling it
            }
            if (uses && !Listed(found, instance))
                found.push_back(instance);
        }
    return found;
}

bool TGrFrameSet::IndicatorHasOrders(const TSignal& definition) const {
    const std::vector<TSignalHolder*> instances = CollectIndicatorInstances(definition);
    return std::any_of(instances.begin(), instances.end(),
                       [](const TSignalHolder* i) { return InstanceHasOrders(*i); });
}

// Nothing is found, nothing runs: no repaint and no deferred pane check. The instances that are
// found go together with their orders.
void TGrFrameSet::RemoveIndicatorInstances(const TSignal& definition) {
    std::vector<TSignalHolder*> instances = CollectIndicatorInstances(definition);
    if (instances.empty())
        return;
    RemoveInstances(std::move(instances), true);
}

// Without a chart model nothing is rebuilt. The order is stop, drain, clone, attach views,
// recalculate, clear selections, then remove the old instances without deleting their orders.
void TGrFrameSet::RebuildIndicatorInstances(const TSignal& definition) {
    TGraphicsScreen* model = ChartModel();
    if (!model)
        return;
    std::vector<TSignalHolder*> old = CollectIndicatorInstances(definition);
    // A descendant is made again with its ancestor.
    std::vector<TSignalHolder*> tops;
    for (TSignalHolder* instance : old)
        if (std::none_of(old.begin(), old.end(), [&](TSignalHolder* other) {
                return other != instance && other->HasDescendant(instance);
            }))
            tops.push_back(instance);
    if (tops.empty())
        return;
    for (TSignalHolder* instance : tops)
        instance->Stop();
    try {
        DrainMainThreadQueue(); // the rows the workers computed for the old instances arrive now
    } catch (const std::exception& e) {
        LogFailure("Rebuilding indicator instances", e);
    }
    for (TSignalHolder* instance : tops) {
        TSignalHolder* clone = nullptr;
        try {
            clone = CloneSignalHolder(*instance);
        } catch (const std::exception& e) {
            LogFailure("Making an indicator instance again", e); // the old one goes all the same
        }
        if (!clone)
            continue;
        // The family starts with the clone; each member gets a view on its own pane when that pane
        // has a graphics set.
        std::vector<TSignalHolder*> family{clone};
        clone->CollectDescendants(family);
        for (TSignalHolder* member : family)
            if (TGrFrame* pane = FindInstancePane(*this, *member); pane && pane->FirstGraphicsSet())
                AddIndicatorView(*model, *pane->FirstGraphicsSet(), *member);
        if (TSHDataSource* source = clone->DataSource())
            source->RequestRecalc();
    }
    // Selections may still hold the old instances' lines, which RemoveInstances is about to free.
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->Mouse().ClearSelection();
    RemoveInstances(std::move(tops), false);
}

// The flag is stored even without a seam. Each pane is suspended by its unique ID under the
// window's instrument, and a failure is logged per pane.
void TGrFrameSet::SetIndicatorEventsFlag(int value) {
    IndicatorEventsFlag = value;
    IPaneIndicatorOrders* orders = Seam<IPaneIndicatorOrders>();
    if (!orders)
        return;
    for (int i = 0; i < GetPaneCount(); ++i) {
        try {
            orders->SetSuspendedForFrame(WindowInstrumentId(), value, GetPane(i)->UniqueID());
        } catch (const std::exception& e) {
            LogFailure("Suspending a pane's indicator orders", e);
        }
    }
}

void TGrFrameSet::RemoveEmptyIndicatorPanes() {
    std::vector<TGrFrame*> empty;
    for (int i = 0; i < GetPaneCount(); ++i) {
        TGrFrame* pane = GetPane(i);
        // Only the low 16 bits of Kind are compared. Price and trading-system panes, and the price
        // pane itself, are never removed.
        const uint32_t kind = pane->Kind() & 0xFFFF;
        if (kind == panekind::Price || kind == panekind::TradingSystem || pane == GetPricePane())
            continue;
        // A pane with no logical layer set, or with no active view, counts as empty.
        bool shown = false;
        if (TLogicalLayerSet* sets = pane->LogicalLayerSet())
            for (int s = 0; s < sets->Count() && !shown; ++s)
                for (int v = 0; v < sets->Items(s)->ViewCount() && !shown; ++v)
                    shown = sets->Items(s)->View(v)->Active;
        if (!shown)
            empty.push_back(pane);
    }
    // Panes are removed after the scan, so removal does not shift the indexes being walked.
    for (TGrFrame* pane : empty)
        RemovePane(pane);
}

} // namespace korvane
