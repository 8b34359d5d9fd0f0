#pragma once
#include "chart/ChartCanvas.h"
#include "chart/Depots.h"
#include "chart/Geometry.h"
#include "core/DateTime.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

namespace korvane {

class Tlayer;
class TLayerSet;
class TGridDescriptor;
class TVGridDescr;
class TBg;
class Tgroup;

// The chart pane as its objects and labels see it: the print mode, the chart's drawing
// settings by index, its chart area and whether it is loading objects. The pane keeps it
// alive while objects hold it.
class IDrawingPropertyProvider {
public:
    virtual ~IDrawingPropertyProvider() = default;
    virtual int PrintMode() const = 0; // 1: printing in black and white
    virtual TColor ColorSetting(int index) const = 0;
    virtual int32_t IntSetting(int index) const = 0;
    // A chart font; none: the program's table stands for it.
    virtual const TFontDesc* FontSetting(int) const { return nullptr; }
    // The chart area's client rectangle; none: the canvas's clip rectangle stands for it.
    virtual std::optional<TRect> ChartAreaRect() const { return std::nullopt; }
    virtual bool LoadingObjects() const { return false; }
};

// The chart's conversion between time-axis positions and date-times, which objects use when
// they are saved, loaded and remapped.
class IPrimitivProtertyCorrector {
public:
    virtual ~IPrimitivProtertyCorrector() = default;
    virtual int32_t GetInstrumentId() const = 0; // of the chart's price view
    virtual TDateTime AxisToTime(double axisValue) const = 0;
    virtual double TimeToAxis(TDateTime time) const = 0;
};

// A malformed stored chart object.
class EbadXMLobjectsFormat : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What groups and panes need to know of a member's class without depending on it.
enum class TChartObjectKind {
    Other,
    Group,
    Candle,          // a bar of a price series
    IndicatorLine,   // a point of an indicator output
    PolyLine,        // base of the two-point tools
    GannLine,        // a poly-line that snaps to candles and moves by whole bars (Gann tools)
    OrtLine,         // horizontal or vertical line
    LabeledOrtLine,  // a horizontal line with an edge label (alerts, indicator orders)
    OrderLine,       // order, position and alert lines
    AngledFibonacci, // freed by the line it is attached to
    Comment,
};

// How one paint call draws: the pen mode, the layer rule (0 paints only on a visible layer;
// the classes give the other values their meaning) and the surface under the canvas.
struct TPaintContext {
    TPenMode Mode = TPenMode::Copy;
    int LayerCheck = 0;
    TSurface* Surface = nullptr;
    TColor Background = clWhite;
};

// Whether a hit test asks the layer: most tools are hit only on a layer open to selection.
enum class THitLayer { MustBeOpen, Ignored };

// The extent of an object in axis units.
struct TBounds {
    double MinTime = 0, MaxTime = 0, MinPrice = 0, MaxPrice = 0;
};

// A line and the part of its price label that was hit: 0 upper box, 1 lower box.
struct TLabelSelect {
    class TBg* Line = nullptr;
    int Part = 0;
};

// What a chart object is created with: depots to copy, the pane's axes, its layer and (for
// objects read from XML) the layer set.
struct TChartObjectContext {
    const TPenDepot* Pen = nullptr;
    const TBrushDepot* Brush = nullptr;
    TGridDescriptor* TimeAxis = nullptr;
    TVGridDescr* PriceAxis = nullptr;
    Tlayer* Layer = nullptr;
    TLayerSet* Layers = nullptr;
};

// What a member asks of the group it belongs to (the group is ObjectGroup.h's Tgroup).
class IObjectGroup {
public:
    // The group's own look is printed in black and white.
    virtual bool GroupPrintsBlackAndWhite() const = 0;
    // The member before this one; null for the first or a stranger.
    virtual TBg* MemberBefore(const TBg* member) const = 0;

protected:
    ~IObjectGroup() = default;
};

// Base of every object drawn on a chart pane: look, layer, axes, attached comment, drawing
// property provider, owner group and instrument, and the operations through which a pane
// paints, hit-tests, edits, moves, saves and reloads objects without knowing their classes.
// Owns its comment and depots; axes, layer, group and provider are borrowed. Create objects
// with NewChartObject (or read them with ReadBaseXML) so that the class defaults apply. Main
// thread; XML readers raise EXMLError or EbadXMLobjectsFormat.
class TBg {
public:
    explicit TBg(const TChartObjectContext& context);
    virtual ~TBg();
    TBg(const TBg&) = delete;
    TBg& operator=(const TBg&) = delete;

    virtual TChartObjectKind Kind() const { return TChartObjectKind::Other; }
    // The object is of that kind or derives from it (an order line is also a labelled line).
    virtual bool Is(TChartObjectKind kind) const { return Kind() == kind; }

    // The comment is owned; it learns its owner and this object's provider.
    virtual void SetComment(std::unique_ptr<TBg> comment);
    // False applies the class defaults first.
    virtual void SetOwnLook(bool own);
    virtual bool GetOwnLook() const { return ownLook_; }
    virtual TBg* GetComment() const { return comment_; }
    // Stores the reference alone (no owner bookkeeping): hides a comment for a paint and puts
    // it back.
    virtual void SetCommentRef(TBg* comment) { comment_ = comment; }
    // Hands an owned comment over (null when the object owns none) and forgets it.
    std::unique_ptr<TBg> ReleaseComment();
    virtual TPoint CorrectPoint(TPoint p) const { return p; }
    // The class defaults from the program-wide chart drawing values.
    virtual void ApplyDefaults() {}
    virtual std::optional<TLabelSelect> HitTestLabel(TPoint) { return std::nullopt; }
    virtual void Paint(TCanvas&, const TPaintContext&) {}
    // Members that paint in one pass: a group paints consecutive members of one non-null key
    // (the bars of a series; the rows of one indicator) together, through the first one's
    // PaintTogether. Null: the object paints alone.
    virtual const void* PaintRunKey() const { return nullptr; }
    virtual void PaintTogether(TCanvas& canvas, const TPaintContext& context, std::span<TBg* const> run);
    virtual void PaintHandles(TCanvas&, const TPaintContext&) {}
    // 1 fixes the vertex and starts a new one, 2 moves the vertex being placed, 3 ends.
    virtual void PlaceByMouse(int, double, double) {}
    virtual void MoveHandle(int, TPoint) {}
    virtual int HitTestHandle(TPoint) { return -1; }
    virtual TBg* HitTest(TPoint) { return nullptr; }
    virtual TBg* HitTestTag(TPoint) { return nullptr; }
    virtual TBg* HitTestInfoLabel(TPoint) { return nullptr; }
    virtual TBg* HitTestRect(const TRect&, bool) { return nullptr; }
    // The bounds, rounded and in their own units, overlap the rectangle; a flat box is one
    // unit wider on each side.
    bool IntersectsRect(const TRect& rect) const;
    virtual void MoveByPixels(TFPoint from, TFPoint to) { MoveCommentByPixels(from, to); }
    // The time and price change of a move between two pixel points, both rounded to whole pixels.
    TFPoint ValueShift(TFPoint from, TFPoint to) const;
    virtual std::optional<TBounds> GetBounds() const { return std::nullopt; }
    virtual std::optional<double> GetMinPrice() const { return std::nullopt; }
    virtual std::optional<double> GetMaxPrice() const { return std::nullopt; }
    virtual std::optional<double> GetMinTime() const { return std::nullopt; }
    virtual std::optional<double> GetMaxTime() const { return std::nullopt; }
    // Appends the object's element under the parent.
    virtual void SaveToXML(pugi::xml_node, IPrimitivProtertyCorrector*) {}
    // The "Properties" child: look, font and comment.
    virtual void SaveProperties(pugi::xml_node node, IPrimitivProtertyCorrector* corrector) const;
    virtual void LoadProperties(const pugi::xml_node& node);
    virtual void Recalculate() {}
    virtual void RemapTimes(IPrimitivProtertyCorrector*) {}
    // Replaces the comment by the last "PlainText" child of a properties node with "hasComment".
    virtual void LoadComment(const TChartObjectContext& context, const pugi::xml_node& properties);
    virtual void ShiftPrices(double) {}
    virtual void MoveCommentByPixels(TFPoint from, TFPoint to);
    virtual void ShiftCommentPrices(double delta);
    virtual void AnchorComment() {}
    virtual std::optional<TDateTime> GetDataTime() const { return std::nullopt; }
    virtual void ReleaseCorrector();
    // The object lives in a line's sub-group and that line frees it.
    virtual bool FreedByItsLine() const { return false; }
    // The group of objects attached to this one (a poly-line's), or none.
    virtual Tgroup* AttachedGroup() { return nullptr; }

    // The base part of an object read from XML: "InstrumentId" and the comment.
    void ReadBaseXML(const TChartObjectContext& context, const pugi::xml_node& node);
    // The provider for this object and its comment (recursively); null releases it.
    void SetCorrector(IDrawingPropertyProvider* provider);
    IDrawingPropertyProvider* Corrector() const { return provider_; }
    void ApplyDefaultsIfShared();
    // Not-xor painting draws in the complement of the colour.
    void SetXorPenColor(TCanvas& canvas, TPenMode mode) const;

    // Colours as printed: black (the label-down background white) while the provider prints in
    // black and white and the option "BlackOrWhitePrint" is on.
    TColor GetColor() const { return Printed(Color); }
    TColor GetLineColorFor(TColor color) const { return Printed(color); }
    TColor GetFontColor() const { return Printed(Font.Color); }
    TColor GetLabelColor() const { return Printed(LabelColor); }
    TColor GetLabelDownColor() const { return Printed(LabelDownColor); }
    TColor GetLabelDownBkColor() const;
    // White while the owner group's provider prints in black and white.
    TColor GetTextColor() const;

    Tlayer* Layer() const { return layer_; }
    void SetLayer(Tlayer* layer) { layer_ = layer; }
    TGridDescriptor* TimeAxis() const { return timeAxis_; }
    TVGridDescr* PriceAxis() const { return priceAxis_; }
    void SetAxes(TGridDescriptor* time, TVGridDescr* price) {
        timeAxis_ = time;
        priceAxis_ = price;
    }
    IObjectGroup* OwnerGroup() const { return ownerGroup_; }
    void SetOwnerGroup(IObjectGroup* group) { ownerGroup_ = group; }
    // For a comment: the object it comments.
    TBg* CommentOwner() const { return extras_ ? extras_->CommentOwner : nullptr; }
    // Made on first use: most objects never lend their depots.
    TPenDepot& PenDepot() { return Extras().Pen; }
    TBrushDepot& BrushDepot() { return Extras().Brush; }
    // A bar's comment: the key of the bar it belongs to.
    const std::string& CommentKey() const;
    void SetCommentKey(std::string key) { Extras().CommentKey = std::move(key); }

    TColor Color = clBlack; // "myColor"
    int LineWidth = 1;      // "myLineWidth"
    TFontDesc Font;
    TColor TextColor = clBlack;            // "FmyLabelColor"
    TColor LabelColor = clBlack;           // "myLBcolor"
    TColor LabelDownColor = clBlack;       // "myLBdownColor"
    TColor LabelDownBkColor = clBlack;     // "myLBdownBColor"
    int32_t InstrumentId = -1;             // "InstrumentId"
    TPenStyle PenStyle = TPenStyle::Solid; // "myPenStyle"

protected:
    // Attaches a comment that is owned elsewhere (owned false) or here.
    void AttachComment(TBg* comment, bool owned);
    bool PrintsBlackAndWhite() const;
    TColor Printed(TColor color) const { return PrintsBlackAndWhite() ? clBlack : color; }
    // The layer is shown (and, for hits, open to selection); an object without a layer is.
    bool LayerShown() const;
    bool LayerOpen() const;
    // The course of a tool's hit test: the attached comment's hit first; then this object when
    // its shape is hit, asked only with both axes there and (unless ignored) the layer open. A
    // scale not known yet hits nothing. The rectangle reaches the shape normalised.
    TBg* HitTestShape(TPoint p, const std::function<bool()>& shape, THitLayer layer = THitLayer::MustBeOpen);
    TBg* HitTestShapeRect(const TRect& rect, bool flag, const std::function<bool(const TRect&)>& shape,
                          THitLayer layer = THitLayer::MustBeOpen);
    // The attached comment with the same pen mode, whatever the layer.
    void PaintComment(TCanvas& canvas, const TPaintContext& context);
    // The pen of a line's paint: style, width, colour as printed and blended by the layer; the
    // brush clear for not-xor, else solid in the background; erasing copies the background.
    void SetLinePen(TCanvas& canvas, const TPaintContext& context) const;

private:
    // What few objects use, kept apart so that an object per bar stays small.
    struct TExtras {
        TPenDepot Pen;
        TBrushDepot Brush;
        std::string CommentKey;
        TBg* CommentOwner = nullptr;
    };
    TExtras& Extras();

    bool ownsComment_ = false;
    bool ownLook_ = false; // "FmyDiferent"
    TBg* comment_ = nullptr;
    IDrawingPropertyProvider* provider_ = nullptr;
    Tlayer* layer_;
    TGridDescriptor* timeAxis_;
    TVGridDescr* priceAxis_;
    IObjectGroup* ownerGroup_ = nullptr;
    std::unique_ptr<TExtras> extras_;
};

// A new chart object with its class defaults applied.
template <class T, class... Args> std::unique_ptr<T> NewChartObject(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    object->ApplyDefaults();
    return object;
}

// The part-by-part loop of shapes made of levels, rays or lines: one of count parts passes.
bool AnyPart(int count, const std::function<bool(int)>& hit);

// True while the option "BlackOrWhitePrint" of the drawing tables is on.
bool BlackOrWhitePrintOn();

} // namespace korvane
