#pragma once
#include "chart/CommentFrame.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// A comment: wrapped text in a rotatable frame (TtextPolyGone) that fixes its size and place,
// with its font, background colour, alignment and transparency. Free on the layer "Comments",
// or attached to another object (a horizontal line, a bar, a trend line …): then that object
// owns it, saves it in its own element and a connector joins the two. Never widens the chart's
// automatic scale. Stored as "PlainText"; a missing required attribute raises the XML layer's
// error. Main thread.
class TplainText : public TBg {
public:
    enum TAlignment : int32_t { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    TplainText(const TChartObjectContext& context, double time, double price);
    static std::unique_ptr<TplainText> CreateFromXML(const TChartObjectContext& context,
                                                     const pugi::xml_node& node);

    TChartObjectKind Kind() const override { return TChartObjectKind::Comment; }
    void ApplyDefaults() override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    void PlaceByMouse(int action, double time, double price) override;
    void MoveHandle(int handle, TPoint p) override;
    int HitTestHandle(TPoint p) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void MoveByPixels(TFPoint from, TFPoint to) override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    void RemapTimes(IPrimitivProtertyCorrector* corrector) override;
    void ShiftPrices(double delta) override;

    // The font the text is drawn in.
    virtual TFontDesc MakeLogFont() const { return Font; }
    // Wraps the text to the frame's width and fits the frame's height and width to it; the
    // first corner stays.
    virtual void FitFrameToText(TCanvas& canvas);
    virtual const char* GetElementName() const { return "PlainText"; }

    // The pointer over a handle: corners turn the frame, edges resize it.
    enum class THandleCursor { Rotate, SizeNorthSouth, SizeWestEast, HandPoint };
    static THandleCursor HandleCursor(int handle);

    // Only the frame outline, as a rubber band (the handles of an owner paint it).
    static void PaintFrameOutline(TplainText& comment, TCanvas& canvas, const TPaintContext& context);

    // The frame, on the comment's current layer and axes.
    TtextPolyGone& Frame();

    int32_t Alignment = AlignLeft; // "HAligh"
    bool Transparent = false;
    std::string Text;               // lines separated by CR LF: child "TXT"
    std::vector<std::string> Lines; // the text as last laid out
    TDTList Dates;                  // of the start corner and the anchor, when read from a file

protected:
    // The comment's part of a stored element, into this object.
    void ReadPlainTextXML(const TChartObjectContext& context, const pugi::xml_node& node);
    // The filled frame, or only the outline of a transparent comment with an owner.
    void PaintBackground(TCanvas& canvas, const TPaintContext& context);
    // The text font and brush of a copy paint (clear brush) or an erasing one (background).
    void SelectTextFont(TCanvas& canvas, const TPaintContext& context) const;
    // Where a line of that width starts in the frame, by the alignment (not rounded).
    double AlignmentOffset(int textWidth);
    // Paints the connector to the comment's owner, when its class has one.
    void PaintConnector(TCanvas& canvas, const TPaintContext& context);

private:
    std::unique_ptr<TtextPolyGone> frame_;
};

// The two ends of a connector: on the owner and on the comment's frame.
struct TConnectorPoints {
    TPoint Owner, Frame;
};

// The frame corner nearest to the segment P1P2 with the foot on it; when the foot falls outside
// the segment, the corner nearest to either end and that end.
TConnectorPoints NearestToSegment(const std::array<TPoint, 4>& corners, TPoint p1, TPoint p2);

} // namespace korvane
