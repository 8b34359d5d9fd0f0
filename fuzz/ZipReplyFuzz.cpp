// Zipped server replies: any bytes give an inflated text, an empty one or the CRC error.
#include "fuzz/FuzzSupport.h"
#include "server/ZipReader.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string out;
    try {
        korvane::UnzipSingleEntry(korvane::fuzz::Text(data, size), out);
    } catch (const std::runtime_error&) {
        // The documented CRC error.
    }
    return 0;
}
