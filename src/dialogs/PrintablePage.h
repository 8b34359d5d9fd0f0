#pragma once
#include <QRect>

class QPainter;

namespace korvane {

// What the print preview lays out on a page: draws itself onto the canvas inside the content
// rectangle, the time rule and the price scales scaled by the two factors. The preview calls it
// for its picture and for the printer. Main thread.
class IPrintablePage {
public:
    virtual void PrintToCanvas(QPainter& canvas, const QRect& content, double timeRuleFactor,
                               double priceScaleFactor) = 0;

protected:
    ~IPrintablePage() = default;
};

} // namespace korvane
