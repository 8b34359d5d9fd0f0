#include "chart/TrendZones.h"

#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "core/XMLUtils.h"

namespace korvane {

namespace {

constexpr const char* TradingSystemsLayer = "TradingSystems";
constexpr int LabelFontSize = 10;
// Diagonal lines from lower left to upper right.
constexpr TBrushPattern RisingHatch = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

} // namespace

TTrendZone::TTrendZone(const TChartObjectContext& context) : TBg(context) {
    Font.Name = SymbolFontName;
    Font.Size = LabelFontSize;
}

void TTrendZone::Paint(TCanvas& canvas, const TPaintContext& context) {
    // The zones of every instance follow the one layer, whatever layer a zone was made in.
    const Tlayer* layer =
        Layer() && Layer()->Set() ? Layer()->Set()->FindLayer(TradingSystemsLayer) : nullptr;
    if (!layer || !layer->IsVisible() || !TimeAxis())
        return;
    const bool blackAndWhite = PrintsBlackAndWhite();
    const TRect clip = canvas.ClipRect();
    int left = -2, right = clip.Right + 2;
    try {
        if (!OpenStart)
            left = TimeAxis()->ValueToPixel(StartX);
        if (!OpenEnd)
            right = TimeAxis()->ValueToPixel(EndX);
    } catch (const EscaleException&) {
        return; // no time scale yet
    }
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    const TFontDesc font = canvas.Font();

    const TRect band{left, TopRow + 1, right + 1, BottomRow};
    if (FillStyle == FillSolid) {
        canvas.SetBrush({blackAndWhite ? clBlack : layer->BlendColor(ZoneColor), TBrushStyle::Solid, {}});
        canvas.FillRect(band);
    } else if (FillStyle != FillNone) {
        canvas.SetBrush({ZoneColor, TBrushStyle::Pattern, RisingHatch, context.Background});
        canvas.FillRect(band);
    }
    canvas.SetPen({~context.Background & 0xFFFFFF, TPenStyle::Solid, 1, TPenMode::Copy});
    canvas.MoveTo(left, TopRow);
    canvas.LineTo(left, BottomRow);
    canvas.MoveTo(right, TopRow);
    canvas.LineTo(right, BottomRow);

    if (!Label.empty()) {
        TFontDesc labelFont = Font;
        labelFont.Bold = false;
        labelFont.Color = blackAndWhite ? clWhite : LabelColor;
        canvas.SetFont(labelFont);
        canvas.SetBrush({clWhite, TBrushStyle::Clear, {}});
        const TSize size = canvas.TextExtent(Label);
        if (size.cx < right - left + 5)
            canvas.TextOut(left + (right - left) / 2 - size.cx / 2,
                           TopRow + (BottomRow - TopRow) / 2 - size.cy / 2, Label);
    }
    canvas.SetFont(font);
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

void TTSsymbolGroup::AddZone(std::unique_ptr<TTrendZone> zone) {
    topRow_ = zone->TopRow;
    bottomRow_ = zone->BottomRow;
    hasZones_ = true;
    zones_.push_back(std::move(zone));
}

void TTSsymbolGroup::Clear() {
    zones_.clear();
}

void TTSsymbolGroup::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child("TSsymbolGroup");
    WriteAttr(e, "InstanceUniqueID", InstanceUniqueID);
    WriteAttr(e, "systemID", SystemID);
}

std::pair<std::string, std::string> TTSsymbolGroup::ReadXMLIds(const pugi::xml_node& element) {
    return {element.attribute("InstanceUniqueID").value(), element.attribute("systemID").value()};
}

} // namespace korvane
