#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korvane {

// The locales the program can offer as languages and the code pages it can read. Built once
// on first use from the platform's list (Windows locale ids, three-letter abbreviations and
// ANSI code pages, with names from Qt's locale data); read-only afterwards, any thread.

struct TInstalledLocale {
    int32_t localeId = 0;
    std::string languageName; // e.g. "English (United States)"
    std::string shortName;    // e.g. "ENU"; also the name of the language's folders
    int oemCodePage = 0;
    int ansiCodePage = 0;
};

class TInstalledLocales {
public:
    TInstalledLocales();
    // The last entry with that id, or nullptr.
    const TInstalledLocale* FindById(int32_t localeId) const;
    int Count() const { return static_cast<int>(items_.size()); }
    const TInstalledLocale& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }

private:
    std::vector<std::unique_ptr<TInstalledLocale>> items_;
};

// Code pages found valid so far; a code page is added the first time it checks out.
class TCodePages {
public:
    bool IsSupported(int codePage);

private:
    std::set<int> valid_;
};

struct TLinkCodePageToLocale {
    int32_t localeId;
    int codePage;
};

// For each installed locale: (its id, its ANSI code page) and (1033, its ANSI code page);
// then (1033, 1251).
class TListLinkCodePageToLocale {
public:
    explicit TListLinkCodePageToLocale(const TInstalledLocales& locales);
    // The installed locale of every link whose code page is supported, in link order
    // (the same locale may come more than once).
    std::vector<const TInstalledLocale*> AvailableLocales(TCodePages& codePages) const;
    const std::vector<TLinkCodePageToLocale>& Links() const { return links_; }

private:
    const TInstalledLocales& locales_;
    std::vector<TLinkCodePageToLocale> links_;
};

// The program-wide instances, created together on first use. Main thread.
TInstalledLocales& InstalledLocales();
TCodePages& CodePages();
TListLinkCodePageToLocale& ListLinkCodePageToLocale();

} // namespace korvane
