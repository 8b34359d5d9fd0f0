// Language files: a dictionary file, the locales list and the font substitutions.
#include "core/Dictionary.h"
#include "core/Dictionarys.h"
#include "core/FontSubstituting.h"
#include "fuzz/FuzzSupport.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const std::string dict = fuzz::WriteInput("dictionary.xml", data, size);
    Dictionary().LoadFile(dict);
    Dictionary().Clear();
    fuzz::WriteInput("locales.xml", data, size);
    Dictionarys().LoadLocales("locales.xml");
    Dictionarys().Clear();
    std::filesystem::create_directories(fuzz::Home() + "dictionary/FUZ");
    fuzz::WriteInput("dictionary/FUZ/fontsubst.xml", data, size);
    fuzz::WriteInput("fontsubst.xml", data, size);
    LoadFontSubstitutions("FUZ");
    return 0;
}
