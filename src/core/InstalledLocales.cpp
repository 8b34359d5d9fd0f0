/*
 * Builds, once per process, the table of locales a language can be offered for, a cache of
 * supported code pages and a list linking locale ids to code pages. All three live in one
 * function-local static, built on the first call of any accessor. AvailableLocales walks the
 * links, asks the code-page cache about each code page, and maps supported links back to locale
 * entries.
 */
#include "core/InstalledLocales.h"

#include "platform/CodePage.h"

#include <QLocale>

namespace korvane {

namespace {

// One table row: the locale id and short name, the Qt language and territory used for the display
// name, and its ANSI and OEM code pages.
struct KnownLocale {
    int32_t id;
    const char* shortName;
    QLocale::Language language;
    QLocale::Territory territory;
    int ansi;
    int oem;
};

// The Windows locales a language can be offered for, in locale id order.
const KnownLocale KnownLocales[] = {
    {1025, "ARA", QLocale::Arabic, QLocale::SaudiArabia, 1256, 720},
    {1026, "BGR", QLocale::Bulgarian, QLocale::Bulgaria, 1251, 866},
    {1028, "CHT", QLocale::Chinese, QLocale::Taiwan, 950, 950},
    {1029, "CSY", QLocale::Czech, QLocale::CzechRepublic, 1250, 852},
    {1030, "DAN", QLocale::Danish, QLocale::Denmark, 1252, 850},
    {1031, "DEU", QLocale::German, QLocale::Germany, 1252, 850},
    {1032, "ELL", QLocale::Greek, QLocale::Greece, 1253, 737},
    {1033, "ENU", QLocale::English, QLocale::UnitedStates, 1252, 437},
    {1035, "FIN", QLocale::Finnish, QLocale::Finland, 1252, 850},
    {1036, "FRA", QLocale::French, QLocale::France, 1252, 850},
    {1037, "HEB", QLocale::Hebrew, QLocale::Israel, 1255, 862},
    {1038, "HUN", QLocale::Hungarian, QLocale::Hungary, 1250, 852},
    {1040, "ITA", QLocale::Italian, QLocale::Italy, 1252, 850},
    {1041, "JPN", QLocale::Japanese, QLocale::Japan, 932, 932},
    {1042, "KOR", QLocale::Korean, QLocale::SouthKorea, 949, 949},
    {1043, "NLD", QLocale::Dutch, QLocale::Netherlands, 1252, 850},
    {1044, "NOR", QLocale::NorwegianBokmal, QLocale::Norway, 1252, 850},
    {1045, "PLK", QLocale::Polish, QLocale::Poland, 1250, 852},
    {1046, "PTB", QLocale::Portuguese, QLocale::Brazil, 1252, 850},
    {1048, "ROM", QLocale::Romanian, QLocale::Romania, 1250, 852},
    {1049, "RUS", QLocale::Russian, QLocale::Russia, 1251, 866},
    {1050, "HRV", QLocale::Croatian, QLocale::Croatia, 1250, 852},
    {1051, "SKY", QLocale::Slovak, QLocale::Slovakia, 1250, 852},
    {1053, "SVE", QLocale::Swedish, QLocale::Sweden, 1252, 850},
    {1054, "THA", QLocale::Thai, QLocale::Thailand, 874, 874},
    {1055, "TRK", QLocale::Turkish, QLocale::Turkey, 1254, 857},
    {1058, "UKR", QLocale::Ukrainian, QLocale::Ukraine, 1251, 866},
    {1060, "SLV", QLocale::Slovenian, QLocale::Slovenia, 1250, 852},
    {1061, "ETI", QLocale::Estonian, QLocale::Estonia, 1257, 775},
    {1062, "LVI", QLocale::Latvian, QLocale::Latvia, 1257, 775},
    {1063, "LTH", QLocale::Lithuanian, QLocale::Lithuania, 1257, 775},
    {1066, "VIT", QLocale::Vietnamese, QLocale::Vietnam, 1258, 1258},
    {2052, "CHS", QLocale::Chinese, QLocale::China, 936, 936},
    {2057, "ENG", QLocale::English, QLocale::UnitedKingdom, 1252, 850},
    {2070, "PTG", QLocale::Portuguese, QLocale::Portugal, 1252, 850},
    {3082, "ESN", QLocale::Spanish, QLocale::Spain, 1252, 850},
};

// Declaration order matters: members are built in that order, and links is built from locales and
// keeps a reference to it, so locales must come first.
struct Globals {
    TInstalledLocales locales;
    TCodePages codePages;
    TListLinkCodePageToLocale links{locales};
};

Globals& TheGlobals() {
    static Globals globals;
    return globals;
}

} // namespace

TInstalledLocales::TInstalledLocales() {
    for (const auto& k : KnownLocales) {
        auto loc = std::make_unique<TInstalledLocale>();
        loc->localeId = k.id;
        loc->shortName = k.shortName;
        // The display name is built from Qt's names, e.g. 1033 gives "English (United States)".
        loc->languageName =
            (QLocale::languageToString(k.language) + " (" + QLocale::territoryToString(k.territory) + ")")
                .toStdString();
        loc->ansiCodePage = k.ansi;
        loc->oemCodePage = k.oem;
        // Each table row has a short name, so every row becomes an item; the check only drops a
        // row without one.
        if (!loc->shortName.empty())
            items_.push_back(std::move(loc));
    }
}

const TInstalledLocale* TInstalledLocales::FindById(int32_t localeId) const {
    // The search runs from the end, so with a repeated id the last entry would win. Unknown ids
    // give null.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->localeId == localeId)
            return it->get();
    return nullptr;
}

// Only supported pages are cached; an unsupported page is asked about again on each call.
bool TCodePages::IsSupported(int codePage) {
    if (valid_.count(codePage))
        return true;
    if (!IsCodePageSupported(codePage))
        return false;
    valid_.insert(codePage);
    return true;
}

TListLinkCodePageToLocale::TListLinkCodePageToLocale(const TInstalledLocales& locales) : locales_(locales) {
    // Each locale adds two links with its ANSI page: one for its own id and one for 1033. For
    // example, RUS adds (1049, 1251) and (1033, 1251).
    for (int i = 0; i < locales.Count(); ++i) {
        const TInstalledLocale& l = locales.Items(i);
        links_.push_back({l.localeId, l.ansiCodePage});
        links_.push_back({1033, l.ansiCodePage});
    }
    // This adds 1033 with 1251 once more, after all per-locale links.
    links_.push_back({1033, 1251});
}

std::vector<const TInstalledLocale*>
TListLinkCodePageToLocale::AvailableLocales(TCodePages& codePages) const {
    std::vector<const TInstalledLocale*> out;
    for (const auto& link : links_) {
        if (!codePages.IsSupported(link.codePage))
            continue;
        if (const TInstalledLocale* l = locales_.FindById(link.localeId))
            out.push_back(l);
    }
    return out;
}

// Each accessor returns a reference into the same static; the first call of any one of them builds
// all three.
TInstalledLocales& InstalledLocales() {
    return TheGlobals().locales;
}
TCodePages& CodePages() {
    return TheGlobals().codePages;
}
TListLinkCodePageToLocale& ListLinkCodePageToLocale() {
    return TheGlobals().links;
}

} // namespace korvane
