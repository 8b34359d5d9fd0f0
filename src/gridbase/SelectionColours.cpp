#include "gridbase/SelectionColours.h"

#include "gridbase/GridFonts.h"

#include <QAbstractItemView>

namespace korvane {

TSelectionColours ViewSelectionColours(const QAbstractItemView& view) {
    const QPalette& palette = view.palette();
    return {FromQColor(palette.color(QPalette::Active, QPalette::Highlight)),
            FromQColor(palette.color(QPalette::Inactive, QPalette::Highlight))};
}

void SetViewSelectionColours(QAbstractItemView& view, const TSelectionColours& colours) {
    QPalette palette = view.palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, ToQColor(colours.Focused));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, ToQColor(colours.Unfocused));
    view.setPalette(palette);
}

} // namespace korvane
