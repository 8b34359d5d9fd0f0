#include "settings/ChartsPropertyHolder.h"

#include "core/DateTime.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korvane {

namespace {

pugi::xml_node Child(pugi::xml_node parent, const char* name) {
    const pugi::xml_node child = parent.child(name);
    if (!child)
        throw EXMLError(std::string("Element \"") + name + "\" is missing.");
    return child;
}

// The i-th element child, by position.
pugi::xml_node ElementAt(pugi::xml_node parent, int index) {
    int i = 0;
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element && i++ == index)
            return child;
    throw EXMLError("Element " + std::to_string(index) + " of \"" + parent.name() + "\" is missing.");
}

void SetAttr(pugi::xml_node node, const char* name, int32_t value) {
    if (!node)
        throw EXMLError(std::string("Attribute \"") + name + "\" has no element.");
    WriteIntAttr(node, name, value);
}

// Brings an older element up to date; the loaded document changes, not the file.
void PatchElement(pugi::xml_node crt, int& patchNumber) {
    patchNumber = ReadIntAttrDef(crt, "patchNumber", 0);
    bool success = true;
    if (patchNumber < 1) {
        // The ruler sizes, as the options file is patched.
        try {
            SetAttr(crt.child("IntParam").child("ObjectsPenWidth10"), "ObjectsPenWidth", 30);
        } catch (const EXMLError&) {
            success = false;
        }
        try {
            SetAttr(crt.child("IntParam").child("ObjectsPenWidth11"), "ObjectsPenWidth", 15);
        } catch (const EXMLError&) {
            success = false;
        }
    }
    if (patchNumber < 2) {
        try {
            SetAttr(crt.child("Colors").child("Clr80"), "ObjectsColor", 0x00FFFF);
        } catch (const EXMLError&) {
            success = false;
        }
    }
    if (success)
        patchNumber = TChartsPropertyHolder::CurrentPatch;
    else
        WriteLog("Patch number" + std::to_string(TChartsPropertyHolder::CurrentPatch) +
                     " is not implemented !!!",
                 "patchError.log", LogLevel::Error, Now());
}

// Files written before integers 59 and 60 existed show the scroll panel and the status line.
void PatchMarkers(pugi::xml_node intParam) {
    const int n = ReadIntAttr(intParam, "ObjectsPenWidth_s");
    const bool has59 = intParam.attribute("def59");
    const bool has60 = intParam.attribute("def60");
    for (int i = 59; i <= 60 && i < n; ++i)
        if ((i == 59 && !has59) || (i == 60 && !has60))
            SetAttr(ElementAt(intParam, i), "ObjectsPenWidth", 1);
    if (has60)
        return;
    WriteIntAttr(intParam, "ObjectsPenWidth_s", n < INT32_MAX ? n + 1 : n);
    pugi::xml_node added = intParam.append_child("ObjectsPenWidth60");
    WriteIntAttr(added, "ObjectsPenWidth", 1);
}

} // namespace

void TChartsPropertyHolder::CaptureGlobals() {
    std::copy_n(ChartObjectColors.begin(), CopiedColors, Colors.begin());
    std::copy_n(ChartObjectPenWidths.begin(), CopiedIntegers, Integers.begin());
    for (int i = 0; i < CopiedFonts; ++i)
        if (ChartObjectFonts[i])
            Fonts[i] = *ChartObjectFonts[i];
    Changed = false;
}

void TChartsPropertyHolder::ApplyToGlobals() const {
    std::copy_n(Colors.begin(), CopiedColors, ChartObjectColors.begin());
    std::copy_n(Integers.begin(), CopiedIntegers, ChartObjectPenWidths.begin());
    for (int i = 0; i < CopiedFonts; ++i)
        if (ChartObjectFonts[i])
            *ChartObjectFonts[i] = Fonts[i];
}

void TChartsPropertyHolder::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node crt = parent.append_child("CrtProperties");
    WriteIntAttr(crt, "patchNumber", PatchNumber);
    pugi::xml_node colors = crt.append_child("Colors");
    WriteIntAttr(colors, "ObjectsColor_s", CopiedColors);
    for (int i = 0; i < CopiedColors; ++i) {
        pugi::xml_node c = colors.append_child(("Clr" + std::to_string(i)).c_str());
        WriteIntAttr(c, "ObjectsColor", Colors[i]);
    }
    pugi::xml_node ints = crt.append_child("IntParam");
    WriteIntAttr(ints, "ObjectsPenWidth_s", CopiedIntegers);
    WriteIntAttr(ints, "def59", 1);
    WriteIntAttr(ints, "def60", 1);
    for (int i = 0; i < CopiedIntegers; ++i) {
        pugi::xml_node v = ints.append_child(("ObjectsPenWidth" + std::to_string(i)).c_str());
        WriteIntAttr(v, "ObjectsPenWidth", Integers[i]);
    }
    pugi::xml_node fonts = crt.append_child("Fnt");
    WriteIntAttr(fonts, "ObjectsFont_s", CopiedFonts);
    for (int i = 0; i < CopiedFonts; ++i)
        WriteFontAttributes(fonts.append_child(("fnt" + std::to_string(i)).c_str()), Fonts[i]);
}

void TChartsPropertyHolder::LoadFromXML(pugi::xml_node parent) {
    pugi::xml_node crt = Child(parent, "CrtProperties");
    pugi::xml_node colors = Child(crt, "Colors");
    PatchElement(crt, PatchNumber);
    // Entries past the holder's own slots are not stored.
    const int colorCount = ReadIntAttr(colors, "ObjectsColor_s");
    for (int i = 0; i < std::min(colorCount, CopiedColors); ++i)
        Colors[i] = ReadIntAttr(ElementAt(colors, i), "ObjectsColor");
    pugi::xml_node ints = Child(crt, "IntParam");
    PatchMarkers(ints);
    const int intCount = ReadIntAttr(ints, "ObjectsPenWidth_s");
    for (int i = 0; i < std::min(intCount, CopiedIntegers); ++i)
        Integers[i] = ReadIntAttr(ElementAt(ints, i), "ObjectsPenWidth");
    pugi::xml_node fonts = Child(crt, "Fnt");
    const int fontCount = ReadIntAttr(fonts, "ObjectsFont_s");
    for (int i = 0; i < std::min(fontCount, CopiedFonts); ++i)
        ReadFontAttributes(fonts.child(("fnt" + std::to_string(i)).c_str()), Fonts[i]);
}

std::pair<std::string, std::string> SplitPriceDigits(double value, int decimals, int tailLength) {
    std::string text = FormatFixed(value, 20, decimals);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    std::replace(text.begin(), text.end(), DecimalSeparator(), '.');
    const std::size_t cut =
        tailLength >= static_cast<int>(text.size()) ? 0 : text.size() - std::max(0, tailLength);
    return {text.substr(0, cut), text.substr(cut)};
}

double InchesToCentimeters(double x) {
    return x * 2.54;
}

double CentimetersToInches(double x) {
    return x / 2.54;
}

void TneedUpdateList::Add(std::shared_ptr<void> reference) {
    items_.push_back(std::move(reference));
}

void TneedUpdateList::Remove(const std::shared_ptr<void>& reference) {
    std::erase_if(items_, [&](const std::shared_ptr<void>& item) { return item.get() == reference.get(); });
}

TneedUpdateList& NeedUpdateList() {
    static TneedUpdateList list;
    return list;
}

} // namespace korvane
