/*
 * Shared behaviour of the Fibonacci level tools. Defaults come from the chart option tables, at
 * the indexes the derived tool's Slots gives. Painting, hit tests, moves, extents, time remapping
 * and price shifts are passed on to the sixteen level lines. Some of these skip unchecked levels
 * and empty line slots; moves, price shifts and corrector release reach every existing line. The
 * derived tool creates the lines (BuildLines, LoadLevelXML) and places them from
 * StartX/StartY/EndX/EndY in UpdateLevels, which runs after the points or percents change. Storage
 * writes the points, ten display flags, optional start and end date-times and one Item per level;
 * any failure while reading becomes EbadXMLobjectsFormat.
 */
#include "chart/BaseFibonachi.h"

#include "chart/ChartPens.h"
#include "chart/ChartXML.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "core/FloatText.h"
#include "core/Rounding.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr const char* BadFormat = "Bad Fibonacci format";

// An option slot reads as on when its entry in the pen-width table is non-zero. A negative slot
// means the tool has no such option: Flag(-1) is false without touching the table.
bool Flag(int slot) {
    return slot >= 0 && ChartObjectPenWidths.at(size_t(slot)) != 0;
}

} // namespace

TBaseFibonachi::TBaseFibonachi(const TChartObjectContext& context, double time, double price)
    : TBgWithAlert(context), StartX(time), StartY(price), EndX(time), EndY(price) {}

TBaseFibonachi::~TBaseFibonachi() = default;

void TBaseFibonachi::ApplyDefaults() {
    const TFibonacciSlots& s = Slots();
    Color = ChartObjectColors.at(size_t(s.Color));
    LineWidth = ChartObjectPenWidths.at(size_t(s.Width));
    // The style is also kept in the pen-width table and is clamped into 0..6 before the cast, so
    // an out-of-range stored number becomes an end of that range.
    PenStyle = TPenStyle(std::clamp(ChartObjectPenWidths.at(size_t(s.Style)), 0, 6));
    // A null font entry leaves the current font unchanged.
    if (const TFontDesc* font = ChartObjectFonts.at(size_t(s.Font)))
        Font = *font;
    // Level i takes its checked flag and its percent from consecutive slots starting at Checked0
    // and Percent0. For example, with Percent0 = 20, level 3 reads ChartObjectLevels[23].
    for (int i = 0; i < LevelCount; ++i) {
        checked_[size_t(i)] = Flag(s.Checked0 + i);
        values_[size_t(i)] = ChartObjectLevels.at(size_t(s.Percent0 + i));
    }
    ExtendRight = Flag(s.ExtRight);
    ExtendLeft = Flag(s.ExtLeft);
    ShowConnector = Flag(s.ShowConnector);
    // ShowPercent keeps its current value when the tool has no such slot. ExtendRight, ExtendLeft,
    // ShowConnector and PercentLeft instead become false through Flag on a -1 slot.
    if (s.ShowPercent >= 0)
        ShowPercent = Flag(s.ShowPercent);
    PercentLeft = Flag(s.PercentLeft);
    // These five flags are overwritten only when their slot exists; otherwise they keep their
    // member defaults.
    for (auto [slot, field] : {std::pair{s.ShowPrice, &ShowPrice}, std::pair{s.PercentRight, &PercentRight},
                               std::pair{s.PriceRight, &PriceRight}, std::pair{s.PriceLeft, &PriceLeft},
                               std::pair{s.ExtPercent, &ExtPercent}})
        if (slot >= 0)
            *field = Flag(slot);
    // The percents may have changed, so the derived tool repositions all level lines.
    UpdateLevels();
}

uint8_t TBaseFibonachi::DefaultAlertMode() const {
    const int slot = Slots().Alerts;
    // A missing alert slot gives mode 0; a stored number is clamped into the modes 0..2.
    return slot < 0 ? 0 : uint8_t(std::clamp(ChartObjectPenWidths.at(size_t(slot)), 0, 2));
}

std::string TBaseFibonachi::PercentText(double value) {
    return FormatFixed(value, 4, 1) + "%";
}

// Lowest index whose checked flag is set, or -1 when no level is checked.
int TBaseFibonachi::FirstCheckedLevel() const {
    for (int i = 0; i < LevelCount; ++i)
        if (checked_[size_t(i)])
            return i;
    return -1;
}

TChartObjectContext TBaseFibonachi::LineContext() {
    // Level lines share this tool's pen and brush depots, both axes and its layer; the last member
    // is null.
    return {&PenDepot(), &BrushDepot(), TimeAxis(), PriceAxis(), Layer(), nullptr};
}

int TBaseFibonachi::X(double time) const {
    return TimeAxis()->ValueToPixel(time);
}

int TBaseFibonachi::Y(double price) const {
    return PriceAxis()->ValueToPixel(price);
}

// The caller's pen, brush and font are saved first and restored before the comment is painted, so
// the comment sees the canvas state the caller had, whatever the body and levels changed.
void TBaseFibonachi::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    const TFontDesc font = canvas.Font();
    ApplyDefaultsIfShared();
    SetLinePen(canvas, context);
    // Kept for the derived tool's drawing, which reads it through LastClip.
    lastClip_ = canvas.ClipRect();
    // An EscaleException from the axes stops the body and the levels, but the restore and the
    // comment below still run.
    try {
        PaintBody(canvas, context);
        for (int i = 0; i < LevelCount; ++i)
            if (checked_[size_t(i)] && lines_[size_t(i)])
                PaintLevel(i, canvas, context);
    } catch (const EscaleException&) {
        // no scale yet: nothing more to draw
    }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
    canvas.SetFont(font);
    PaintComment(canvas, context);
}

void TBaseFibonachi::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    // Handles of the checked levels that have a line, then the handles of the attached comment, if
    // there is one.
    if (!LayerShown())
        return;
    for (int i = 0; i < LevelCount; ++i)
        if (checked_[size_t(i)] && lines_[size_t(i)])
            PaintLevelHandles(i, canvas, context);
    if (TBg* comment = GetComment())
        comment->PaintHandles(canvas, context);
}

// While the tool is placed only the end point follows the mouse; the start stays where the tool
// was created, and the action code is ignored.
void TBaseFibonachi::PlaceByMouse(int, double time, double price) {
    EndX = time;
    EndY = price;
    UpdateLevels();
}

// Returns the index of the first checked level whose line has a handle at p, not the line's own
// handle number; -1 when there is none.
int TBaseFibonachi::HitTestHandle(TPoint p) {
    for (int i = 0; i < LevelCount; ++i)
        if (checked_[size_t(i)] && lines_[size_t(i)] && lines_[size_t(i)]->HitTestHandle(p) != -1)
            return i;
    return -1;
}

bool TBaseFibonachi::AnyLevel(const std::function<bool(int)>& hit) const {
    // Only checked levels that have a line reach the caller's test.
    return AnyPart(LevelCount, [&](int i) { return checked_[size_t(i)] && lines_[size_t(i)] && hit(i); });
}

TBg* TBaseFibonachi::HitTest(TPoint p) {
    // HitTestShape gets the level test as a callback. The levels are tried only when MayHitLevels
    // allows it for p.
    return HitTestShape(p, [&] { return MayHitLevels(p) && AnyLevel([&](int i) { return HitTestLevel(i, p); }); });
}

TBg* TBaseFibonachi::HitTestRect(const TRect& rect, bool flag) {
    return HitTestShapeRect(rect, flag, [&](const TRect& r) {
        return AnyLevel([&](int i) { return HitTestRectLevel(i, r, flag); });
    });
}

// The base object and every existing level line, checked or not, move by pixels. The four axis
// values move by the value delta ValueShift gives, so both times shift by the same amount, and
// both prices likewise.
void TBaseFibonachi::MoveByPixels(TFPoint from, TFPoint to) {
    TBg::MoveByPixels(from, to);
    for (auto& line : lines_)
        if (line)
            line->MoveByPixels(from, to);
    const TFPoint d = ValueShift(from, to);
    StartX += d.x;
    EndX += d.x;
    StartY += d.y;
    EndY += d.y;
}

namespace {

// The first defined answer of the checked lines, then the better one by the rule.
template <class Get, class Better>
std::optional<double> LevelExtreme(const TBaseFibonachi& tool, bool shown, Get get, Better better) {
    std::optional<double> result;
    // A hidden tool gives no extent.
    if (!shown)
        return result;
    for (int i = 0; i < TBaseFibonachi::LevelCount; ++i) {
        const TBg* line = tool.GetLevelLine(i);
        if (!tool.IsLevelChecked(i) || !line)
            continue;
        const std::optional<double> v = get(*line);
        // Lines without an answer are skipped. The first answer starts the result, and later
        // answers replace it only when better. For example, with std::less and answers 1.2, none,
        // 1.1, the result is 1.1.
        if (v && (!result || better(*v, *result)))
            result = v;
    }
    return result;
}

} // namespace

std::optional<double> TBaseFibonachi::GetMinPrice() const {
    // Extents cover only the checked level lines, not the two points, and are empty without a
    // shown layer.
    return LevelExtreme(
        *this, Layer() && LayerShown(), [](const TBg& l) { return l.GetMinPrice(); }, std::less<double>());
}

std::optional<double> TBaseFibonachi::GetMaxPrice() const {
    return LevelExtreme(
        *this, Layer() && LayerShown(), [](const TBg& l) { return l.GetMaxPrice(); }, std::greater<double>());
}

std::optional<double> TBaseFibonachi::GetMinTime() const {
    return LevelExtreme(
        *this, Layer() && LayerShown(), [](const TBg& l) { return l.GetMinTime(); }, std::less<double>());
}

std::optional<double> TBaseFibonachi::GetMaxTime() const {
    return LevelExtreme(
        *this, Layer() && LayerShown(), [](const TBg& l) { return l.GetMaxTime(); }, std::greater<double>());
}

void TBaseFibonachi::RemapTimes(IPrimitivProtertyCorrector* corrector) {
    // Without a corrector nothing changes. With stored date-times, StartX and then EndX take the
    // axis values the corrector gives; a single stored time moves only the start. The lines remap
    // themselves and are then repositioned from the new points.
    if (!corrector)
        return;
    if (times_.Count() >= 1)
        StartX = corrector->TimeToAxis(times_.Item(0));
    if (times_.Count() >= 2)
        EndX = corrector->TimeToAxis(times_.Item(1));
    for (auto& line : lines_)
        if (line)
            line->RemapTimes(corrector);
    UpdateLevels();
}

void TBaseFibonachi::ShiftPrices(double delta) {
    // Only the level lines move; StartY and EndY keep their values.
    for (auto& line : lines_)
        if (line)
            line->ShiftPrices(delta);
}

void TBaseFibonachi::ReleaseCorrector() {
    TBg::ReleaseCorrector();
    for (auto& line : lines_)
        if (line)
            line->ReleaseCorrector();
}

pugi::xml_node TBaseFibonachi::WriteFibonacciXML(pugi::xml_node parent,
                                                 IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child(ElementName());
    SaveProperties(e, corrector);
    // InstrumentId is written after SaveProperties, so it takes the corrector's id only for this
    // attribute, not for what SaveProperties wrote.
    if (InstrumentId < 0 && corrector)
        InstrumentId = corrector->GetInstrumentId(); // a new tool belongs to the chart it is saved with
    WriteIntAttr(e, "InstrumentId", InstrumentId);
    WriteFloatAttr(e, "StartX", StartX);
    WriteFloatAttr(e, "StartY", StartY);
    WriteFloatAttr(e, "EndX", EndX);
    WriteFloatAttr(e, "EndY", EndY);
    // Each flag is stored as 1 or 0 under its own attribute name.
    const std::pair<const char*, bool> flags[] = {
        {"ExtendLeft", ExtendLeft},   {"ExtendRight", ExtendRight}, {"ShowConnector", ShowConnector},
        {"ShowPercent", ShowPercent}, {"ShowPrice", ShowPrice},     {"PercentRight", PercentRight},
        {"PercentLeft", PercentLeft}, {"PriceRight", PriceRight},   {"PriceLeft", PriceLeft},
        {"ExtPercent", ExtPercent}};
    for (const auto& [name, on] : flags)
        WriteIntAttr(e, name, on ? 1 : 0);
    // Date-times are written only when a corrector can convert the axis values; RemapTimes later
    // uses them.
    if (corrector) {
        WriteFloatAttr(e, "StartDT", corrector->AxisToTime(StartX));
        WriteFloatAttr(e, "EndDT", corrector->AxisToTime(EndX));
    }
    pugi::xml_node items = e.append_child("FibonachiItems");
    // All sixteen levels are written, checked or not. Each Item holds its line's own element when
    // the level has a line.
    for (int i = 0; i < LevelCount; ++i) {
        pugi::xml_node item = items.append_child("Item");
        WriteIntAttr(item, "Checked", checked_[size_t(i)] ? 1 : 0);
        WriteFloatAttr(item, "Percent", values_[size_t(i)]);
        if (lines_[size_t(i)])
            lines_[size_t(i)]->SaveToXML(item, corrector);
    }
    return e;
}

// The order matters here. times_ is cleared so that a reload does not add to earlier date-times.
// The lines are built fresh before the Items are read, so a level without a stored element still
// has a line at (0, 0).
void TBaseFibonachi::ReadFibonacciXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    try {
        ReadBaseXML(context, node);
        LoadProperties(node);
        times_.Clear();
        BuildLines();
        StartX = ReadFloatAttr(node, "StartX");
        StartY = ReadFloatAttr(node, "StartY");
        EndX = ReadFloatAttr(node, "EndX");
        EndY = ReadFloatAttr(node, "EndY");
        ExtendLeft = ReadIntAttr(node, "ExtendLeft") != 0;
        ExtendRight = ReadIntAttr(node, "ExtendRight") != 0;
        // A missing ShowConnector or ShowPercent means on; the six flags below keep their current
        // values when absent.
        ShowConnector = ReadIntAttrDef(node, "ShowConnector", 1) != 0;
        ShowPercent = ReadIntAttrDef(node, "ShowPercent", 1) != 0;
        for (auto [name, field] :
             {std::pair{"ShowPrice", &ShowPrice}, std::pair{"PercentRight", &PercentRight},
              std::pair{"PercentLeft", &PercentLeft}, std::pair{"PriceRight", &PriceRight},
              std::pair{"PriceLeft", &PriceLeft}, std::pair{"ExtPercent", &ExtPercent}})
            *field = ReadIntAttrDef(node, name, *field ? 1 : 0) != 0;
        // Each date-time that is present is appended in this order, for RemapTimes.
        for (const char* name : {"StartDT", "EndDT"})
            if (node.attribute(name))
                times_.Add(ReadFloatAttr(node, name));
        const pugi::xml_node items = node.child("FibonachiItems");
        // A missing level list is a format error.
        if (!items)
            throw EbadXMLobjectsFormat(BadFormat);
        int i = 0;
        // Items beyond the sixteenth are ignored. With fewer Items, the remaining levels keep
        // their previous checked flags and percents and their fresh lines.
        for (pugi::xml_node item : items.children("Item")) {
            if (i >= LevelCount)
                break;
            checked_[size_t(i)] = ReadIntAttr(item, "Checked") != 0;
            values_[size_t(i)] = ReadFloatAttr(item, "Percent");
            // The line's element is the Item's first element child; text and other nodes before it
            // are skipped.
            pugi::xml_node element = item.first_child();
            while (element && element.type() != pugi::node_element)
                element = element.next_sibling();
            if (element)
                lines_[size_t(i)] = LoadLevelXML(LineContext(), element);
            ++i;
        }
    } catch (const std::exception&) {
        // Any standard exception while reading, including those of the attribute readers, is
        // reported as the same format error.
        throw EbadXMLobjectsFormat(BadFormat);
    }
}

TFontDesc LabelFont(const TBg& tool) {
    TFontDesc font = tool.Font;
    // Without a layer the tool's font colour is used unblended.
    font.Color = tool.Layer() ? tool.Layer()->BlendColor(tool.GetFontColor()) : tool.GetFontColor();
    return font;
}

void ClearBrush(TCanvas& canvas) {
    TBrush brush = canvas.Brush();
    // Only the brush style changes; the rest of the brush is kept.
    brush.Style = TBrushStyle::Clear;
    canvas.SetBrush(brush);
}

} // namespace korvane
