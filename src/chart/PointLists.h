#pragma once
#include "chart/ChartCanvas.h"
#include "chart/Geometry.h"
#include "core/DateTime.h"

#include <vector>

namespace korvane {

// Growable lists of vertices (time value, price), of pixel points and of date-times that
// chart objects build while they lay themselves out. Main thread.
template <class Point> class TPointList {
public:
    void Add(decltype(Point::x) x, decltype(Point::y) y) { points_.push_back(Point{x, y}); }
    int Count() const { return static_cast<int>(points_.size()); }
    const Point& operator[](int index) const { return points_.at(static_cast<size_t>(index)); }
    Point& operator[](int index) { return points_.at(static_cast<size_t>(index)); }
    void Clear() { points_.clear(); }
    const std::vector<Point>& Points() const { return points_; }

private:
    std::vector<Point> points_;
};

using TMYList = TPointList<TFPoint>;
using TMYIntList = TPointList<TPoint>;

class TDTList {
public:
    void Add(TDateTime t) { items_.push_back(t); }
    int Count() const { return static_cast<int>(items_.size()); }
    TDateTime Item(int index) const { return items_.at(static_cast<size_t>(index)); }
    void Clear() {
        items_.clear();
        items_.shrink_to_fit();
    }

private:
    std::vector<TDateTime> items_;
};

} // namespace korvane
