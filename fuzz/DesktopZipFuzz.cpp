// A ZIP file the user imports desktops from: any bytes open or are refused, and every member
// the archive lists is extracted or refused without crashing.
#include "fuzz/FuzzSupport.h"
#include "core/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const std::string path = fuzz::WriteInput("desktops.zip", data, size);
    TZipArchiveReader reader;
    if (!reader.Open(path))
        return 0;
    for (const std::string& member : reader.MemberNames()) {
        std::string text;
        reader.ExtractMember(member, text);
    }
    return 0;
}
