// The program options file: any bytes load, are refused with the options error, or are moved
// aside; none crashes.
#include "fuzz/FuzzSupport.h"
#include "settings/ProgramOptions.h"
#include "settings/PropException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    static TProgramOptions* options = CreateProgramOptions(nullptr);
    const std::string path = fuzz::WriteInput("options.xml", data, size);
    try {
        options->LoadFromFile(path, false);
    } catch (const EpropException&) {
        // The documented refusal.
    }
    return 0;
}
