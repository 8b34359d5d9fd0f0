#include "gridbase/SelectionColours.h"

#include "gridbase/GridFonts.h"

#include <QAbstractItemView>

namespace korvane {

namespace {

std::function<std::optional<TSelectionColours>()>& Source() {
    static std::function<std::optional<TSelectionColours>()> source;
    return source;
}

} // namespace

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

void SetAccountsSelectionSource(std::function<std::optional<TSelectionColours>()> source) {
    Source() = std::move(source);
}

std::optional<TSelectionColours> AccountsSelectionColours() {
    return Source() ? Source()() : std::nullopt;
}

} // namespace korvane
