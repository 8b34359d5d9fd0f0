#pragma once
#include "chart/BgWithAlert.h"
#include "chart/ObjectGroup.h"
#include "chart/PointLists.h"

#include <memory>

namespace korvane {

// A tool kept in a line's sub-group that follows the line when its prices shift.
class ILineFollower {
public:
    virtual void ShiftWithOwnerLine(double delta) = 0;

protected:
    ~ILineFollower() = default;
};

// The trend line and the base of the two-point tools: vertices in axis values (time, price),
// of which the first two are drawn, with optional rays beyond either end to the edge of the
// pane; hit-tested with the line's width plus the screen's tolerance; placed and edited by
// mouse; can carry a tool alert watching the line's price. Keeps a sub-group with the objects
// attached to it, which the pane's group holds too; the tools that their line frees (an angled
// Fibonacci tool on it) are freed with the line. Stored as "PolyLine"; a bad element
// raises EbadXMLobjectsFormat. Main thread.
class TPolyLine : public TBgWithAlert {
public:
    // Rays off, both vertices at (time, price), in creation.
    TPolyLine(const TChartObjectContext& context, double time, double price);
    ~TPolyLine() override;

    // A new line with an alert for that chart, whose mode the options give.
    static std::unique_ptr<TPolyLine> CreateWithAlert(const TChartObjectContext& context,
                                                      int32_t instrumentId, int32_t interval, TQuoteSide side,
                                                      double time, double price);
    static std::unique_ptr<TPolyLine> CreateFromXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node);

    TChartObjectKind Kind() const override { return TChartObjectKind::PolyLine; }
    // Colour, width, style and rays from the trend line options (the alert mode stays).
    void ApplyDefaults() override;
    uint8_t DefaultAlertMode() const override;
    void UpdateAlertPrices() override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    // 1 fixes the vertex being placed and starts the next one there, 2 moves it, 3 ends.
    void PlaceByMouse(int action, double time, double price) override;
    void MoveHandle(int handle, TPoint p) override {
        MoveHandleWithKeys(handle, 0, {double(p.x), double(p.y)});
    }
    // Key state 7 slides the vertex along the line's own direction.
    void MoveHandleWithKeys(int handle, uint8_t keys, TFPoint p);
    int HitTestHandle(TPoint p) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void MoveByPixels(TFPoint from, TFPoint to) override;
    std::optional<TBounds> GetBounds() const override;
    std::optional<double> GetMinPrice() const override;
    std::optional<double> GetMaxPrice() const override;
    std::optional<double> GetMinTime() const override;
    std::optional<double> GetMaxTime() const override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    void RemapTimes(IPrimitivProtertyCorrector* corrector) override;
    void ShiftPrices(double delta) override;
    void ReleaseCorrector() override;
    Tgroup* AttachedGroup() override { return subGroup_.get(); }

    // Derived tools draw their levels, fans or borders here, after the line.
    virtual void PaintExtras(TCanvas&, const TPaintContext&) {}
    // A new two-vertex line over the first segment the point lies on (within the segment
    // tolerance); none when it lies on none. The caller owns it.
    virtual std::unique_ptr<TPolyLine> HitTestSegments(TPoint p);

    // The middle of the first segment, computed on whole pixels.
    TFPoint Midpoint() const;
    // The pixel points of the first two vertices.
    TPoint PixelOf(int index) const;
    bool InCreation() const { return inCreation_; }

    TMYList Vertices;
    bool Ray0 = false; // "ray0": beyond the first vertex
    bool Ray1 = false; // "ray1": beyond the second vertex

protected:
    // The line's paint; without the line itself only what PaintExtras draws, and the comment.
    void PaintLine(TCanvas& canvas, const TPaintContext& context, bool withLine);
    // The part of a stored element this class reads; derived tools read theirs after it.
    void ReadPolyLineXML(const TChartObjectContext& context, const pugi::xml_node& node);
    // "PolyLine" or a derived tool's element with the line's attributes and vertices.
    pugi::xml_node WritePolyLineXML(pugi::xml_node parent, const char* element,
                                    IPrimitivProtertyCorrector* corrector);
    // "VertexSet" with one "Vertex" per vertex and its date-time from the corrector.
    void WriteVertexSet(pugi::xml_node element, IPrimitivProtertyCorrector* corrector) const;
    bool AlertStartsAtMarket() const override { return false; }
    // For shapes built on the line that finish their creation their own way (comment frames).
    void SetInCreation(bool on) { inCreation_ = on; }
    // The drawn end points: the first two vertices, or the rays' ends in the last clip.
    std::pair<TPoint, TPoint> DrawnEnds() const;
    const TRect& LastClip() const { return lastClip_; }
    void SetLastClip(const TRect& clip) { lastClip_ = clip; }

private:
    TFPoint currentPoint_;
    TDTList times_; // the stored date-times of the vertices ("pointDT")
    std::unique_ptr<Tgroup> subGroup_;
    bool inCreation_ = true;
    TRect lastClip_{0, 0, 4096, 4096};
};

} // namespace korvane
