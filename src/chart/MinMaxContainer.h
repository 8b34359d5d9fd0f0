#pragma once
#include "chart/ChartCanvas.h"
#include "market/HiLowContainer.h"

#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class TGridDescriptor;
class TVGridDescr;

// The high-low range of one period of a longer interval as a pane shades it: its extremes,
// its date-times, where it starts and ends on the time axis, and whether the pane found those
// edges among the visible bars.
struct TGrMinMaxModel {
    double High = 0;
    double Low = 0;
    double StartX = 0; // time-axis positions
    double EndX = 0;
    TDateTime StartTime = 0;
    TDateTime EndTime = 0; // the sort key
    bool StartFound = false;
    bool EndFound = false;
};

// A pane's period records. The models are pooled: Clear keeps them, and the next acquisitions
// hand the same objects out again, so rebuilding the records on every data refresh allocates
// nothing once the pool is large enough. Owned by its pane; main thread.
class TGrMinMaxContainer {
public:
    static constexpr int InitialPool = 33;

    TGrMinMaxContainer();
    ~TGrMinMaxContainer();
    TGrMinMaxContainer(const TGrMinMaxContainer&) = delete;
    TGrMinMaxContainer& operator=(const TGrMinMaxContainer&) = delete;

    int Count() const { return static_cast<int>(records_.size()); }
    bool Empty() const { return records_.empty(); }
    TGrMinMaxModel& Items(int index) const { return *records_.at(static_cast<size_t>(index)); }
    TGrMinMaxModel& First() const { return *records_.front(); }
    TGrMinMaxModel& Last() const { return *records_.back(); }
    int PoolCount() const { return static_cast<int>(pool_.size()); }

    void Clear() { records_.clear(); }
    // A pooled model that is not a record (a new one when every model is), flags cleared; the
    // caller adds it to the records.
    TGrMinMaxModel* Acquire();
    // Appends an acquired model to the records.
    void Add(TGrMinMaxModel* model) { records_.push_back(model); }
    // One record per period, sorted by end time, flags cleared.
    void AddPeriods(const THiLowList& periods);
    // A record with these extremes, flags cleared.
    TGrMinMaxModel& AddRecord(double high, double low);
    void ClearFlags();
    // By end time, ascending; equal ends keep their order.
    void Sort();
    // With more than one record: drops those whose edges were both not found (still pooled).
    void DropOffScreen();
    // Over the records; none without records.
    std::optional<double> MaxHigh() const;
    std::optional<double> MinLow() const;

    // Each record a filled rectangle in the colour from its start to its end column and
    // between its high and low rows; the first reaches the left edge (0), the last the
    // rectangle's right edge. The canvas pen and brush are restored.
    void Paint(TCanvas& canvas, const TRect& rect, const TVGridDescr& priceAxis,
               const TGridDescriptor& timeAxis, TColor color) const;

private:
    void FreePool();

    std::vector<std::unique_ptr<TGrMinMaxModel>> pool_;
    std::vector<TGrMinMaxModel*> records_;
};

} // namespace korvane
