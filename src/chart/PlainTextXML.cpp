#include "chart/PlainText.h"

#include "chart/ChartXML.h"
#include "chart/TextHelpers.h"
#include "core/XMLUtils.h"

namespace korvane {

namespace {

const pugi::xml_node RequiredChild(const pugi::xml_node& node, const char* name) {
    const pugi::xml_node child = node.child(name);
    if (!child)
        RaiseXMLError(std::string("Element ") + name + " not found");
    return child;
}

} // namespace

std::unique_ptr<TplainText> TplainText::CreateFromXML(const TChartObjectContext& context,
                                                      const pugi::xml_node& node) {
    auto comment = NewChartObject<TplainText>(context, 0.0, 0.0);
    comment->ReadPlainTextXML(context, node);
    return comment;
}

void TplainText::ReadPlainTextXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    ReadBaseXML(context, node);
    Alignment = AlignLeft;
    Text.assign(1, ' ');
    TtextPolyGone& frame = Frame();
    frame.SetCreating(false);
    LoadProperties(node);
    if (node.attribute("candlTime"))
        SetCommentKey(node.attribute("candlTime").value());
    TextColor = ReadIntAttr(node, "myLabelColor");
    Transparent = ReadIntAttr(node, "Transparent") != 0;
    Alignment = ReadIntAttr(node, "HAligh");
    ReadFontAttributes(node, Font);
    Text = NormaliseLineBreaks(RequiredChild(node, "TXT").text().get());

    const pugi::xml_node area = RequiredChild(node, "Area");
    Dates.Clear();
    frame.StartX = ReadFloatAttr(area, "Bx");
    frame.StartY = ReadFloatAttr(area, "By");
    if (area.attribute("BDT"))
        Dates.Add(ReadFloatAttr(area, "BDT"));
    frame.Width = ReadFloatAttr(area, "Width");
    frame.Height = ReadFloatAttr(area, "Height");
    frame.RotateAngle = float(ReadFloatAttr(area, "RotateAngle"));
    frame.AnchorX = ReadFloatAttr(area, "BasePx");
    frame.AnchorY = ReadFloatAttr(area, "BasePy");
    if (area.attribute("BaseDT"))
        Dates.Add(ReadFloatAttr(area, "BaseDT"));
    int i = 0;
    for (pugi::xml_node child : area.children()) {
        if (i >= 4)
            break; // further corners are ignored
        if (std::string_view(child.name()) == "AreaVertex")
            frame.Vertices[i] = {ReadFloatAttr(child, "x"), ReadFloatAttr(child, "y")};
        ++i;
    }
}

void TplainText::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child(GetElementName());
    SaveProperties(e, corrector);
    WriteIntAttr(e, "InstrumentId",
                 InstrumentId < 0 && corrector ? corrector->GetInstrumentId() : InstrumentId);
    WriteIntAttr(e, "myLabelColor", GetTextColor());
    WriteIntAttr(e, "Transparent", Transparent ? 1 : 0);
    WriteAttr(e, "candlTime", CommentKey());
    WriteIntAttr(e, "HAligh", Alignment);
    WriteFontAttributes(e, Font);
    e.append_child("TXT").text().set(Text.c_str());

    const TtextPolyGone& frame = Frame();
    pugi::xml_node area = e.append_child("Area");
    for (const TFPoint& v : frame.Vertices.Points()) {
        pugi::xml_node vertex = area.append_child("AreaVertex");
        WriteFloatAttr(vertex, "x", v.x);
        WriteFloatAttr(vertex, "y", v.y);
    }
    WriteFloatAttr(area, "Bx", frame.StartX);
    WriteFloatAttr(area, "By", frame.StartY);
    if (corrector)
        WriteFloatAttr(area, "BDT", corrector->AxisToTime(frame.StartX));
    WriteFloatAttr(area, "Width", frame.Width);
    WriteFloatAttr(area, "Height", frame.Height);
    WriteFloatAttr(area, "RotateAngle", frame.RotateAngle);
    WriteFloatAttr(area, "BasePx", frame.AnchorX);
    WriteFloatAttr(area, "BasePy", frame.AnchorY);
    if (corrector)
        WriteFloatAttr(area, "BaseDT", corrector->AxisToTime(frame.AnchorX));
}

} // namespace korvane
