#pragma once
#include "shell/IndicatorMru.h"

#include <string>
#include <utility>
#include <vector>

namespace korvane {

// How often each indicator or trading-system definition was attached, by definition ID, in the
// order the IDs were first counted; kept in "MRUList.dat" as "ID=count" lines. A count that is
// not a number reads as 0. Main thread.
class TIndicatorUseCounts : public IIndicatorMru {
public:
    // The file; empty: "MRUList.dat" in the program's data folder.
    explicit TIndicatorUseCounts(std::string file = "");

    // Replaces the counts with the file's; without a readable file the list is empty.
    void Load() override;
    // Writes the list over the file (through a temporary name); raises when it cannot.
    void Save() override;

    void CountUse(const std::string& id);
    // IDs compare without regard to case.
    int UseCount(const std::string& id) const;
    const std::vector<std::pair<std::string, std::string>>& Lines() const { return lines_; }

private:
    std::string file_;
    std::vector<std::pair<std::string, std::string>> lines_;
};

// The program's counts, which the composition step binds as IIndicatorMru.
TIndicatorUseCounts& IndicatorUseCounts();

} // namespace korvane
