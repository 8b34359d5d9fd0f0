#pragma once
#include "chart/ChartObject.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace korvane {

class TCanvas;
class TlabeledOrtLine;

// Labels of lines at one price would all sit on the same spot at the pane's edge. Before the
// lines paint, this gives every label in its default place a shift along the edge so that no
// two of them overlap: positions (and alert lines) keep the edge, order labels follow in the
// order of their stacking numbers, each next to the labels already placed in its rows. Labels
// the user moved keep their place and are left out. A label that cannot show (pushed past the
// surface's width, lying off it, or after one of its rows that was pushed past the width) gets a
// shift of at least that width and paints nothing. Main thread.
void StackDefaultLabels(const std::vector<TBg*>& objects, TCanvas& canvas);

// The same in two steps, for a pane that keeps its objects between rates: Collect takes the
// labels' rows and order (which a rate leaves as they are), Place the shifts, which follow the
// labels' texts. Place measures the labels in the order of the stacking but leaves each row out
// once it is full, so that thousands of labels at a few dozen rows cost a few dozen boxes.
class TLabelStack {
public:
    void Collect(const std::vector<TBg*>& objects, TCanvas& canvas);
    void Place(TCanvas& canvas);
    // Areas of the surface that painting covers after the labels (the Sell/Buy box): a label
    // whose rows cross one moves along the edge past it, as past another label.
    void KeepFree(std::vector<TRect> areas) { keepFree_ = std::move(areas); }
    // The lines whose labels the last Place let show, in the order of the stacking.
    const std::vector<TlabeledOrtLine*>& Shown() const { return shown_; }

private:
    struct TEntry {
        TlabeledOrtLine* Line;
        int Top, Bottom;
    };
    struct TPlaced {
        int Top, Bottom, Left, Right;
    };
    // Gives the label its shift; true when that pushed it past the width (its row is full).
    bool PlaceOne(const TEntry& entry, TCanvas& canvas, std::vector<TPlaced>& placed);
    std::vector<TEntry> entries_;                             // on the surface, in stacking order
    std::map<std::pair<int, int>, std::vector<size_t>> rows_; // each row's entries, in that order
    std::vector<TlabeledOrtLine*> shown_;
    std::vector<TlabeledOrtLine*> placed_; // given a shift by the last Place
    std::vector<TRect> keepFree_;
    int width_ = 0;
};

} // namespace korvane
