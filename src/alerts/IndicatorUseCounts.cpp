/*
 * Holds definition IDs and their use counts as text pairs, in the order the IDs were first
 * counted. The pairs are read from and written to a file of "ID=count" lines.
 */
#include "alerts/IndicatorUseCounts.h"

#include "core/GlobalVar.h"
#include "core/NumberText.h"
#include "platform/TextCase.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace korvane {

TIndicatorUseCounts::TIndicatorUseCounts(std::string file) : file_(std::move(file)) {}

void TIndicatorUseCounts::Load() {
    lines_.clear();
    // Opened in binary mode; a missing or unreadable file leaves the list empty because the loop
    // never runs.
    std::ifstream in(file_.empty() ? ProgramFolder() + "MRUList.dat" : file_, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        // CRLF lines lose their carriage return, and blank lines are skipped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // The split is at the first '=', so "A=B=3" gives id "A" and count "B=3", which reads as
        // 0; a line without '=' gets an empty count.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            lines_.emplace_back(line, "");
        else
            lines_.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
}

void TIndicatorUseCounts::Save() {
    const std::string file = file_.empty() ? ProgramFolder() + "MRUList.dat" : file_;
    const std::string temporary = file + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const auto& [id, count] : lines_)
            out << id << '=' << count << "\r\n";
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, file);
}

void TIndicatorUseCounts::CountUse(const std::string& id) {
    // The new count comes from the parsed old one: "12" becomes "13", and an unparsable count
    // becomes "1". The first case-insensitive match keeps its stored spelling; an unknown id is
    // appended.
    const std::string next = std::to_string(UseCount(id) + 1);
    for (auto& [name, count] : lines_)
        if (SameText(name, id)) {
            count = next;
            return;
        }
    lines_.emplace_back(id, next);
}

int TIndicatorUseCounts::UseCount(const std::string& id) const {
    for (const auto& [name, count] : lines_)
        if (SameText(name, id)) {
            int32_t value = 0;
            return TryParseInt(count, value) ? value : 0;
        }
    return 0;
}

TIndicatorUseCounts& IndicatorUseCounts() {
    static TIndicatorUseCounts counts;
    return counts;
}

} // namespace korvane
