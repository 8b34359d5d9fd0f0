#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class TBg;

// What the pane asks of the parts built around it; an empty slot answers "no" or does nothing.
struct TPaneMouseHooks {
    std::function<bool()> CrossHairOn;
    // The body's press test of its chart-wide lines: 1 drag started, 2 consumed, else not its.
    std::function<int(int button, uint8_t keys, int x, int y)> BodyMouseDown;
    // The fixed screen elements under a left press (the off-range labels), asked in order
    // before the objects; a taker ends the press.
    std::vector<std::function<bool(int x, int y)>> LeftClickTests;
    // A new line over the pressed segment of a trend-line family object, owned by the caller;
    // null for other objects or off every segment. The pane sets it.
    std::function<TBg*(TBg* object, int x, int y)> SegmentCopy;
    // The popup of a bar or an indicator line; false when it opened none.
    std::function<bool(TBg* object, int x, int y)> SeriesPopup;
    // The popup of a single object (trend lines, horizontal lines, Fibonacci tools, comments ...).
    std::function<void(TBg* object, int x, int y)> ObjectPopup;
    // A double click, at the point of the last press in the selection mode.
    std::function<void(int x, int y)> DoubleClick;
    // The indicator behind an indicator line, for deleting it; none for other objects.
    struct TIndicatorRef {
        const void* Instance = nullptr;
        std::string Label;
        bool HasOrders = false; // it or a child instance has indicator orders
    };
    std::function<std::optional<TIndicatorRef>(TBg* line)> IndicatorOfLine;
    std::function<void(const std::vector<const void*>& instances)> RemoveIndicators;
    // Asks the user (caption, text); true goes on. Unset: a modal OK/Cancel box.
    std::function<bool(const std::string& caption, const std::string& text)> Confirm;
};

// The popups of the right button that stand apart from the pane's objects, asked by the pane's
// mouse; the pane's input router answers them. Without them a right click opens only the
// objects' popups.
class IPanePopups {
public:
    virtual ~IPanePopups() = default;
    // Before the objects: the popup of a fixed element under the point; true when one opened.
    virtual bool FixedElementPopup(int x, int y) = 0;
    // The pane menu, on a spot without objects or on a pane without objects to select.
    virtual void EmptySpotPopup(int x, int y) = 0;
};

// The indicator instance behind an indicator line of a chart, with its label; none for other
// objects. A pane's hook for deleting indicators.
std::optional<TPaneMouseHooks::TIndicatorRef> IndicatorOfLine(TBg* line);

} // namespace korvane
