#pragma once
#include <string>
#include <vector>

namespace korvane {

// One attachment point between subsystems: its interface's name and whether it is bound now.
struct TSeamState {
    std::string Name;
    bool Bound = false;
};

// Every seam of the subsystems, in the README's order.
std::vector<TSeamState> SeamStates();

// "Seams not bound: " and the names of the seams unbound now, comma-separated ("none" when
// every one is bound): the line the composition step writes to the program log.
std::string UnboundSeamsLine();

} // namespace korvane
