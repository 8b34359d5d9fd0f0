#pragma once
// Small chart objects for tests of the base and group behaviour: they answer hits where told,
// keep bounds and extremes, count their destruction and take their defaults from a slot of
// the drawing tables.
#include "chart/ChartObject.h"
#include "chart/ObjectGroup.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"

#include <string>
#include <vector>

namespace korvane::test {

class TStandIn : public TBg {
public:
    explicit TStandIn(const TChartObjectContext& context, TChartObjectKind kind = TChartObjectKind::Other,
                      std::string name = {})
        : TBg(context), Name(std::move(name)), kind_(kind) {}
    // Appends only when a test has set Destroyed; the pointer is not owned, so the vector must
    // still exist when the object dies.
    ~TStandIn() override {
        if (Destroyed)
            Destroyed->push_back(Name);
    }

    TChartObjectKind Kind() const override { return kind_; }
    void ApplyDefaults() override { Color = ChartObjectColors[ChartColorSlot::OrderColor]; }
    // Only the exact point HitAt counts as a hit.
    TBg* HitTest(TPoint p) override { return p == HitAt ? this : nullptr; }
    void Paint(TCanvas&, const TPaintContext&) override {
        if (Painted)
            Painted->push_back(Name);
    }
    std::optional<TBounds> GetBounds() const override { return Bounds; }
    std::optional<double> GetMaxPrice() const override { return MaxPrice; }
    std::optional<TDateTime> GetDataTime() const override { return DataTime; }
    Tgroup* AttachedGroup() override { return Attached; }
    bool FreedByItsLine() const override { return FreedByLine; }
    // The element name comes from Element, so a test can save under any tag; the base properties
    // follow the two attributes.
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override {
        pugi::xml_node e = parent.append_child(Element.c_str());
        WriteIntAttr(e, "InstrumentId", InstrumentId);
        WriteAttr(e, "name", Name);
        SaveProperties(e, corrector);
    }

    std::string Name;
    std::string Element = "PolyLine";
    // The default point answers no hit until a test moves it.
    TPoint HitAt{-1000, -1000};
    std::optional<TBounds> Bounds;
    std::optional<double> MaxPrice;
    std::optional<TDateTime> DataTime;
    Tgroup* Attached = nullptr;
    bool FreedByLine = false;
    std::vector<std::string>* Painted = nullptr;
    std::vector<std::string>* Destroyed = nullptr;

private:
    TChartObjectKind kind_;
};

// Answers a fixed print mode.
class TPrintingPane : public IDrawingPropertyProvider {
public:
    // The mode is fixed at construction and returned unchanged by PrintMode.
    explicit TPrintingPane(int mode) : mode_(mode) {}
    int PrintMode() const override { return mode_; }
    TColor ColorSetting(int) const override { return clBlack; }
    int32_t IntSetting(int) const override { return 0; }

private:
    int mode_;
};

} // namespace korvane::test
