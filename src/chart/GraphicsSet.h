#pragma once
#include "chart/FrameBases.h"
#include "chart/ObjectGroup.h"
#include "chart/VGridDescr.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korvane {

class TGraphicsScreen;
class TGraphicsView;
class TSignalHolder;
class TGridFrame;
class TLogicalLayer;
class TData;

// What one price or indicator pane draws: its own price axis, the window's shared time axis,
// the views it plots (owned) and three object groups — objects loaded from a desktop that wait
// for their instrument's data, the live user objects and the working objects the pane adds
// while it works. Main thread only.
class TGraphicsSet {
public:
    TGraphicsSet(TGridDescriptor* timeAxis, TGraphicsScreen* owner, Tlayer* layer);
    ~TGraphicsSet();
    TGraphicsSet(const TGraphicsSet&) = delete;
    TGraphicsSet& operator=(const TGraphicsSet&) = delete;

    // Takes the view; its groups and price lines take this pane's layer and axes.
    void AddView(std::unique_ptr<TGraphicsView> view);
    // Gives the view back (null when it is not here).
    std::unique_ptr<TGraphicsView> RemoveView(TGraphicsView* view);
    void RemoveAllViews();
    void ReleaseAll();
    // The chart's data has loaded: the live user objects are freed, then the waiting ones adopted.
    void ApplyLoadedObjects();
    // Waiting objects of the corrector's instrument go live with remapped times; those of another
    // instrument are remapped and wait, so they are saved again; those without an instrument
    // (negative) are dropped. The live user objects stay.
    void AdoptWaitingObjects();
    // Each view's bars show their stored comments again.
    void ReattachCandleComments();
    // The combined range of the views over [from, to]; nullopt when no view has one.
    std::optional<std::pair<double, double>> GetPriceRange(double from, double to) const;
    double GetFirstAxisTime() const;
    double GetLastAxisTime() const;
    TData* FindNearestItem(double axisTime) const;
    // Views of those instances leave this pane and are freed; the instances are unbound and
    // stopped, and freed when asked (their container or parent lets them go).
    void RemoveIndicatorViews(const std::vector<TSignalHolder*>& instances, bool freeInstances);

    int ViewCount() const { return static_cast<int>(views_.size()); }
    TGraphicsView* View(int index) const { return views_.at(static_cast<size_t>(index)).get(); }
    TGRSetContents& Contents() { return contents_; }
    TGraphicsScreen* Owner() const { return owner_; }
    TVGridDescr& PriceAxis() { return priceAxis_; }
    TGridDescriptor* TimeAxis() const { return timeAxis_; }
    Tlayer* Layer() const { return layer_; }
    Tgroup& LoadedObjects() { return loaded_; }
    Tgroup& UserObjects() { return user_; }
    Tgroup& WorkingObjects() { return working_; }

    IPrimitivProtertyCorrector* Corrector = nullptr; // set by the pane when it loads objects
    TLogicalLayer* LogicalLayer = nullptr;
    TGridFrame* Pane = nullptr;
    int PriceDigits = 4;

private:
    TGRSetContents contents_;
    TGraphicsScreen* owner_;
    TGridDescriptor* timeAxis_;
    TVGridDescr priceAxis_;
    Tlayer* layer_;
    std::vector<std::unique_ptr<TGraphicsView>> views_;
    Tgroup user_, loaded_, working_;
};

// A plain list of pane models (not owned).
class TGraphicsSetList {
public:
    void Add(TGraphicsSet* set) { items_.push_back(set); }
    void Remove(TGraphicsSet* set);
    int Count() const { return static_cast<int>(items_.size()); }
    TGraphicsSet* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    void DetachAll();

private:
    std::vector<TGraphicsSet*> items_;
};

} // namespace korvane
