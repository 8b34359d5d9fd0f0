/*
 * Manages one pane's model. Views handed in through AddView are rebound to the pane's layer, the
 * shared time axis and the pane's own price axis, and they live here until RemoveView gives them
 * back or the destructor frees them. Objects loaded from a desktop wait in the loaded group until
 * a corrector is set; ApplyLoadedObjects then frees the live user objects and moves the waiting
 * objects of the corrector's instrument into the user group. Range and time queries combine all
 * views. Most teardown steps catch, log and carry on, so one failure does not skip the rest.
 */
#include "chart/GraphicsSet.h"

#include "chart/CandleView.h"
#include "chart/ChartPens.h"
#include "chart/Layers.h"
#include "chart/PriceView.h"
#include "chart/SignalContainer.h"
#include "chart/SignalHolder.h"
#include "core/DetailedLog.h"
#include "core/ServerClock.h"
#include "market/CandleIntervals.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

void LogSetFailure(const char* step, const std::exception& e) {
    WriteLog(std::string("TGraphicsSet.") + step + "  " + e.what(), "sysw", LogLevel::Always, ServerNow());
}

// All three object groups share the layer, the time axis and the pane's price axis; the set comes
// from the layer and stays null without one.
TChartObjectContext GroupContext(Tlayer* layer, TGridDescriptor* time, TVGridDescr* price) {
    return {nullptr, nullptr, time, price, layer, layer ? layer->Set() : nullptr};
}

} // namespace

// The groups take the address of priceAxis_, which is declared before them and so is already
// constructed when they receive it.
TGraphicsSet::TGraphicsSet(TGridDescriptor* timeAxis, TGraphicsScreen* owner, Tlayer* layer)
    : owner_(owner),
      timeAxis_(timeAxis),
      layer_(layer),
      user_(GroupContext(layer, timeAxis, &priceAxis_)),
      loaded_(GroupContext(layer, timeAxis, &priceAxis_)),
      working_(GroupContext(layer, timeAxis, &priceAxis_)) {
    priceAxis_.SetUnitsPerPixel(0.0000026);
    priceAxis_.SetGridStep(0.0001);
    priceAxis_.SetScrollUnit(0.00001);
    priceAxis_.SetScaleFactor(1);
    priceAxis_.SetAltStep(0.2);
    priceAxis_.SetPriceSteps(0.01);
    priceAxis_.FlagWord = 1;
}

// The groups are emptied before the views go, with the same flag as Remove: user and loaded
// objects are freed, working objects only let go. A failure is logged so that RemoveAllViews still
// runs.
TGraphicsSet::~TGraphicsSet() {
    try {
        user_.Clear(true);
        loaded_.Clear(true);
        working_.Clear(false);
    } catch (const std::exception& e) {
        LogSetFailure("Destroy", e);
    }
    RemoveAllViews();
}

void TGraphicsSet::ReattachCandleComments() {
    for (const auto& view : views_)
        view->ReattachCandleComments();
}

// The view must not be null. Each of its three groups and three price lines is rebound before the
// pane takes ownership, so a view moved in from another pane stops drawing on that pane's axes.
void TGraphicsSet::AddView(std::unique_ptr<TGraphicsView> view) {
    for (Tgroup* g : {&view->LevelGroup(), &view->PaintGroup(), &view->SeriesGroup()}) {
        g->SetLayer(layer_);
        g->SetAxes(timeAxis_, &priceAxis_);
        g->SetContext(layer_, timeAxis_, &priceAxis_);
    }
    for (TBg* line : {static_cast<TBg*>(&view->CurrentRateLine()), static_cast<TBg*>(&view->HighLine()),
                      static_cast<TBg*>(&view->LowLine())}) {
        line->SetLayer(layer_);
        line->SetAxes(timeAxis_, &priceAxis_);
    }
    views_.push_back(std::move(view));
}

// Ownership passes back to the caller; only the first matching entry is taken.
std::unique_ptr<TGraphicsView> TGraphicsSet::RemoveView(TGraphicsView* view) {
    for (auto it = views_.begin(); it != views_.end(); ++it)
        if (it->get() == view) {
            std::unique_ptr<TGraphicsView> taken = std::move(*it);
            views_.erase(it);
            return taken;
        }
    return nullptr;
}

// If detaching a view's holders fails, the failure is logged and the view is still freed.
void TGraphicsSet::RemoveAllViews() {
    for (auto& view : views_) {
        try {
            // The instances must stop computing on a source that is about to go.
            if (auto* priceView = dynamic_cast<TSSGraphicsView*>(view.get()))
                priceView->DetachHolders();
        } catch (const std::exception& e) {
            LogSetFailure("RemoveAllViews", e);
        }
        view.reset();
    }
    views_.clear();
}

// Each group releases its corrector under its own try, so one failure does not stop the others;
// the views' storage detach is not guarded and can throw.
void TGraphicsSet::ReleaseAll() {
    for (Tgroup* g : {&user_, &loaded_, &working_})
        try {
            g->ReleaseCorrector();
        } catch (const std::exception& e) {
            LogSetFailure("ReleaseAll", e);
        }
    for (const auto& v : views_)
        v->DetachFromStorage();
}

// Even if freeing the live user objects fails, the waiting objects are still adopted.
void TGraphicsSet::ApplyLoadedObjects() {
    try {
        user_.Clear(true);
    } catch (const std::exception& e) {
        LogSetFailure("ApplyLoadedObjects", e);
    }
    AdoptWaitingObjects();
}

// Without a corrector nothing moves and the loaded objects keep waiting.
void TGraphicsSet::AdoptWaitingObjects() {
    if (!Corrector)
        return;
    const int32_t instrument = Corrector->GetInstrumentId();
    // The members are held as a copy because Remove changes the group while the loop runs.
    const std::vector<TBg*> members = loaded_.Members();
    for (TBg* object : members) {
        if (object->InstrumentId < 0) {
            // Shown on no chart ever: dropped rather than kept unreachable.
            loaded_.Remove(object, true);
            continue;
        }
        // Every kept object is remapped, including objects of another instrument that stay in the
        // loaded group.
        object->RemapTimes(Corrector);
        if (object->InstrumentId == instrument) {
            loaded_.Remove(object, false);
            user_.Add(object);
        }
    }
}

// Views without a range are skipped. For example, [1.10, 1.20] and [1.15, 1.30] combine into
// [1.10, 1.30].
std::optional<std::pair<double, double>> TGraphicsSet::GetPriceRange(double from, double to) const {
    std::optional<std::pair<double, double>> range;
    for (const auto& v : views_) {
        const auto r = v->GetPriceRangeIn(from, to);
        if (!r)
            continue;
        if (!range)
            range = r;
        else
            range = std::pair{std::min(range->first, r->first), std::max(range->second, r->second)};
    }
    return range;
}

// The result comes from the last view whose chart type is not negative. With bars at 10 and 11 it
// is 10 - (11 - 10) = 9, one bar spacing before the first bar; one bar gives its own time, and
// none gives 0.
double TGraphicsSet::GetFirstAxisTime() const {
    double first = 0;
    for (const auto& v : views_) {
        if (static_cast<int>(v->ChartType()) < 0)
            continue;
        const int n = v->CandleCount();
        first = n == 0   ? 0
                : n == 1 ? v->GetCandle(0)->AxisTime
                         : v->GetCandle(0)->AxisTime - (v->GetCandle(1)->AxisTime - v->GetCandle(0)->AxisTime);
    }
    return first;
}

// This is two interval lengths past the last bar of the last view whose chart type is not
// negative. For example, a last bar at 20 with length 1 gives 22; no bars give 0.
double TGraphicsSet::GetLastAxisTime() const {
    double last = 0;
    for (const auto& v : views_) {
        if (static_cast<int>(v->ChartType()) < 0)
            continue;
        const int n = v->CandleCount();
        last = n == 0 ? 0 : v->GetCandle(n - 1)->AxisTime + 2 * GetIntervalLength(v->Interval());
    }
    return last;
}

// The start of 1e10 lets any finite distance win. On a tie the earlier view's item stays.
TData* TGraphicsSet::FindNearestItem(double axisTime) const {
    TData* nearest = nullptr;
    double best = 1e10;
    for (const auto& v : views_)
        if (TData* item = v->FindNearestItem(axisTime)) {
            const double d = std::fabs(item->AxisTime - axisTime);
            if (d < best) {
                best = d;
                nearest = item;
            }
        }
    return nearest;
}

// The view leaves the list before the try, so it is freed at the end of the step even if stopping
// fails. The order is deactivate, unbind, stop, then free the instance through its parent, or else
// through its container.
void TGraphicsSet::RemoveIndicatorViews(const std::vector<TSignalHolder*>& instances, bool freeInstances) {
    for (auto it = views_.begin(); it != views_.end();) {
        auto* holder = dynamic_cast<TSignalHolder*>((*it)->SignalHolder());
        if (!holder || std::find(instances.begin(), instances.end(), holder) == instances.end()) {
            ++it;
            continue;
        }
        std::unique_ptr<TGraphicsView> view = std::move(*it);
        it = views_.erase(it);
        try {
            view->Active = false;
            view->SetSignalHolder(nullptr);
            holder->Stop();
            if (freeInstances) {
                if (TSignalHolder* parent = holder->Parent())
                    parent->RemoveChild(holder).reset();
                else if (holder->Container)
                    holder->Container->RemoveSignalHolder(holder).reset();
            }
        } catch (const std::exception& e) {
            LogSetFailure("RemoveIndicatorViews", e);
        }
    }
}

// Every occurrence is dropped; the pane itself is not freed.
void TGraphicsSetList::Remove(TGraphicsSet* set) {
    items_.erase(std::remove(items_.begin(), items_.end(), set), items_.end());
}

// Each pane releases its correctors and detaches its views from storage.
void TGraphicsSetList::DetachAll() {
    for (TGraphicsSet* s : items_)
        s->ReleaseAll();
}

} // namespace korvane
