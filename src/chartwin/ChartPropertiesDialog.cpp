/*
 * Holds the bound properties dialog in one function-local static pointer; the setter replaces it,
 * and the getter returns it or null.
 */
#include "chartwin/ChartPropertiesDialog.h"

namespace korvane {

namespace {
IChartPropertiesDialog*& Slot() {
    static IChartPropertiesDialog* dialog = nullptr;
    return dialog;
}
} // namespace

void SetChartPropertiesDialog(IChartPropertiesDialog* dialog) {
    Slot() = dialog;
}

IChartPropertiesDialog* ChartPropertiesDialog() {
    return Slot();
}

} // namespace korvane
