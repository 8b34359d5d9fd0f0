/*
 * Tests for TSettingsContainer. They cover loading settings from a document, lookup by name and
 * system id, the conversions of a single TSetting, and single update or delete messages that
 * notify the waiters registered for a name. They also cover settings whose names change
 * process-wide state: the messaging warning limit, the history time offset and the brand globals,
 * which reach downloads through an IBrandFileDownload seam. Each test builds its own container,
 * but that global state carries over between loads and tests, so the tests set or rely on it
 * explicitly.
 */
#include "market/SettingsContainer.h"
#include "core/GlobalVar.h"
#include "market/BrandFileDownload.h"
#include "market/CandleIntervals.h"
#include "server/MessagingService.h"
#include "support/ScopedSeam.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// The EXPECT records a failure with the offending text but still returns the document, so a
// malformed literal shows up later as an empty child node rather than stopping the test here.
pugi::xml_document Parse(const char* xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml)) << xml;
    return doc;
}

// Records each name passed to SettingUpdated in call order, so a test can count the notifications
// per listener and see which names arrived.
struct NameLog : ISettingsUpDateWaiter {
    std::vector<std::string> names;
    void SettingUpdated(const std::string& name) override { names.push_back(name); }
};

} // namespace

TEST(SettingsContainer, ScopeLookupOrder) {
    TSettingsContainer settings;
    auto doc = Parse(R"(<settings>
        <setting name="RATIO" type="1" system_id="A1" value="7"/>
        <setting name="RATIO" type="0" system_id="A1" value="5"/>
        <setting name="RATIO" type="1" system_id="A2" value="x"/>
        <setting name="RATIO" type="0" system_id="A3" value="bad"/>
        <setting name="RATIO" type="" system_id="" value="9"/>
        <setting name="CCY" type="1" system_id="" value="USD"/>
        <note name="RATIO" value="1"/>
    </settings>)");
    // Only the six setting elements are stored; the note element with the same name attribute is
    // not counted.
    settings.OpenFromXML(doc.child("settings"));
    EXPECT_EQ(settings.Count(), 6);
    // A1 has both a type "1" and a type "0" entry, and the type "0" value 5 is expected even
    // though the type "1" entry comes first in the document.
    EXPECT_EQ(settings.GetIntValue("RATIO", "A1", -1), 5);  // scope "0" wins
    // A found entry whose value is not a number gives the caller's default; the lookup does not go
    // on to the name-only entry with 9.
    EXPECT_EQ(settings.GetIntValue("RATIO", "A2", -1), -1); // scope "1" found, not a number
    EXPECT_EQ(settings.GetIntValue("RATIO", "A3", -1), -1); // scope "0" found, not a number
    EXPECT_EQ(settings.GetIntValue("RATIO", "B", -1), 9);   // any setting of the name: the last
    // CCY has type "1" and an empty system id, and a lookup with an empty system id finds it.
    EXPECT_EQ(settings.GetStrValue("CCY", "", "EUR"), "USD");
    EXPECT_EQ(settings.GetStrValue("RATIO", "B", "none"), "none"); // no global fallback
    // Two RATIO entries have type "1"; the later one, A2, is the one expected.
    EXPECT_EQ(settings.FindByNameAndType("RATIO", "1")->SystemId, "A2");

    // The value is absent, so the default 42 comes back.
    EXPECT_EQ(settings.GetIntValue("NEVER_SENT", "", 42), 42);
    EXPECT_EQ(settings.Count(), 7); // the lookup left an empty setting behind
    // The new entry is appended at index 6 with an empty value, so later lookups of this name find
    // it and still fall back to their defaults.
    EXPECT_EQ(settings.Items(6).Name, "NEVER_SENT");
    EXPECT_EQ(settings.Items(6).Value, "");
}

TEST(SettingsContainer, ValueConversions) {
    TSetting s;
    s.Value = "";
    EXPECT_EQ(s.AsInteger(), 0);
    EXPECT_EQ(s.AsIntDef(3), 3);
    EXPECT_DOUBLE_EQ(s.AsFloat(1.5), 1.5);
    // AsFloat accepts a comma as the decimal separator, while AsInteger of the same text gives 0
    // rather than a truncated -1.
    s.Value = "-1,5";
    EXPECT_DOUBLE_EQ(s.AsFloat(0), -1.5);
    EXPECT_EQ(s.AsInteger(), 0);
    s.Value = "12";
    // PreviousValue is converted on its own; "x" gives the default 4, although the current value
    // converts.
    s.PreviousValue = "x";
    EXPECT_EQ(s.AsInteger(), 12);
    EXPECT_EQ(s.PreviousAsIntDef(4), 4);
    s.PreviousValue = "8";
    EXPECT_EQ(s.PreviousAsIntDef(4), 8);
}

TEST(SettingsContainer, UpdateMessageMovesValueAndTellsListenersOfThatName) {
    TSettingsContainer settings;
    auto snap =
        Parse(R"(<settings><setting name="TRADING_DAY_STATUS" type="0" system_id="" value="1"/></settings>)");
    settings.OpenFromXML(snap.child("settings"));
    NameLog status, market, both;
    // The waiters are keyed by name: both registers under two names, and market listens for a name
    // not yet in the container.
    settings.Waiters().AddWaiter(&status, "TRADING_DAY_STATUS");
    settings.Waiters().AddWaiter(&market, "MARKET_STATUS");
    settings.Waiters().AddWaiter(&both, "TRADING_DAY_STATUS");
    settings.Waiters().AddWaiter(&both, "MARKET_STATUS");

    auto same = Parse(R"(<setting act="U" name="TRADING_DAY_STATUS" type="0" system_id="" value="1"/>)");
    // This update carries the value already held, yet status ends with two entries after both
    // updates, so an unchanged value still notifies.
    settings.ApplySettingMessage(same.child("setting"));
    auto changed = Parse(R"(<setting act="U" name="TRADING_DAY_STATUS" type="0" system_id="" value="2"/>)");
    settings.ApplySettingMessage(changed.child("setting"));
    // An update matching name, type and system id replaces the entry in place instead of adding
    // one.
    EXPECT_EQ(settings.Count(), 1);
    EXPECT_EQ(settings.GetIntValue("TRADING_DAY_STATUS", "", 0), 2);
    // After 1 then 2, the previous value holds the value before the last update.
    EXPECT_EQ(settings.GetPreviousIntValue("TRADING_DAY_STATUS", "", 0), 1);
    EXPECT_EQ(status.names.size(), 2u);
    EXPECT_TRUE(market.names.empty());

    // Deleting a name that is not held leaves market unnotified.
    auto deleted = Parse(R"(<setting act="D" name="MARKET_STATUS" type="0" system_id="" value="1"/>)");
    settings.ApplySettingMessage(deleted.child("setting"));
    EXPECT_TRUE(market.names.empty());
    // An update for an unknown name appends it, bringing Count to 2, and notifies that name's
    // listeners.
    auto added = Parse(R"(<setting act="U" name="MARKET_STATUS" type="0" system_id="" value="1"/>)");
    settings.ApplySettingMessage(added.child("setting"));
    EXPECT_EQ(settings.Count(), 2);
    EXPECT_EQ(market.names, std::vector<std::string>{"MARKET_STATUS"});
    // both is notified once per matching message, in arrival order: the two TRADING_DAY_STATUS
    // updates, then MARKET_STATUS.
    EXPECT_EQ(both.names,
              (std::vector<std::string>{"TRADING_DAY_STATUS", "TRADING_DAY_STATUS", "MARKET_STATUS"}));

    // RemoveWaiter drops the waiter from every name it was registered under, so the repeated
    // message reaches market (now 2) but not both (still 3).
    settings.Waiters().RemoveWaiter(&both);
    settings.ApplySettingMessage(added.child("setting"));
    EXPECT_EQ(both.names.size(), 3u);
    EXPECT_EQ(market.names.size(), 2u);
}

TEST(SettingsContainer, WarningLimitIsClampedAndZeroChangesNothing) {
    struct Case {
        const char* value;
        // Worked cases: 9 is lowered to 5, -3 is raised to 1, 3 is kept, and 0 or a non-number
        // leave the earlier 2 as it stood.
        int expected; // the messaging warning limit afterwards, 2 before
    };
    const Case cases[] = {{"9", 5}, {"-3", 1}, {"3", 3}, {"0", 2}, {"two", 2}};
    for (const Case& c : cases) {
        TSettingsContainer settings;
        // The limit is process-wide, so each case resets it to 2 first; a setting without type or
        // system_id attributes still takes effect.
        SetMessagingWarningLimit(2);
        const std::string xml =
            std::string(R"(<settings><setting name="WARNING_LIMIT" value=")") + c.value + R"("/></settings>)";
        auto doc = Parse(xml.c_str());
        settings.OpenFromXML(doc.child("settings"));
        EXPECT_EQ(MessagingWarningLimit(), c.expected) << c.value;
    }
}

TEST(SettingsContainer, TimeShiftSetsHistoryOffsetAndRejectsMoreThanADay) {
    struct Case {
        const char* value;
        double hours;
    };
    // The offset is kept in days, hours/24, so -3 gives -0.125. "x" gives 0, and the last case
    // leaves 23/24, which the checks below depend on.
    for (const Case& c : {Case{"-3", -3}, Case{"5", 5}, Case{"x", 0}, Case{"23", 23}}) {
        TSettingsContainer settings;
        const std::string xml =
            std::string(R"(<settings><setting name="TIMESHIFT" value=")") + c.value + R"("/></settings>)";
        auto doc = Parse(xml.c_str());
        settings.OpenFromXML(doc.child("settings"));
        EXPECT_DOUBLE_EQ(HistoryTimeOffset(), c.hours / 24) << c.value;
    }
    TSettingsContainer settings;
    auto doc = Parse(R"(<settings><setting name="A" value="1"/><setting name="TIMESHIFT" value="24"/>
                        <setting name="B" value="2"/></settings>)");
    // The exception leaves OpenFromXML, so the load stops at TIMESHIFT.
    EXPECT_THROW(settings.OpenFromXML(doc.child("settings")), std::out_of_range);
    // Since B is not read, the two counted are A and the TIMESHIFT entry itself.
    EXPECT_EQ(settings.Count(), 2);                   // the settings after it are not read
    EXPECT_DOUBLE_EQ(HistoryTimeOffset(), 23.0 / 24); // unchanged

    // Clear empties the entries but does not reset the process-wide offset.
    settings.Clear();
    EXPECT_EQ(settings.Count(), 0);
    EXPECT_DOUBLE_EQ(HistoryTimeOffset(), 23.0 / 24); // a clear keeps the offset
}

TEST(SettingsContainer, BrandSettingsUpdateOnlyWhatChanged) {
    // The globals are preset so that the splash URL and the title match the document, while the
    // icon URL differs.
    BrandSplashUrl = "https://brand.example/logo.bmp";
    BrandIconUrl = "";
    BrandTitle = "Velmora";
    std::vector<std::string> updates;
    TSettingsContainer settings;
    // The fake records the last path segment of the target file plus the URL, and checks that the
    // pointer it is given is one of the two URL globals.
    struct : IBrandFileDownload {
        std::vector<std::string>* updates = nullptr;
        void StartFileUpdate(const std::string& file, const std::string& url, std::string* remembered) override {
            updates->push_back(file.substr(file.rfind('/') + 1) + " " + url);
            EXPECT_TRUE(remembered == &BrandSplashUrl || remembered == &BrandIconUrl);
        }
    } download;
    download.updates = &updates;
    // The seam binds the fake for this test's scope only.
    test::ScopedSeam<IBrandFileDownload> bound(&download);
    auto doc = Parse(R"(<settings>
        <setting name="BRAND_SPLASH_SCREEN_URL" value="https://brand.example/logo.bmp"/>
        <setting name="BRAND_ICON_URL" value="https://brand.example/ko.ico"/>
        <setting name="BRAND_TITLE" value="Velmora"/>
    </settings>)");
    settings.OpenFromXML(doc.child("settings"));
    // Only the icon, whose URL differs from its global, starts a download; the equal splash URL
    // starts none.
    EXPECT_EQ(updates, std::vector<std::string>{"ko.ico https://brand.example/ko.ico"});
    EXPECT_EQ(BrandTitle, "Velmora");

    auto renamed = Parse(R"(<settings><setting name="BRAND_TITLE" value=""/>
                            <setting name="BRAND_ICON_URL" value=""/></settings>)");
    // A second load on the same container applies the empty title.
    settings.OpenFromXML(renamed.child("settings"));
    EXPECT_EQ(BrandTitle, ""); // an empty title is taken too
    // An empty icon URL starts no further download.
    EXPECT_EQ(updates.size(), 1u);
}
