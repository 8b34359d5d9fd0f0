#pragma once
#include "chart/PolyLine.h"

#include <string>

namespace korvane {

// A two-point line with a short text written along it, ending just left of its left end: the
// level lines of the angled Fibonacci tool and a trend line's connector. Its vertices, rays,
// hit tests and stored form are the trend line's; the owning tool moves it, so its handles do
// nothing. Main thread.
class TAFline : public TPolyLine {
public:
    TAFline(const TChartObjectContext& context, double time, double price)
        : TPolyLine(context, time, price) {}
    static std::unique_ptr<TAFline> CreateFromXML(const TChartObjectContext& context,
                                                  const pugi::xml_node& node);

    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void MoveHandle(int, TPoint) override {}

    // Where the text of that size goes for a segment from L to R (L.x <= R.x): its top-left
    // corner before turning, and the escapement that runs it along the segment.
    struct TTextPlace {
        TPoint Corner;
        int Escapement = 0;
    };
    static TTextPlace PlaceText(TPoint left, TPoint right, TSize text);

    std::string Text; // set by the owning tool
};

} // namespace korvane
