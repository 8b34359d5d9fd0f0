#include "core/Dictionary.h"
#include "core/DetailedLog.h"
#include "core/Dictionarys.h"
#include "core/FontSubstituting.h"
#include "core/MessageBox.h"
#include "platform/ProgramHome.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvane;
using korvane::test::WriteFile;

namespace {

std::string Packet(const std::string& rows, const std::string& version = "2.0") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAPACKET Version=\"" + version + "\"><ROWDATA>" +
           rows + "</ROWDATA></DATAPACKET>";
}

std::string Row(int id, const std::string& name, const std::string& text) {
    return "<ROW id=\"" + std::to_string(id) + "\" Name=\"" + name + "\" Text=\"" + text + "\"/>";
}

// A program folder with the given [LOCALEFILES] list, locales file and dictionary folders.
class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = ProgramHome();
        std::filesystem::remove_all(home_ + "dictionary");
        CreateDictionaries({});
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes_.push_back(text); });
    }
    void TearDown() override { SetMessageBoxHandler(nullptr); }

    void ListFiles(const std::vector<std::string>& files) {
        std::string ini = "[COMMON]\r\nDictionarysFile=locales.xml\r\n[LOCALEFILES]\r\n";
        for (size_t i = 0; i < files.size(); ++i)
            ini += "file" + std::to_string(i + 1) + "=" + files[i] + "\r\n";
        WriteFile(home_ + "Korvane.ini", ini);
    }
    void Locales(const std::string& children) {
        WriteFile(home_ + "locales.xml", "<locales>" + children + "</locales>");
    }
    void DictFile(const std::string& lang, const std::string& name, const std::string& content) {
        WriteFile(home_ + "dictionary/" + lang + "/" + name, content);
    }

    std::string home_;
    std::vector<std::string> boxes_;
};

const TDictionaryItem* Find(const TDictionarys& langs, const std::string& shortName) {
    for (int i = 0; i < langs.Count(); ++i)
        if (langs.Items(i).shortName == shortName)
            return &langs.Items(i);
    return nullptr;
}

} // namespace

TEST_F(DictionaryTest, DisplayModesRenderExistingTermsOnly) {
    TDictionary& d = Dictionary();
    d.AddTerm(12, "BuyCaption", "Buy");
    const char* expected[] = {"Buy", "BuyCaption", "12", "12:Buy"};
    for (int mode = 0; mode < 4; ++mode) {
        d.SetDisplayMode(mode);
        EXPECT_EQ(d.GetText("BuyCaption", "Default"), expected[mode]);
        EXPECT_EQ(d.TextById(12, "Default"), expected[mode]);
        EXPECT_EQ(d.GetText("Missing", "Default"), "Default");
        EXPECT_EQ(d.TextById(-1, "Default"), "Default");
    }
    d.SetDisplayMode(0);
    EXPECT_EQ(d.GetText("buycaption", "Default"), "Default");
    EXPECT_EQ(d.GetTextIgnoreCase("buycaption", "Default"), "Buy");
    EXPECT_EQ(TranslateById(12, ""), "Buy");
}

TEST_F(DictionaryTest, CommandLineSwitchesSetTheDisplayModeLastOneWins) {
    CreateDictionaries({"korvane", "/D3", "/d2", "/D1"});
    EXPECT_EQ(Dictionary().DisplayMode(), 1);
    CreateDictionaries({"korvane", "/D3", "/D4"});
    EXPECT_EQ(Dictionary().DisplayMode(), 3);
    CreateDictionaries({"korvane"});
    EXPECT_EQ(Dictionary().DisplayMode(), 0);
}

TEST_F(DictionaryTest, AddTermReplacesByIdAndIgnoresBlankTexts) {
    TDictionary& d = Dictionary();
    d.AddTerm(5, "A", "first");
    d.AddTerm(5, "A", " \t\r\n");
    d.AddTerm(6, "B", "");
    EXPECT_EQ(d.GetText("A", "-"), "first");
    EXPECT_EQ(d.GetText("B", "-"), "-");
    d.AddTerm(5, "A2", " second ");
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(d.GetText("A", "-"), "-");
    EXPECT_EQ(d.GetText("A2", "-"), " second ");
}

// Several terms may share a name (each id is one term): the first one in the list wins, and a
// term that changes its name through its id hands the name on to the next term that has it.
TEST_F(DictionaryTest, FirstTermOfANameWinsThroughRenames) {
    TDictionary& d = Dictionary();
    d.AddTerm(1, "Close", "one");
    d.AddTerm(2, "close", "two");
    d.AddTerm(3, "Close", "three");
    EXPECT_EQ(d.GetText("Close", "-"), "one");
    EXPECT_EQ(d.GetText("close", "-"), "two");
    EXPECT_EQ(d.GetTextIgnoreCase("CLOSE", "-"), "one");

    d.AddTerm(1, "Open", "uno"); // term 1 leaves the name: term 3 is now the first "Close"
    EXPECT_EQ(d.GetText("Close", "-"), "three");
    EXPECT_EQ(d.GetTextIgnoreCase("CLOSE", "-"), "two");
    EXPECT_EQ(d.GetText("Open", "-"), "uno");

    d.AddTerm(3, "open", "tres"); // a later term takes a name an earlier term has
    d.AddTerm(2, "CLOSE", "dos"); // a change of case only
    EXPECT_EQ(d.GetTextIgnoreCase("OPEN", "-"), "uno");
    EXPECT_EQ(d.GetText("open", "-"), "tres");
    EXPECT_EQ(d.GetText("Close", "-"), "-");
    EXPECT_EQ(d.GetText("close", "-"), "-");
    EXPECT_EQ(d.GetText("CLOSE", "-"), "dos");
    EXPECT_EQ(d.GetTextIgnoreCase("close", "-"), "dos");

    d.Clear();
    EXPECT_EQ(d.GetText("Open", "-"), "-");
    EXPECT_EQ(d.GetTextIgnoreCase("close", "-"), "-");
    EXPECT_EQ(d.TextById(1, "-"), "-");
}

TEST_F(DictionaryTest, LoadLanguageReadsListedFilesLaterFileWins) {
    ListFiles({"b.xml", "a.XML", "broken.xml", "other.xml"});
    DictFile(
        "ENU", "a.XML",
        Packet(Row(5, "Five", "from a") + Row(7, "Seven", "seven a") + "<ROW Name=\"NoId1\" Text=\"x\"/>"));
    DictFile("ENU", "b.xml",
             Packet(Row(5, "Five", "from b") + Row(7, "Seven", "   ") + "<ROW Name=\"NoId2\" Text=\"y\"/>"));
    DictFile("ENU", "broken.xml",
             Packet(Row(20, "Before", "kept") + "<ROW id=\"x1\" Name=\"Bad\" Text=\"t\"/>" +
                    Row(21, "After", "lost")));
    DictFile("ENU", "other.xml", Packet(Row(30, "Old", "old version"), "1.0"));
    DictFile("ENU", "unlisted.xml", Packet(Row(40, "Unlisted", "never")));

    Dictionary().AddTerm(99, "Stale", "stale");
    const int loads = Dictionary().LoadCount();
    Dictionary().LoadLanguage(home_ + "dictionary/ENU");
    TDictionary& d = Dictionary();
    EXPECT_EQ(d.GetText("Five", ""), "from b"); // b.xml comes after a.XML
    EXPECT_EQ(d.GetText("Seven", ""), "seven a");
    EXPECT_EQ(d.TextById(-1, ""), "y"); // rows without id share the id -1
    EXPECT_EQ(d.GetText("Before", ""), "kept");
    EXPECT_EQ(d.GetText("After", "none"), "none");
    EXPECT_EQ(d.GetText("Old", "none"), "none");
    EXPECT_EQ(d.GetText("Unlisted", "none"), "none");
    EXPECT_EQ(d.GetText("Stale", "none"), "none");
    EXPECT_EQ(d.LoadCount(), loads + 1);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(DictionaryTest, FilesInOtherCodePagesAreConverted) {
    ListFiles({"ru.xml"});
    // "Купить" in windows-1251.
    const std::string buy = "\xCA\xF3\xEF\xE8\xF2\xFC";
    DictFile("RUS", "ru.xml",
             "<?xml version=\"1.0\" encoding=\"windows-1251\"?><DATAPACKET Version=\"2.0\"><ROWDATA>" +
                 Row(1, "Buy", buy) + "</ROWDATA></DATAPACKET>");
    Dictionary().LoadLanguage(home_ + "dictionary/RUS");
    EXPECT_EQ(Dictionary().GetText("Buy", ""), "\xD0\x9A\xD1\x83\xD0\xBF\xD0\xB8\xD1\x82\xD1\x8C");
}

TEST_F(DictionaryTest, UnreadableFileIsReportedAndKeepsTerms) {
    ListFiles({"bad.xml"});
    DictFile("ENU", "bad.xml", "<DATAPACKET Version=\"2.0\"><ROWDATA>");
    Dictionary().AddTerm(1, "Kept", "kept");
    Dictionary().LoadFile(home_ + "dictionary/ENU/bad.xml");
    EXPECT_EQ(Dictionary().GetText("Kept", ""), "kept");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "Critical error in Dictionary.Load " + home_ + "dictionary/ENU/bad.xml");
}

TEST_F(DictionaryTest, OddEncodingsGiveEachLoadersOwnError) {
    const std::string odd[] = {"<?xml version=\"1.0\" encoding=\"UTF-32\"?><a/>",
                               "<?xml version=\"1.0\" encoding=\"IBM037\"?><locales/>",
                               std::string("\xFF\xFE\x00\x00<\x00", 6)};
    Dictionary().AddTerm(1, "Kept", "kept");
    for (const std::string& bytes : odd) {
        SCOPED_TRACE(bytes);
        boxes_.clear();
        DictFile("ENU", "odd.xml", bytes);
        WriteFile(home_ + "odd.xml", bytes);
        WriteFile(home_ + "fontsubst.xml", bytes);
        Dictionary().LoadFile(home_ + "dictionary/ENU/odd.xml");
        EXPECT_FALSE(Dictionarys().LoadLocales("odd.xml"));
        LoadFontSubstitutions("ENU");
        EXPECT_EQ(boxes_, (std::vector<std::string>{"Critical error in Dictionary.Load " + home_ +
                                                        "dictionary/ENU/odd.xml",
                                                    "Critical error in Load odd.xml",
                                                    "Critical error in Load " + home_ + "fontsubst.xml"}));
        EXPECT_EQ(Dictionary().GetText("Kept", ""), "kept");
    }
    std::filesystem::remove(home_ + "fontsubst.xml");
}

TEST_F(DictionaryTest, LocalesNeedAFolderAndAnInstalledLocale) {
    ListFiles({"t.xml"});
    DictFile("ENU", "t.xml", Packet(Row(1, "Hello", "Hello")));
    DictFile("DEU", "t.xml", Packet(Row(1, "Hello", "Hallo")));
    DictFile("XYZ", "t.xml", Packet(Row(1, "Hello", "?")));
    Locales("<locale shortname=\"ENU\" country=\"US\" language=\"en\"/>"
            "<locale shortname=\"deu\" language=\"de\"/>"
            "<locale shortname=\"RUS\" country=\"RU\"/>" // no folder
            "<locale shortname=\"XYZ\"/>"                // no such locale
            "<other shortname=\"ENU\"/>");
    TDictionarys& langs = Dictionarys();
    ASSERT_TRUE(langs.LoadLocales("locales.xml"));
    ASSERT_EQ(langs.Count(), 1); // "deu" names a folder that does not exist on a case-sensitive disk
    const TDictionaryItem& enu = langs.Items(0);
    EXPECT_EQ(enu.shortName, "ENU");
    EXPECT_EQ(enu.localeId, 1033);
    EXPECT_EQ(enu.codePage, 1252);
    EXPECT_EQ(enu.country, "US");
    EXPECT_EQ(enu.language, "en");
    EXPECT_EQ(enu.languageName, "English (United States)");
    EXPECT_FALSE(langs.Contains("RUS"));

    DictFile("deu", "t.xml", Packet(Row(1, "Hello", "Hallo")));
    ASSERT_TRUE(langs.LoadLocales("locales.xml"));
    ASSERT_EQ(langs.Count(), 2);
    EXPECT_EQ(langs.Items(1).shortName, "DEU");
    EXPECT_EQ(langs.Items(1).country, ""); // no "country" attribute
    EXPECT_EQ(langs.Items(1).language, "de");
}

TEST_F(DictionaryTest, BadLocalesFilesGiveFalse) {
    EXPECT_FALSE(Dictionarys().LoadLocales(""));
    EXPECT_FALSE(Dictionarys().LoadLocales("missing.xml"));
    EXPECT_EQ(boxes_, std::vector<std::string>{"Critical error in Load missing.xml"});
    WriteFile(home_ + "wrongroot.xml", "<languages><locale shortname=\"ENU\"/></languages>");
    EXPECT_FALSE(Dictionarys().LoadLocales("wrongroot.xml"));
}

TEST_F(DictionaryTest, SelectingALanguageLoadsItAndFiresTheEventOnce) {
    ListFiles({"t.xml"});
    DictFile("ENU", "t.xml", Packet(Row(1, "Hello", "Hello") + Row(95003, "LogLevelERROR", "ERR")));
    DictFile("DEU", "t.xml", Packet(Row(1, "Hello", "Hallo") + Row(95003, "LogLevelERROR", "FEHLER")));
    Locales("<locale shortname=\"ENU\"/><locale shortname=\"DEU\" country=\"DE\"/>");
    WriteFile(home_ + "fontsubst.xml", "<FontDescription><FontSubstitutings Lang=\"DEU\">"
                                       "<FontSubst FontName=\"KOArial\" FontSubst=\"DejaVu Sans\"/>"
                                       "</FontSubstitutings></FontDescription>");
    TDictionarys& langs = Dictionarys();
    ASSERT_TRUE(langs.LoadLocales("locales.xml"));
    int events = 0;
    langs.SetOnLanguageChanged([&](TDictionarys& sender) {
        ++events;
        EXPECT_EQ(&sender, &langs);
        LoadLogLevelNames();
    });
    EXPECT_EQ(langs.Current(), nullptr);
    EXPECT_EQ(Dictionary().GetText("Hello", "default"), "default");

    const TDictionaryItem* deu = Find(langs, "DEU");
    langs.SelectLanguage(deu);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(langs.Current(), deu);
    EXPECT_EQ(Dictionary().GetText("Hello", ""), "Hallo");
    EXPECT_EQ(Dictionary().Country(), "DE");
    EXPECT_EQ(Dictionary().CodePage(), 1252);
    EXPECT_EQ(LanguageDataDir(), "Settings/DEU/");
    EXPECT_EQ(FontSubstitutingHolder().GetFontName("KOArial"), "DejaVu Sans");
    EXPECT_EQ(LogLevelName(LogLevel::Error), "FEHLER");
    EXPECT_EQ(LogLevelName(LogLevel::Always), "");
    EXPECT_EQ(langs.ThreadLocale(), 1031);

    const int loads = Dictionary().LoadCount();
    langs.SelectLanguage(deu); // already current: no reload, no event
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Dictionary().LoadCount(), loads);

    TDictionaryItem stranger = *deu;
    stranger.shortName = "ENU";
    langs.SelectLanguage(&stranger); // not in the list
    EXPECT_EQ(langs.Current(), deu);

    const TDictionaryItem* enu = Find(langs, "ENU");
    langs.SelectLanguage(enu);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(Dictionary().GetText("Hello", ""), "Hello");
    EXPECT_EQ(FontSubstitutingHolder().GetFontName("KOArial"), "System");
    EXPECT_EQ(LogLevelName(LogLevel::Error), "ERR");
}

TEST_F(DictionaryTest, ShippedDefaultsOfferEnglish) {
    // The program folder is seeded from the shipped defaults; put them back for this test.
    std::filesystem::remove(home_ + "Korvane.ini");
    std::filesystem::remove(home_ + "locales.xml");
    std::filesystem::copy(ShippedDefaultsFolder(), home_,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::skip_existing);
    ASSERT_TRUE(Dictionarys().LoadLocales("locales.xml"));
    Dictionarys().SelectLanguage(&Dictionarys().Items(0));
    EXPECT_EQ(Dictionary().GetText("LogLevelALL", ""), "ALL");
    EXPECT_EQ(FontSubstitutingHolder().GetFontName("KOArial"), "Liberation Sans");
}
