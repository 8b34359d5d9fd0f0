// The news address, history, window and topic settings, with pages served by a stand-in loader.
#include "services/NewsAddress.h"
#include "services/NewsHistory.h"
#include "services/ui/NewsSettingsDialog.h"
#include "services/ui/NewsWindow.h"

#include "support/PumpMainThread.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace korvane;
using namespace korvane::test;

namespace {

// Parses the text into a document returned by value; the parse result is not checked, so these
// tests rely on their literals being well formed.
pugi::xml_document NewsDoc(const char* xml) {
    pugi::xml_document doc;
    doc.load_string(xml);
    return doc;
}

// A well-formed reply whose session id has spaces around it, yet the expected address carries
// "ab12", so the id reaches the path trimmed. The empty req leaves the topic list to decide the
// query.
const char* const DemoReply = R"(<news server="127.0.0.1:18080" session_id=" ab12 " function="news" req="" )"
                              R"(max="20" format="HTML" encoding="UTF-8"/>)";

} // namespace

// The query is postfix: LEN, then the topics, then one OR for each topic after the first and a
// closing AND, so four topics give three ORs. Req is used only when there are no topics, and with
// neither the query is LEN alone.
TEST(NewsAddress, TopicQueries) {
    const struct {
        std::vector<std::string> Topics;
        std::string Req, Query;
    } cases[] = {
        {{"BNK", "FIN", "RES", "MMT"}, "", "LEN+BNK+FIN+RES+OR+OR+AND"},
        {{"G"}, "", "LEN+G+AND"},
        {{"FRX", "STX"}, "TOP", "LEN+FRX+STX+OR+AND"},
        {{}, "TOP", "TOP"},
        {{}, "", "LEN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildTopicsQuery(c.Topics, c.Req), c.Query);
}

TEST(NewsAddress, ReplyGivesThePageAddress) {
    const auto doc = NewsDoc(DemoReply);
    const auto reply = ReadNewsReply(doc.document_element());
    ASSERT_TRUE(reply);
    EXPECT_EQ(BuildNewsUrl(*reply, BuildTopicsQuery({"FRX"}, reply->Req)),
              "http://127.0.0.1:18080/ab12/CTIB/news?REQ=LEN+FRX+AND&MAX=20&FORMAT=HTML&ENCODING=UTF-8");
    // A root element of another name and a null node both give no reply.
    EXPECT_FALSE(ReadNewsReply(NewsDoc("<ok server='x'/>").document_element()));
    EXPECT_FALSE(ReadNewsReply(pugi::xml_node()));
    // Values that would change the address's shape are escaped; a server that is no host gives none.
    TNewsReply odd = *reply;
    odd.SessionId = "a/b?c";
    odd.Max = "20&X=1";
    EXPECT_EQ(BuildNewsUrl(odd, "LEN"),
              "http://127.0.0.1:18080/a%2Fb%3Fc/CTIB/news?REQ=LEN&MAX=20%26X%3D1&FORMAT=HTML&ENCODING=UTF-8");
    // The server must be a bare host with an optional numeric port. An empty value, a path, a
    // non-numeric port, user info, or a port above 65535 such as 99999 each make the whole address
    // empty.
    for (const char* server : {"", "evil.test/path", "host:port", "user@host", "h:99999"}) {
        odd.Server = server;
        EXPECT_EQ(BuildNewsUrl(odd, "LEN"), "") << server;
    }
}

// Back and Refresh only return an address; the cursor moves when Navigating is called with it.
TEST(NewsAddress, HistoryCutsOffWhatLayAhead) {
    TNewsHistory h;
    for (const char* url : {"home", "A", "B", "C"})
        h.Navigating(url);
    // With home, A, B, C stored, Back gives B, and navigating there keeps C ahead; the next Back
    // gives A.
    h.Navigating(h.Back());
    EXPECT_EQ(h.Back(), "A");
    // Navigating to the entry before the cursor moves back onto it without dropping B and C, so
    // forward is still possible.
    h.Navigating("A");
    EXPECT_TRUE(h.CanGoForward());
    // A new address drops everything ahead of the cursor, here B and C, and is appended after A.
    h.Navigating("D");
    EXPECT_EQ(h.Entries(), (std::vector<std::string>{"home", "A", "D"}));
    EXPECT_FALSE(h.CanGoForward());
    EXPECT_TRUE(h.CanGoBack());
    // Refresh goes to the current entry without adding one.
    h.Navigating(h.Refresh("x"));
    EXPECT_EQ(h.Entries().size(), 3u);
    // With no entries, Refresh returns the address it was given.
    EXPECT_EQ(TNewsHistory().Refresh("fallback"), "fallback");
}

TEST(NewsAddress, TextSizes) {
    // Digits tested in range parse as themselves. The value 9, empty text, non-numeric text,
    // negatives and two-digit text all fall back to 2.
    for (const auto& [text, size] : std::vector<std::pair<std::string, int>>{
             {"0", 0}, {"1", 1}, {"4", 4}, {"9", 2}, {"", 2}, {"x", 2}, {"-1", 2}, {"12", 2}})
        EXPECT_EQ(ParseNewsTextSize(text), size) << text;
}

namespace {

// The loader returns a page that echoes the requested address and holds one link, so no network is
// used and the shown text tells which address was loaded.
struct TNewsWindowTest : ::testing::Test {
    TfmReutersNews Window;
    std::vector<std::string> Asked;

    void SetUp() override {
        Window.SetPageLoader([this](const std::string& url) {
            return "<html><body><p>page " + url + "</p><a href='http://news.test/D'>D</a></body></html>";
        });
        Window.show();
    }
    // The condition never holds, so this pumps the main thread for the whole limit of 50.
    void Settle() { PumpUntil([] { return false; }, 50); }
    // Finds the action by its object name; a misspelt name gives null.
    QAction* Act(const char* name) { return Window.findChild<QAction*>(QString::fromLatin1(name)); }
};

} // namespace

// OnNewsReply builds the home address from the topics set before it. The page arrives through the
// event loop, hence the pump.
TEST_F(TNewsWindowTest, ReplyConfiguresAndShowsThePage) {
    Window.SetTopics({"FRX"});
    Window.OnNewsReply(NewsDoc(DemoReply).document_element());
    ASSERT_TRUE(Window.Configured());
    EXPECT_EQ(Window.HomeAddress(),
              "http://127.0.0.1:18080/ab12/CTIB/news?REQ=LEN+FRX+AND&MAX=20&FORMAT=HTML&ENCODING=UTF-8");
    EXPECT_TRUE(PumpUntil(
        [&] { return Window.Browser()->toPlainText().contains(QStringLiteral("page http://127.0.0.1:18080/ab12")); }));
    // The interval counts 60000 per minute: the default is one minute, and 15 minutes give 15 ×
    // 60000 = 900000.
    EXPECT_EQ(Window.RefreshInterval(), 60000);
    EXPECT_TRUE(Window.RefreshRunning());
    Window.SetNewsRefreshMinutes(15);
    EXPECT_EQ(Window.RefreshInterval(), 900000);

    // A reply that is not a news element leaves a window unconfigured with no home address.
    TfmReutersNews other;
    other.OnNewsReply(NewsDoc("<error code='1'/>").document_element());
    EXPECT_FALSE(other.Configured());
    EXPECT_EQ(other.HomeAddress(), "");
}

TEST_F(TNewsWindowTest, HistoryButtonsAndFreeze) {
    // The reply navigates home first, so after A, B and C two Back actions reach A. Following D
    // then drops B and C, leaving home, A and D.
    Window.OnNewsReply(NewsDoc(DemoReply).document_element());
    for (const char* url : {"http://news.test/A", "http://news.test/B", "http://news.test/C"})
        Window.FollowLink(url);
    Act("BackAction")->trigger();
    Act("BackAction")->trigger();
    EXPECT_EQ(Window.LastNavigation(), "http://news.test/A");
    EXPECT_TRUE(Act("ForwardAction")->isEnabled());
    Window.FollowLink("http://news.test/D");
    EXPECT_EQ(Window.History().Entries().size(), 3u);
    EXPECT_FALSE(Act("ForwardAction")->isEnabled());
    EXPECT_TRUE(Act("BackAction")->isEnabled());

    // The action's text names what a trigger will do: freezing stops the refresh timer, and
    // unfreezing navigates home and restarts it.
    QAction* freeze = Act("AutoRefreshAction");
    EXPECT_EQ(freeze->text(), QStringLiteral("Freeze"));
    freeze->trigger();
    EXPECT_EQ(freeze->text(), QStringLiteral("Unfreeze"));
    EXPECT_FALSE(Window.RefreshRunning());
    freeze->trigger();
    EXPECT_EQ(Window.LastNavigation(), Window.HomeAddress());
    EXPECT_TRUE(Window.RefreshRunning());
    // Pumps the event loop for its full limit after the last navigation, before the fixture is
    // destroyed.
    Settle();
}

TEST_F(TNewsWindowTest, DesktopNodeRoundTrip) {
    Window.SetTopics({"FRX", "STX"});
    Window.SetTextSize(4);
    // The toolbar is unchecked and the status bar left on, so the saved flags read 0 and 1. Topics
    // are stored as Topic children under NewsSettings/Topics.
    Window.findChild<QAction*>(QStringLiteral("ToolbarItem"))->setChecked(false);
    pugi::xml_document doc;
    pugi::xml_node node = Window.SavePlacementToXML(doc.append_child("Desktop"));
    EXPECT_EQ(std::string(node.attribute("ToolBarEnabled").value()), "0");
    EXPECT_EQ(std::string(node.attribute("StatusBarEnabled").value()), "1");
    EXPECT_EQ(std::string(node.attribute("FontSize").value()), "4");

    TfmReutersNews restored;
    restored.LoadPlacementFromXML(node);
    EXPECT_EQ(restored.Topics(), (std::vector<std::string>{"FRX", "STX"}));
    EXPECT_EQ(restored.TextSize(), 4);
    EXPECT_FALSE(restored.findChild<QAction*>(QStringLiteral("ToolbarItem"))->isChecked());

    // Reloading into the restored window: a font size of 9 falls back to 2, which checks
    // MediumItem. Of the four topics now stored, only the first three are kept, so BNK, after G,
    // is dropped.
    node.attribute("FontSize") = "9";
    auto topics = node.child("NewsSettings").child("Topics");
    for (const char* code : {"G", "BNK"})
        topics.append_child("Topic").text() = code;
    restored.LoadPlacementFromXML(node);
    EXPECT_EQ(restored.TextSize(), 2);
    EXPECT_TRUE(restored.findChild<QAction*>(QStringLiteral("MediumItem"))->isChecked());
    EXPECT_EQ(restored.Topics(), (std::vector<std::string>{"FRX", "STX", "G"}));
}

TEST(NewsSettings, AddStopsAtThreeAndAllNewsEmptiesTheList) {
    // Given codes are matched without regard to case, unknown ones such as "nope" are dropped and
    // duplicates collapse, so four inputs give FRX and G. The nine known topics minus those two
    // leave seven available.
    TReutersNewsParamsForm form({"frx", "nope", "FRX", "G"});
    EXPECT_TRUE(form.UserTopics()->isChecked());
    ASSERT_EQ(form.Selected()->count(), 2);
    EXPECT_EQ(form.Available()->count(), 7);
    EXPECT_TRUE(form.AddButton()->isEnabled());
    // Adding the first available topic, TOP/G, makes three chosen, the limit at which Add is
    // disabled.
    form.Available()->setCurrentRow(0);
    form.AddButton()->click();
    EXPECT_EQ(form.ChosenTopics(), (std::vector<std::string>{"FRX", "G", "TOP/G"}));
    EXPECT_FALSE(form.AddButton()->isEnabled());
    // Removing FRX re-enables Add and appends Forex Markets to the end of the available list.
    form.Selected()->setCurrentRow(0);
    form.RemoveButton()->click();
    EXPECT_TRUE(form.AddButton()->isEnabled());
    EXPECT_EQ(form.Available()->item(form.Available()->count() - 1)->text(), QStringLiteral("Forex Markets"));

    // Choosing all news disables the list and Add and empties the chosen topics.
    form.AllNews()->setChecked(true);
    EXPECT_FALSE(form.Available()->isEnabled());
    EXPECT_FALSE(form.AddButton()->isEnabled());
    EXPECT_TRUE(form.ChosenTopics().empty());

    // With no topics, the form starts on all news with all nine topics available.
    TReutersNewsParamsForm empty({});
    EXPECT_TRUE(empty.AllNews()->isChecked());
    EXPECT_EQ(empty.Available()->count(), 9);
}
