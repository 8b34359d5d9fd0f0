#pragma once
#include <string>

namespace korvane {

// A defaults dialog of a drawing tool, opened for the program-wide defaults on a scratch object
// of the tool's class made for the call.
struct TToolDefaults {
    std::string Dialog;    // which dialog: "ShowTrendLineParams", "ShowOrdParams", …
    std::string ClassName; // class of the scratch object, also what NotifyDefaultsChanged names
    std::string Detail;    // "horizontal"/"vertical" lines, the "B" of horizontal Fibonacci, an order kind
};

// The drawing tools' dialogs in defaults mode, which the options tree's handlers open. The chart
// and tool dialogs implement it and the composition step binds it (Seam<IToolDefaultsDialogs>);
// unbound, the handlers open nothing. Main thread.
class IToolDefaultsDialogs {
public:
    virtual ~IToolDefaultsDialogs() = default;
    // Shows the named dialog over the program options and answers its modal result (1 after OK,
    // which has already stored and applied the options); 0 for a dialog that is not there.
    virtual int ShowToolDefaults(const TToolDefaults& tool) = 0;
};

} // namespace korvane
