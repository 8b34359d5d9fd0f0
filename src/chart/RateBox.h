#pragma once
#include "chart/ChartCanvas.h"

#include <pugixml.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

class IDrawingPropertyProvider;

// A second box of a name already in a pane's box list.
class EdoublName : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The Sell/Buy rate box of a price pane: the instrument's name and its live sell and buy rates
// with direction arrows, in pane pixels. Not a chart object: it lives in the pane's box list,
// is moved and resized by its eight handles and clicked on its Sell or Buy half. Main thread.
class TchartWND {
public:
    static constexpr int DefaultLeft = 5, DefaultTop = 5, DefaultRight = 120, DefaultBottom = 60;
    static constexpr int MinWidth = 90, MinHeight = 45;
    static constexpr int NoHandle = -1;

    TchartWND(std::string name, int left, int top, int width, int height,
              const IDrawingPropertyProvider* provider = nullptr);

    // The cells from the outer rectangle.
    void LayoutBoxes();
    void SetOuter(const TRect& outer) {
        Outer = outer;
        LayoutBoxes();
    }
    void SetDefaultPosition();

    // Painted only while shown: the shadow (not while printing), the cells, the rates and arrows
    // in copy mode; the drag outline in not-xor mode.
    void Paint(TCanvas& canvas, TPenMode mode, TSurface* image);
    void PaintHandles(TCanvas& canvas) const;
    // The handle under the point (0..3 corners from top-left clockwise, 4/5 top/bottom middle,
    // 6/7 left/right middle), -1 for none or while not shown.
    int HitHandle(int x, int y) const;
    bool HitTest(int x, int y) const;
    bool InSellArea(int x, int y) const;
    bool InBuyArea(int x, int y) const;
    void MoveBy(int oldY, int oldX, int newY, int newX);
    // Moves the handle's edges to the point; an edge stops where the box would get smaller than
    // the minimum size.
    void ResizeByHandle(int handle, int y, int x);
    // Keeps the whole box inside the area, same size (a box dropped half outside).
    void KeepInside(const TRect& area);

    void SaveToXML(pugi::xml_node parent) const;
    void LoadFromXML(const pugi::xml_node& parent);

    // The rate as painted: everything but the last two characters, and those two.
    static std::pair<std::string, std::string> SplitRate(double rate, int digits);

    TRect Outer;
    TRect TitleCell, SellHeader, BuyHeader, SellRateCell, BuyRateCell, SellArea, BuyArea;
    bool DefaultPosition = false;
    int DraggedHandle = NoHandle;
    std::string Name;
    const IDrawingPropertyProvider* Provider;
    TFontDesc Font;
    std::string Title;
    int BuyDirection = 2, SellDirection = 2; // 0 up, 1 down, 2 unchanged
    double BuyRate = 0, SellRate = 0;
    int Digits = 5;
    bool Shown = false;

private:
    void PaintContents(TCanvas& canvas, TSurface* image);
    void PaintRateCell(TCanvas& canvas, double rate, int direction, const TRect& cell, TColor cellColor);
    void DrawDirectionArrow(TCanvas& canvas, int x, int top, int direction, int bottom) const;
    TColor DirectionColor(int direction) const;
    TColor Color(int index, TColor fallback) const;
    int Int(int index, int fallback) const;
    TFontDesc ChartFont(int index) const;
};

// A pane's owned boxes by name (unique, compared case-insensitively).
class TwndList {
public:
    // EdoublName "Object with name <name> alredy exist in container" for a taken name.
    TchartWND& Add(std::unique_ptr<TchartWND> box);
    TchartWND* FindByName(const std::string& name) const;
    TchartWND* FindAt(int x, int y) const;
    void Paint(TCanvas& canvas, TPenMode mode, TSurface* image);
    int Count() const { return static_cast<int>(boxes_.size()); }
    TchartWND& Item(int i) const { return *boxes_[static_cast<size_t>(i)]; }
    // One "WNDlist" element under the parent; reading never creates boxes.
    void SaveToXML(pugi::xml_node parent) const;
    void LoadFromXML(const pugi::xml_node& parent);

private:
    std::vector<std::unique_ptr<TchartWND>> boxes_;
};

} // namespace korvane
