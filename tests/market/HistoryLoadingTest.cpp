/*
 * Tests how one holder merges a parsed history document into its candles or ticks. A maximum count
 * drops the oldest candles. Candles are read from the last element backward, so a bad candle stops
 * the merge but keeps the newer ones already merged. Reading both sides in one pass must give
 * exactly what reading each side alone gives. Further tests cover the cache text a holder writes,
 * loads fed from the cache file through the main-thread queue, and the fast time reader compared
 * with the general one. Every test runs on the HistoryTest fixture: standard pairs, zero history
 * time offset and detailed logging on.
 */
#include "HistoryFixture.h"

#include "core/ChartUpdateFlags.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/ServerClock.h"
#include "market/HistoryCache.h"
#include "market/HistoryDocument.h"
#include "platform/FileStamp.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace korvane;
using namespace korvane::test;

namespace {

// A history document of one-hour candles starting at `first` (bid prices 1.1, 1.2, ...).
std::string HourCandles(int count, TDateTime first, const std::string& root = "<Candles>") {
    // The caller may pass another opening element, but the closing tag is always </Candles>.
    std::string xml = root;
    for (int i = 0; i < count; ++i) {
        // The price text is "1." followed by i + 1: i = 0 gives "1.1", i = 100 gives "1.101". The
        // long-history test searches for that text to break the 101st candle.
        const std::string p = "1." + std::to_string(i + 1);
        // Each candle spans one hour, a day fraction of 1/24. Its vol is i + 2, so the first
        // candle carries 2 and candle i = 101 carries 103.
        xml += OpenCandle(1, 60, first + i / 24.0, first + (i + 1) / 24.0, p, p, p, p,
                          "vol=\"" + std::to_string(i + 2) + "\"");
    }
    return xml + "</Candles>";
}

// Polls `done`, draining the main-thread queue between polls so queued load steps can run. After
// ten seconds it returns false, so a stuck load fails an assertion instead of hanging the test.
bool PumpQueueUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// End times as hh:nn, so a whole candle list compares as one vector.
std::vector<std::string> Ends(const TDataHolder& h) {
    std::vector<std::string> out;
    for (const auto& c : h.Candles())
        out.push_back(FormatDateTime("hh:nn", c.EndTime));
    return out;
}

} // namespace

// The open candle 12:00–13:00 is stored first. The five history candles end 09:00 through 13:00,
// and the one ending 13:00 takes the open candle's place. A maximum of 4 then leaves the four
// newest.
TEST_F(HistoryTest, HistoryDocumentsMergeNewestFirstUpToTheMaximum) {
    OpenCandles(OpenCandle(1, 60, At(12, 0), At(13, 0), "1.9", "1.9", "1.9", "1.9"));
    TDataHolder& buy = *storage.FindHolder(1, 60, TQuoteSide::Ask);
    pugi::xml_document doc;
    ASSERT_TRUE(
        doc.load_string(HourCandles(5, At(8, 0)).c_str())); // 08:00 .. 13:00, the last replaces the open one
    buy.AfterOpenXML(doc.document_element(), 4);
    EXPECT_EQ(Ends(buy), (std::vector<std::string>{"10:00", "11:00", "12:00", "13:00"}));
    // The fifth candle has price 1.5, and this holder is the ask side. The simple form gives bid
    // prices, so 1.5 plus the standard pair's spread 1.2002 − 1.2000 gives 1.5002.
    EXPECT_NEAR(buy.Candles()[3].Close, 1.5002, 1e-9); // simple form: bid + spread 0.0002
    // The tick count is the vol attribute: i = 4 gives 4 + 2 = 6.
    EXPECT_EQ(buy.Candles()[3].TickCount, 6);
    // The source element keeps the bid text as read, not the derived ask price.
    EXPECT_EQ(std::string(buy.SourceOf(3).attribute("last").value()), "1.5");
    EXPECT_EQ(buy.SourceOf(0).attribute("endtime").value(), TimeText(At(10, 0)));

    // Side form: the ask prices as they are.
    ASSERT_TRUE(
        doc.load_string(("<Candles><Candle openask=\"2.1\" closeask=\"2.2\" highask=\"2.3\" lowask=\"2.0\" "
                         "openbid=\"1\" closebid=\"1\" highbid=\"1\" lowbid=\"1\" starttime=\"" +
                         TimeText(At(6, 0)) + "\" endtime=\"" + TimeText(At(7, 0)) + "\"/></Candles>")
                            .c_str()));
    // This side-form candle ends 07:00, before every stored candle, and the maximum of 100 leaves
    // room, so it goes to the front. Its ask attributes are taken without adding a spread. With no
    // vol attribute the tick count is 1.
    buy.AfterOpenXML(doc.document_element(), 100);
    EXPECT_EQ(Ends(buy).front(), "07:00");
    EXPECT_DOUBLE_EQ(buy.Candles()[0].High, 2.3);
    EXPECT_EQ(buy.Candles()[0].TickCount, 1);
}

// With OpenCandles("") there is no open candle. The merge reads from the last of four candles
// backward: candles 4 and 3 merge, candle 2 throws, and candle 1 is never reached.
TEST_F(HistoryTest, BadCandleStopsTheMergeAndKeepsWhatWasMerged) {
    OpenCandles("");
    TDataHolder& sell = *storage.FindHolder(1, 60, TQuoteSide::Bid);
    std::string xml = HourCandles(4, At(8, 0));
    // Ten characters is the length of open="1.2". The closing quote keeps the match to the second
    // candle only.
    xml.replace(xml.find("open=\"1.2\""), 10, "open=\"1?2\""); // the second candle
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    sell.AfterOpenXML(doc.document_element(), 100);
    EXPECT_EQ(Ends(sell), (std::vector<std::string>{"11:00", "12:00"})); // read from the last
    // The std::invalid_argument from the bad price is caught inside AfterOpenXML and written to
    // the detailed log, not passed to the caller.
    EXPECT_NE(DetailedLogText("ClientInternalError")
                  .find("Error in TDataHolder.AfterOpenXML std::invalid_argument"),
              std::string::npos);
}

// Thousands of candles, read in blocks: each stored candle keeps its own element, in time order.
TEST_F(HistoryTest, LongHistoryKeepsEveryCandleWithItsOwnElement) {
    // With no open candle, every stored candle comes from the document.
    OpenCandles("");
    TDataHolder& sell = *storage.FindHolder(1, 60, TQuoteSide::Bid);
    std::string xml = HourCandles(9000, At(0, 0));
    // Twelve characters is the length of open="1.101", the price of index 100. Candles 102 through
    // 9000 lie after it in the document, so reading backward keeps 9000 − 101 = 8899 of them.
    xml.replace(xml.find("open=\"1.101\""), 12, "open=\"1?101\""); // the 101st candle
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    // A maximum of 100000 is above 9000, so nothing is trimmed for count.
    sell.AfterOpenXML(doc.document_element(), 100000);
    ASSERT_EQ(sell.Count(), 9000 - 101);
    for (int i = 0; i < sell.Count(); ++i) {
        const TCandleInStorage& c = sell.Candles()[i];
        // Matching the endtime and vol of each source element against its stored candle shows that
        // no element shifts against its candle across read blocks.
        ASSERT_EQ(sell.SourceOf(i).attribute("endtime").value(), TimeText(c.EndTime)) << i;
        ASSERT_EQ(sell.SourceOf(i).attribute("vol").as_int(), c.TickCount) << i;
        if (i > 0) {
            ASSERT_LT(sell.Candles()[i - 1].EndTime, c.EndTime) << i;
        }
    }
    // The oldest kept candle is index 101, whose vol is 101 + 2 = 103.
    EXPECT_EQ(sell.Candles()[0].TickCount, 103); // the 102nd candle
}

// Both sides read in one pass end as each side merged alone: in order, over the maximum, with a
// bad candle, out of order and with a repeated time.
TEST_F(HistoryTest, BothSidesInOnePassEndAsEachSideMergedAlone) {
    // Builds a candle ending at `hour` with all four prices `p` and vol 3. The same end hour may
    // be passed twice to repeat a time.
    const auto candle = [](int hour, const std::string& p) {
        return OpenCandle(1, 60, At(hour - 1, 0), At(hour, 0), p, p, p, p, "vol=\"3\"");
    };
    std::string bad = HourCandles(6, At(8, 0));
    // Breaks the third of six candles.
    bad.replace(bad.find("open=\"1.3\""), 10, "open=\"1?3\"");
    // A side-form candle followed by a simple-form one, so one document mixes both forms.
    const std::string sideForm = "<Candles><Candle openask=\"2.1\" closeask=\"2.2\" highask=\"2.3\" "
                                 "lowask=\"2.0\" openbid=\"1\" closebid=\"1.1\" highbid=\"1.2\" "
                                 "lowbid=\"0.9\" starttime=\"" +
                                 TimeText(At(6, 0)) + "\" endtime=\"" + TimeText(At(7, 0)) + "\"/>" +
                                 candle(8, "1.5") + "</Candles>";
    // The cases are: in order; over the maximum; a bad candle with room and with a maximum of 2;
    // mixed forms; end times 10, 9, 11; and end times 10, 10, 11.
    const struct {
        std::string xml;
        int maximum;
    } cases[] = {
        {HourCandles(6, At(8, 0)), 100},
        {HourCandles(6, At(8, 0)), 4},
        {bad, 100},
        {bad, 2},
        {sideForm, 100},
        {"<Candles>" + candle(10, "1.1") + candle(9, "1.2") + candle(11, "1.3") + "</Candles>", 100},
        {"<Candles>" + candle(10, "1.1") + candle(10, "1.2") + candle(11, "1.3") + "</Candles>", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml.substr(0, 120) + " / " + std::to_string(c.maximum));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml.c_str()));
        // Fresh storages for each case, so no holder keeps candles from an earlier case.
        TTicCandleStorage both, alone;
        // One call on the bid holder fills the bid and ask holders from a single pass over the
        // elements.
        both.GetHolder(1, 60, TQuoteSide::Bid)->AfterOpenXMLBothSides(doc.document_element(), c.maximum);
        // Creates the holders. The ask holder is then found through FindHolder below.
        alone.GetHolder(1, 60, TQuoteSide::Bid);
        for (const TQuoteSide side : {TQuoteSide::Bid, TQuoteSide::Ask})
            alone.FindHolder(1, 60, side)->AfterOpenXML(doc.document_element(), c.maximum);
        for (const TQuoteSide side : {TQuoteSide::Bid, TQuoteSide::Ask}) {
            const TDataHolder& a = *both.FindHolder(1, 60, side);
            const TDataHolder& b = *alone.FindHolder(1, 60, side);
            ASSERT_EQ(a.Count(), b.Count()) << QuoteSideLetter(side);
            for (int i = 0; i < a.Count(); ++i) {
                const TCandleInStorage& x = a.Candles()[i];
                const TCandleInStorage& y = b.Candles()[i];
                EXPECT_EQ(x.EndTime, y.EndTime) << QuoteSideLetter(side) << i;
                EXPECT_EQ(x.StartTime, y.StartTime) << QuoteSideLetter(side) << i;
                EXPECT_EQ(x.LastTickTime, y.LastTickTime) << QuoteSideLetter(side) << i;
                EXPECT_EQ(x.Open, y.Open) << QuoteSideLetter(side) << i;
                EXPECT_EQ(x.Close, y.Close) << QuoteSideLetter(side) << i;
                EXPECT_EQ(x.Low, y.Low) << QuoteSideLetter(side) << i;
                EXPECT_EQ(x.High, y.High) << QuoteSideLetter(side) << i;
                EXPECT_EQ(x.TickCount, y.TickCount) << QuoteSideLetter(side) << i;
                // Both storages read the same document, so equal source elements mean the same
                // node was kept for the same candle.
                EXPECT_EQ(a.SourceOf(i), b.SourceOf(i)) << QuoteSideLetter(side) << i;
            }
        }
    }
}

TEST_F(HistoryTest, TickDocumentsMergeInTimeOrderForTheirInstrumentOnly) {
    // Interval code 0 gives the tick holder of instrument 1.
    TDataHolder& ticks = *storage.GetHolder(1, 0, TQuoteSide::Bid);
    auto tick = [](const char* rate, TDateTime t) {
        return std::string("<Tick rate=\"") + rate + "\" timestamp=\"" + TimeText(t) + "\"/>";
    };
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<TicksList symbol=\"1\">" + tick("1.3", At(10, 2)) +
                                 tick("1.1", At(10, 0)) + tick("1.2", At(10, 0)) + "<Other/></TicksList>")
                                    .c_str()));
    // The ticks come out sorted by time. The two 10:00 ticks keep their document order (1.1 before
    // 1.2), and the <Other/> element adds nothing.
    ticks.AfterOpenXML(doc.document_element(), 1);
    // The maximum of 1 passed above does not trim ticks.
    ASSERT_EQ(ticks.Count(), 3); // no maximum for ticks
    EXPECT_DOUBLE_EQ(ticks.Ticks()[0].Rate, 1.1);
    EXPECT_DOUBLE_EQ(ticks.Ticks()[1].Rate, 1.2);
    EXPECT_DOUBLE_EQ(ticks.Ticks()[2].Rate, 1.3);
    ASSERT_TRUE(
        doc.load_string(("<TicksList symbol=\"2\">" + tick("9", At(10, 1)) + "</TicksList>").c_str()));
    // This document's symbol is 2, so the holder for instrument 1 ignores its tick.
    ticks.AfterOpenXML(doc.document_element(), 100);
    EXPECT_EQ(ticks.Count(), 3);
}

TEST_F(HistoryTest, CacheTextKeepsTheSourcesButNotTheFormingCandle) {
    OpenCandles("");
    TDataHolder& sell = *storage.FindHolder(1, 60, TQuoteSide::Bid);
    pugi::xml_document doc;
    // Three candles end 09:00, 10:00 and 11:00. The last is the newest, so it counts as the candle
    // still forming.
    ASSERT_TRUE(doc.load_string(HourCandles(3, At(8, 0)).c_str()));
    sell.AfterOpenXML(doc.document_element(), 100);
    const std::string text = HolderCacheText(sell);
    EXPECT_EQ(text.substr(0, text.find('\n')), "<Candles interval=\"60\" symbol=\"1\">");
    // One header line, two candle lines and one closing line give four newlines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4); // two candles, the third still forms
    EXPECT_NE(text.find("endtime=\"" + TimeText(At(10, 0)) + "\""), std::string::npos);
    EXPECT_EQ(text.find("endtime=\"" + TimeText(At(11, 0)) + "\""), std::string::npos);
    // Eleven characters are </Candles> and its newline.
    EXPECT_EQ(text.substr(text.size() - 11), "</Candles>\n");
    EXPECT_EQ(HolderCacheText(*storage.GetHolder(1, 0, TQuoteSide::Ask)),
              "<TicksList symbol=\"1\">\n</TicksList >\n");
    EXPECT_EQ(sell.GetCacheFileName(), HistoryCacheFolder() + "1_60.xml");
}

// Each case removes any earlier file, then writes its own or none. Every case ends with nothing
// queued and the load slot free, so a failed read is not queued again.
TEST_F(HistoryTest, OffLineLoadsComeFromTheCacheFileOrFailForGood) {
    struct Case {
        const char* name;
        std::string file; // empty: no file
        uint64_t state;
        int queued;
    };
    const std::string cacheFile = HistoryCacheFileName(1, 60);
    const Case cases[] = {
        {"missing", "", chartflag::HistoryFileNotFound, 0},
        {"unreadable", "<Candles><Candle", chartflag::HistoryFileReadError, 0},
        {"cached", HourCandles(3, At(8, 0)), chartflag::DataReady, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(cacheFile);
        if (!c.file.empty()) {
            ASSERT_TRUE(WriteFileAtomic(cacheFile, c.file));
        }
        Receiver view;
        // Attaching a view queues its holder. The argument order is interval, then instrument.
        storage.AttachCandleView(60, 1, &view);
        TDataHolder& h = *storage.FindHolder(1, 60, TQuoteSide::Bid);
        storage.LoadNextQueued();
        // The load finishes through main-thread work, so the queue is pumped until the state
        // leaves Processing.
        ASSERT_TRUE(PumpQueueUntil([&] { return h.GetState() != chartflag::Processing; })) << c.name;
        EXPECT_EQ(h.GetState(), c.state) << c.name;
        EXPECT_EQ(storage.Queue().Count(), c.queued) << c.name;
        EXPECT_EQ(storage.LoadSlot().GetValue(), 0) << c.name;
        if (c.state == chartflag::DataReady) {
            // Every cached candle is delivered, the forming one ending 11:00 included, followed by
            // the end marker.
            EXPECT_EQ(view.events, (std::vector<std::string>{"09:00:00", "10:00:00", "11:00:00", "end"}));
            EXPECT_TRUE(h.Ready());
            // The twin is the ask holder, filled from the same file.
            EXPECT_TRUE(h.Twin()->Ready());
            EXPECT_EQ(h.Twin()->Count(), 3);
            // 10:30 falls in the third candle (10:00–11:00), whose cached price is 1.3, so the
            // tick raises its high to 1.7.
            h.ProcessNewTick(1, TQuoteSide::Bid, At(10, 30), 1.7); // live quotes now count
            EXPECT_DOUBLE_EQ(h.Candles()[2].High, 1.7);
        }
        // Clearing between cases sends the next case's holder back through the queue.
        storage.Clear();
    }
    std::filesystem::remove(cacheFile);
}

// History times are read in one pass at fixed places; a text that ends early, or holds other
// characters there, goes to the general reader and reads as it does (or fails as it does).
TEST(HistoryDocumentReading, TimesAtFixedPlacesReadAsTheGeneralReaderDoes) {
    // The reference: the general server-time parser plus the history offset. A throw counts as a
    // failed read.
    const auto general = [](const std::string& text) -> std::optional<TDateTime> {
        try {
            return ParseServerDateTime(text) + HistoryTimeOffset();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const auto quick = [](const std::string& text) -> std::optional<TDateTime> {
        try {
            return HistoryTime(text.c_str());
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const std::string whole = "2026-03-04 10:20:30";
    // Besides the whole text, the cases hold an impossible day, month and hour, other separators,
    // a letter in a digit place and the empty text.
    std::vector<std::string> texts = {whole,          "2026-03-04 23:59:59", "2026-02-29 10:00:00",
                                      "2026-13-01 10:00:00", "2026-03-04 24:00:00", "2026/03/04 10:20:30",
                                      "2026-03-04T10:20:30", "2026-03-04 1a:20:30", ""};
    // Every prefix of `whole`, so each place where the text can end early is checked.
    for (size_t length = 1; length < whole.size(); ++length)
        texts.push_back(whole.substr(0, length)); // each place where the text may end
    for (const std::string& text : texts) {
        const std::optional<TDateTime> expected = general(text);
        const std::optional<TDateTime> read = quick(text);
        // Both readers must fail on the same texts, and where both succeed they must give the same
        // value.
        ASSERT_EQ(read.has_value(), expected.has_value()) << text;
        if (read) {
            EXPECT_EQ(*read, *expected) << text;
        }
    }
    // The offset is 0 from SetUp, so the quick result equals the plain encoded time.
    EXPECT_EQ(HistoryTime(whole.c_str()), EncodeDateTime(2026, 3, 4, 10, 20, 30) + HistoryTimeOffset());
}
