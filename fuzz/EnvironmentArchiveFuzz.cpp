// The member names of an environment file the user imports: any names, one per line, are sorted
// into their groups and mapped to local paths without crashing.
#include "shell/EnvironmentFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    std::vector<std::string> members;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            members.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(data[i]));
        }
    }
    members.push_back(line);
    for (int group = 0; group < EnvironmentGroupCount; ++group)
        for (const std::string& entry : ListGroupEntries(group, members))
            EntryToLocalPath(group, entry);
    return 0;
}
