/*
 * Implements the shared base of chart objects. Construction copies the context's depots and
 * borrows its axes and layer. A flag records whether the attached comment is owned, so a comment
 * can be owned, only referenced, or handed back. Look and comment are written to and read from a
 * "Properties" child, with the comment built by the reader registered for "PlainText". Hit tests
 * ask the comment first, then the object's shape when the layer and axes allow. Line pens follow
 * the print mode, the layer's blend and the paint mode.
 */
#include "chart/ChartObject.h"

#include "chart/ChartObjectReaders.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "core/DetailedLog.h"
#include "core/Rounding.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>

namespace korvane {

namespace {
// One name serves both to find the comment reader and to pick the children it reads.
constexpr const char* CommentElement = "PlainText";
}

bool BlackOrWhitePrintOn() {
    // Any nonzero value in that slot turns the option on.
    return ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] != 0;
}

TBg::TBg(const TChartObjectContext& context)
    : layer_(context.Layer), timeAxis_(context.TimeAxis), priceAxis_(context.PriceAxis) {
    // The depots live in the extras, so these copies create the extras only when the context
    // brings a depot.
    if (context.Pen)
        PenDepot().CopyFrom(*context.Pen);
    if (context.Brush)
        BrushDepot().CopyFrom(*context.Brush);
}

TBg::TExtras& TBg::Extras() {
    if (!extras_)
        extras_ = std::make_unique<TExtras>();
    return *extras_;
}

const std::string& TBg::CommentKey() const {
    // A static empty string keeps the returned reference valid for objects without extras.
    static const std::string none;
    return extras_ ? extras_->CommentKey : none;
}

TBg::~TBg() {
    // Comments attached by reference only (SetCommentRef, or AttachComment with owned false) are
    // not freed here.
    if (ownsComment_)
        delete comment_;
}

void TBg::SetComment(std::unique_ptr<TBg> comment) {
    // AttachComment takes over the released pointer and frees any comment owned before; null
    // simply clears.
    AttachComment(comment.release(), true);
}

std::unique_ptr<TBg> TBg::ReleaseComment() {
    // A comment held only by reference comes back as null, yet it is still forgotten.
    std::unique_ptr<TBg> comment(ownsComment_ ? comment_ : nullptr);
    comment_ = nullptr;
    ownsComment_ = false;
    return comment;
}

void TBg::AttachComment(TBg* comment, bool owned) {
    // Comparing first keeps a comment that is attached again from being freed.
    if (comment_ != comment && ownsComment_)
        delete comment_;
    comment_ = comment;
    ownsComment_ = owned && comment;
    if (comment_) {
        // The comment learns its owner and inherits this object's provider, and with it the
        // provider's whole comment chain.
        comment_->Extras().CommentOwner = this;
        comment_->SetCorrector(provider_);
    }
}

void TBg::SetOwnLook(bool own) {
    // The defaults are applied before the flag is stored.
    if (!own)
        ApplyDefaults();
    ownLook_ = own;
}

bool TBg::IntersectsRect(const TRect& rect) const {
    const std::optional<TBounds> b = GetBounds();
    if (!b)
        return false;
    // The bounds are rounded half to even, and a flat side is widened by one unit each way: a
    // price span of 10.5 to 10.5 becomes 9 to 11. The comparisons are strict, so edges that only
    // touch do not count: left 2, right 5 against a rectangle from 5 to 8 gives 5 < 5, false.
    long long left = RoundHalfEven(b->MinTime), right = RoundHalfEven(b->MaxTime);
    long long top = RoundHalfEven(b->MinPrice), bottom = RoundHalfEven(b->MaxPrice);
    if (top == bottom) {
        --top;
        ++bottom;
    }
    if (left == right) {
        --left;
        ++right;
    }
    // Normalising lets rectangles with swapped corners work.
    const long long rl = std::min(rect.Left, rect.Right), rr = std::max(rect.Left, rect.Right);
    const long long rt = std::min(rect.Top, rect.Bottom), rb = std::max(rect.Top, rect.Bottom);
    return std::max(left, rl) < std::min(right, rr) && std::max(top, rt) < std::min(bottom, rb);
}

void TBg::SaveProperties(pugi::xml_node node, IPrimitivProtertyCorrector* corrector) const {
    pugi::xml_node props = node.append_child("Properties");
    WriteIntAttr(props, "myColor", GetColor());
    WriteIntAttr(props, "myLineWidth", LineWidth);
    WriteIntAttr(props, "FmyDiferent", ownLook_ ? 1 : 0);
    WriteIntAttr(props, "myLBcolor", GetLabelColor());
    WriteIntAttr(props, "myLBdownColor", GetLabelDownColor());
    WriteIntAttr(props, "myLBdownBColor", GetLabelDownBkColor());
    WriteIntAttr(props, "myPenStyle", int(PenStyle));
    WriteIntAttr(props, "FmyLabelColor", TextColor);
    WriteFontAttributes(props, Font);
    if (comment_) {
        // Marks the properties so that LoadComment looks for the comment element.
        WriteAttr(props, "hasComment", "1");
        comment_->SaveToXML(props, corrector);
    }
}

void TBg::LoadProperties(const pugi::xml_node& node) {
    const pugi::xml_node props = node.child("Properties");
    // These two are always read; the optional attributes below keep their values when absent.
    Color = ReadIntAttr(props, "myColor");
    LineWidth = ReadIntAttr(props, "myLineWidth");
    // Shared-look objects get the class defaults here, before the stored label colours and text
    // colour override them.
    SetOwnLook(ReadIntAttrDef(props, "FmyDiferent", 0) != 0);
    auto optional = [&](const char* name, TColor& field) {
        if (props.attribute(name))
            field = ReadIntAttr(props, name);
    };
    optional("myLBcolor", LabelColor);
    optional("myLBdownColor", LabelDownColor);
    optional("myLBdownBColor", LabelDownBkColor);
    if (props.attribute("myPenStyle"))
        PenStyle = TPenStyle(std::clamp(ReadIntAttr(props, "myPenStyle"), 0, int(TPenStyle::InsideFrame)));
    optional("FmyLabelColor", TextColor);
    try {
        ReadFontAttributes(props, Font);
    } catch (const std::exception& e) {
        // A damaged font keeps the object; it paints with what was read.
        LogFailure("Reading a chart object's font", e);
    }
}

void TBg::LoadComment(const TChartObjectContext& context, const pugi::xml_node& properties) {
    // Any old comment is dropped before reading, so a node without a comment leaves none.
    SetComment(nullptr);
    if (!properties.attribute("hasComment"))
        return;
    const TChartObjectReader* reader = FindChartObjectReader(CommentElement);
    if (!reader)
        return;
    // Each child replaces the one before, which is freed, so the last one remains.
    for (pugi::xml_node child : properties.children(CommentElement))
        SetComment((*reader)(context, child));
}

void TBg::ReadBaseXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    // A node without "InstrumentId" gives -1.
    InstrumentId = ReadIntAttrDef(node, "InstrumentId", -1);
    LoadComment(context, node.child("Properties"));
}

void TBg::MoveCommentByPixels(TFPoint from, TFPoint to) {
    if (comment_)
        comment_->MoveByPixels(from, to);
}

void TBg::ShiftCommentPrices(double delta) {
    if (comment_)
        comment_->ShiftPrices(delta);
}

void TBg::ReleaseCorrector() {
    // SetCorrector(nullptr) also clears the provider down the comment chain.
    if (provider_)
        SetCorrector(nullptr);
}

void TBg::SetCorrector(IDrawingPropertyProvider* provider) {
    provider_ = provider;
    if (comment_)
        comment_->SetCorrector(provider);
}

void TBg::ApplyDefaultsIfShared() {
    if (!ownLook_)
        ApplyDefaults();
}

void TBg::SetXorPenColor(TCanvas& canvas, TPenMode mode) const {
    if (mode != TPenMode::NotXor)
        return;
    TPen pen = canvas.Pen();
    // For example, 0x0000FF becomes 0xFFFF00; the mask drops the high byte that ~ sets.
    pen.Color = ~GetColor() & 0xFFFFFF; // the complement as a plain colour
    canvas.SetPen(pen);
}

void TBg::PaintComment(TCanvas& canvas, const TPaintContext& context) {
    if (!comment_)
        return;
    TPaintContext c = context;
    // LayerCheck 0 paints the comment only while its layer is visible, whatever rule the caller
    // used.
    c.LayerCheck = 0;
    comment_->Paint(canvas, c);
}

bool TBg::LayerShown() const {
    return !layer_ || layer_->IsVisible();
}

bool TBg::LayerOpen() const {
    return !layer_ || (layer_->IsVisible() && layer_->IsSelectable());
}

TBg* TBg::HitTestShape(TPoint p, const std::function<bool()>& shape, THitLayer layer) {
    // The comment's hit wins over its object.
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTest(p))
            return hit;
    if ((layer == THitLayer::MustBeOpen && !LayerOpen()) || !timeAxis_ || !priceAxis_)
        return nullptr;
    try {
        // A scale that is not known yet throws EscaleException, which counts as no hit.
        return shape() ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

TBg* TBg::HitTestShapeRect(const TRect& rect, bool flag, const std::function<bool(const TRect&)>& shape,
                           THitLayer layer) {
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTestRect(rect, flag))
            return hit;
    if ((layer == THitLayer::MustBeOpen && !LayerOpen()) || !timeAxis_ || !priceAxis_)
        return nullptr;
    const TRect r{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom), std::max(rect.Left, rect.Right),
                  std::max(rect.Top, rect.Bottom)};
    try {
        return shape(r) ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

bool AnyPart(int count, const std::function<bool(int)>& hit) {
    // The loop stops at the first part that is hit.
    for (int i = 0; i < count; ++i)
        if (hit(i))
            return true;
    return false;
}

void TBg::SetLinePen(TCanvas& canvas, const TPaintContext& context) const {
    TColor color = GetColor();
    if (layer_)
        color = layer_->BlendColor(color);
    TPenMode mode = context.Mode;
    // Erasing paints an ordinary copy in the background colour.
    if (mode == TPenMode::Erase) {
        mode = TPenMode::Copy;
        color = context.Background;
    }
    canvas.SetPen(TPen{color, PenStyle, LineWidth, mode});
    canvas.SetBrush(mode == TPenMode::NotXor ? TBrush{clWhite, TBrushStyle::Clear, {}}
                                             : TBrush{context.Background, TBrushStyle::Solid, {}});
    // In not-xor mode this replaces the blended colour with the complement of the printed colour.
    SetXorPenColor(canvas, mode);
}

bool TBg::PrintsBlackAndWhite() const {
    // The provider reports PrintMode 1 while printing in black and white.
    return provider_ && provider_->PrintMode() == 1 && BlackOrWhitePrintOn();
}

TColor TBg::GetLabelDownBkColor() const {
    return PrintsBlackAndWhite() ? clWhite : LabelDownBkColor;
}

TColor TBg::GetTextColor() const {
    // The owner group's setting decides here, not this object's own provider.
    return ownerGroup_ && ownerGroup_->GroupPrintsBlackAndWhite() ? clWhite : TextColor;
}

void TBg::PaintTogether(TCanvas& canvas, const TPaintContext& context, std::span<TBg* const> run) {
    for (TBg* object : run)
        object->Paint(canvas, context);
}

TFPoint TBg::ValueShift(TFPoint from, TFPoint to) const {
    // Both points are rounded to whole pixels before conversion, so the shift is always a step of
    // whole pixels.
    return {timeAxis_->PixelToValue(int(RoundHalfEven(to.x))) - timeAxis_->PixelToValue(int(RoundHalfEven(from.x))),
            priceAxis_->PixelToValue(int(RoundHalfEven(to.y))) -
                priceAxis_->PixelToValue(int(RoundHalfEven(from.y)))};
}

} // namespace korvane
