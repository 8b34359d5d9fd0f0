// The check a new price range of a pane passes before it is shown.
#include "chart/VGridDescr.h"
#include "chartwin/ScaleOptionsDialog.h"
#include "core/Dictionary.h"
#include "core/MessageBox.h"

#include <cmath>

namespace korvane {

// The order of the arguments does not matter: any difference under 1e-10 counts as one price.
bool BoundsAreOnePrice(double max, double min) {
    return std::fabs(min - max) < 1e-10;
}

std::string MinMaxEqualsText() {
    return Dictionary().GetText("MinMaxEqualsError", "Min and Max value can not be equals");
}

// Equal bounds are checked first, then the per-pixel scale over the axis length. Each failure
// shows its own message box and returns false.
bool CheckScale(const TVGridDescr& axis, double max, double min) {
    if (BoundsAreOnePrice(max, min)) {
        ShowMessageBox(MinMaxEqualsText(), "Korvane", TMsgDlgType::mtCustom);
        return false;
    }
    if (!axis.IsScaleSane((max - min) / axis.Length())) {
        ShowMessageBox(Dictionary().GetText("largScaleError", "New scale is too beeg"), "Korvane",
                       TMsgDlgType::mtCustom);
        return false;
    }
    return true;
}

} // namespace korvane
