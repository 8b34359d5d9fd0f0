#pragma once
#include "chart/LabelStacking.h"
#include "settings/ColorConstants.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <utility>
#include <vector>

class QPainter;

namespace korvane {

class TBg;
class TCanvas;
class TPosition;
class Tgroup;
class Tlayer;
struct TPaintContext;

// The objects a rate may change as it arrives: trade, order and alert lines (live profit, labels
// stacked with one another), regression tools (refitted on new bars) and groups that may hold them.
bool FollowsRates(const TBg& object);

// A pane's drawn objects kept as transparent pictures of the chart area's size, so that a rate
// repaints what it moves and lays these pictures over the bars instead of painting thousands of
// objects again. The first picture holds the objects at the start of the group's paint order up
// to the first one that follows the rates; that one and all after it are painted each time, but
// for the trade lines: a run of them in the paint order paints its lines, then their labels, and
// the lines of the longest run (a rate leaves them where they are) are kept in a second picture,
// so that a rate paints only the labels that can show. The labels' stacking is kept with the
// pictures too: a rate places only the labels of rows that are not full. Rebuilding paints through the same
// pictures, so what shows is exactly what painting every object would give. The paint order is
// kept too, so that a rate does not walk the objects: it holds while the group's members and
// shown layers do. Owned by its pane. Main thread.
class TPaneObjectLayer {
public:
    // What the kept pictures were painted for: a change in any of these builds them again.
    // A band of rows, the bottom one past it.
    using TRows = std::pair<int, int>;
    struct TKey {
        QSize Size;
        double PixelRatio = 1;
        double TimeLeft = 0, TimeRight = 0;   // the time axis at the area's edges
        double PriceTop = 0, PriceBottom = 0; // the price axis at the area's edges
        int Bars = 0;
        TColor Background = 0;
        bool operator==(const TKey&) const = default;
    };
    enum class TUse {
        Rebuild,    // objects, looks or layers may have changed since the last paint
        KeepIfValid // only a rate came: the pictures hold while their key and objects do
    };

    // Stacks the labels of the group's lines, then paints the group's objects as its Paint does
    // onto the image the painter and the canvas paint on.
    void Paint(Tgroup& objects, QPainter& painter, TCanvas& canvas, const TPaintContext& context,
               const TKey& key, TUse use);
    // What the labels leave free on the next paints (see TLabelStack::KeepFree).
    void KeepFree(std::vector<TRect> areas) { stack_.KeepFree(std::move(areas)); }
    // The same, nothing kept (a printed page); the next paint builds the pictures and the
    // stacking again.
    void PaintOnce(Tgroup& objects, TCanvas& canvas, const TPaintContext& context);
    // How often the pictures were built (a rate that reuses them builds none): a pane's other
    // lists worked out from its objects hold while this count does.
    int Builds() const { return builds_; }

private:
    // A stretch of the painted objects: one object, or a run of trade lines.
    struct TStep {
        TBg* Object = nullptr;             // alone
        std::vector<TPosition*> TradeLines; // or these, lines first
        bool Kept = false;                   // their lines are in the second picture
    };
    static std::vector<TStep> Steps(std::vector<TBg*>::const_iterator begin,
                                    std::vector<TBg*>::const_iterator end);
    static void PaintStep(const TStep& step, TCanvas& canvas, const TPaintContext& context);
    void Build(Tgroup& objects, TCanvas& canvas, const TPaintContext& context, const TKey& key,
               std::vector<const Tlayer*> layers);
    // The kept run's labels that may show on this paint, in the run's order.
    std::vector<TPosition*> KeptLabels() const;
    // The picture over the painted: only those rows of it when given.
    void Overlay(QPainter& painter, const QImage& image, const std::vector<TRows>* rows = nullptr) const;

    QImage image_;      // the objects before the first that follows the rates
    QImage tradeLines_; // the kept run's lines
    std::vector<TRows> tradeLineRows_; // and the rows they cover
    TKey key_;
    uint64_t revision_ = 0;              // the group's members the order was taken from
    std::vector<const Tlayer*> layers_; // and its shown layers
    bool hasKept_ = false;
    std::vector<TStep> live_; // what is painted on each rate, in paint order
    TLabelStack stack_;
    // The kept run's lines with their place in it, sorted by address (tens of thousands: a hash
    // map's node for each costs more than the search), and those whose labels and comments paint
    // whatever the stacking says (moved by the user, or with a comment).
    std::vector<std::pair<const TlabeledOrtLine*, size_t>> keptIndex_;
    std::vector<size_t> alwaysLabelled_;
    bool valid_ = false;
    int builds_ = 0;
};

} // namespace korvane
