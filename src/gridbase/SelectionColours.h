#pragma once
#include "settings/ColorConstants.h"

#include <functional>
#include <optional>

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

// Where the order dialogs' amount grid takes its selection colours from: the accounts window's
// grid. Set by the composition step; unset (or answering nothing) leaves a grid's own colours.
void SetAccountsSelectionSource(std::function<std::optional<TSelectionColours>()> source);
std::optional<TSelectionColours> AccountsSelectionColours();

} // namespace korvane
