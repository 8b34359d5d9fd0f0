#pragma once
#include "settings/ColorConstants.h"


class QAbstractItemView;

namespace korvane {

// The selection colours of a grid with and without the focus.
struct TSelectionColours {
    TColor Focused = 0;
    TColor Unfocused = 0;
};

// The colours of a view's selection, and setting them.
TSelectionColours ViewSelectionColours(const QAbstractItemView& view);
void SetViewSelectionColours(QAbstractItemView& view, const TSelectionColours& colours);

} // namespace korvane
