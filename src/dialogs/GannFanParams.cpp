/*
 * Specialises the Gann line dialog for fans and grids, with only the Run and Rise rows. The option
 * prefix, title and class name all follow the exact class of the edited object.
 */
#include "dialogs/GannFanParams.h"

#include "chart/GannFan.h"
#include "chart/GannGrid.h"

#include <typeinfo>

namespace korvane {

namespace {

TLineToolRows GannFanRows() {
    TLineToolRows rows;
    rows.Run = rows.Rise = true;
    return rows;
}

} // namespace

TGannFanParams::TGannFanParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options)
    : TGannLineParams(defaultsMode, body, options, "GannFanParams", GannFanRows()) {}

std::string TGannFanParams::KeyPrefix() const {
    // This is an exact typeid match, so a class derived from TGannFan or TGannGrid, or a missing
    // object, gives an empty prefix. The defaults are then neither read from nor written to the
    // options.
    if (Line() && typeid(*Line()) == typeid(TGannFan))
        return "gannFan";
    if (Line() && typeid(*Line()) == typeid(TGannGrid))
        return "gannGrid";
    return {};
}

void TGannFanParams::LocalizeOwn() {
    const std::string prefix = KeyPrefix();
    if (prefix == "gannFan")
        setWindowTitle(Term(40244, "Gann Fan properties"));
    else if (prefix == "gannGrid")
        setWindowTitle(Term(40245, "Gann Grid properties"));
    else
        setWindowTitle(QString());
}

const char* TGannFanParams::ClassName() const {
    // An empty prefix also answers "TGannFan".
    return KeyPrefix() == "gannGrid" ? "TGannGrid" : "TGannFan";
}

int ShowGannFanParams(bool defaultsMode, TGrFrameSet* body, TGannLine* tool, TtreePrList* options) {
    TGannFanParams dialog(defaultsMode, body, options);
    dialog.LoadFromObject(tool);
    return dialog.Execute();
}

} // namespace korvane
