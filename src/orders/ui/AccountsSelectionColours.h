#pragma once
#include "gridbase/SelectionColours.h"

#include <optional>

namespace korvane {

// Where the order dialogs' amount grid takes its selection colours from: the accounts window's
// grid. The composition step binds the list windows; unbound, or answering nothing (no accounts
// window), a grid keeps its own colours. Main thread.
class IAccountsSelectionColours {
public:
    virtual std::optional<TSelectionColours> AccountsSelectionColours() = 0;

protected:
    ~IAccountsSelectionColours() = default;
};

} // namespace korvane
