// The quote server's line protocol and its socket server with the test client.
#include "platform/DdeClient.h"
#include "platform/DdeProtocol.h"
#include "platform/DdeServer.h"

#include "support/TestHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

using namespace korvane;
using namespace korvane::test;

TEST(DdeProtocol, LinesParseOnlyWithAKnownVerbAndItsFieldCount) {
    struct Case {
        const char* line;
        bool parsed;
        size_t fields;
    };
    const Case cases[] = {
        {"CONNECT\tKorvane\tEURUSD", true, 2}, {"CONNECT\tKorvane", false, 0},
        {"ADVSTART\tBID\tCF_TEXT", true, 2},   {"ADVSTOP\tBID", true, 1},
        {"REQUEST\tASK\tCF_TEXT", true, 2},    {"POKE\tBID\tCF_TEXT\t1.5", true, 3},
        {"EXECUTE\t[x]", true, 1},             {"DATA\t", true, 1},
        {"ADVDATA\tBID\t1.234", true, 2},      {"ACK", true, 0},
        {"ack", false, 0},                     {"", false, 0},
        {"ADVSTART\tBID\tCF_TEXT\t", false, 0},
    };
    for (const Case& c : cases) {
        const auto message = ParseDdeLine(c.line);
        ASSERT_EQ(message.has_value(), c.parsed) << c.line;
        if (message)
            EXPECT_EQ(message->Fields.size(), c.fields) << c.line;
    }
    EXPECT_EQ(DdeLine("DATA", {"a\tb\nc"}), "DATA\ta b c\n");
    EXPECT_EQ(ParseDdeLine(std::string(MaxDdeLine + 1, 'A')), std::nullopt);
}

TEST(DdeProtocol, LineBufferSplitsAcrossReadsAndBreaksOnAnEndlessLine) {
    TDdeLineBuffer buffer;
    buffer.Append("AC", 2);
    EXPECT_EQ(buffer.Next(), std::nullopt);
    buffer.Append("K\nNA", 4);
    EXPECT_EQ(buffer.Next(), std::optional<std::string>("ACK"));
    buffer.Append("CK\n", 3);
    EXPECT_EQ(buffer.Next(), std::optional<std::string>("NACK"));
    const std::string endless(MaxDdeLine + 10, 'x');
    buffer.Append(endless.data(), endless.size());
    EXPECT_EQ(buffer.Next(), std::nullopt);
    EXPECT_TRUE(buffer.Broken());
}

namespace {

// One topic "T" with the item "I" whose value the test sets.
struct TOneItem final : IDdeTransactions {
    std::string Value = "v1";
    std::optional<std::string> Connect(const std::string& service, const std::string& topic) override {
        return service == "Svc" && topic == "T" ? std::optional<std::string>("T") : std::nullopt;
    }
    std::optional<std::string> AdviseStart(const std::string&, const std::string& item, const std::string&) override {
        return item == "I" ? std::optional<std::string>("I") : std::nullopt;
    }
    std::optional<std::string> Request(const std::string&, const std::string& item, const std::string&) override {
        return item == "I" ? std::optional<std::string>(Value) : std::nullopt;
    }
};

// Runs the client on a thread of its own while this one serves.
template <class F> void WithClient(F&& client) {
    std::atomic<bool> done{false};
    std::thread t([&] {
        client();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    t.join();
}

} // namespace

TEST(DdeServer, FolderIsPrivateAndAClientThatStopsReadingIsDropped) {
    const std::string folder = MakeTempDir() + "q";
    TOneItem items;
    TDdeServer server(folder, "Svc", items);
    std::vector<std::string> dropped;
    server.OnDropped = [&](const std::string& why) { dropped.push_back(why); };
    ASSERT_EQ(server.Listen(), TDdeServer::ListenResult::Listening);
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    TDdeClient idle;
    WithClient([&] {
        ASSERT_TRUE(idle.Connect(server.SocketPath(), "Svc", "T"));
        EXPECT_TRUE(idle.AdviseStart("I"));
    });
    // The idle client never reads again; its advises pile up until it is dropped.
    items.Value = std::string(4000, 'x');
    for (int i = 0; i < 400 && dropped.empty(); ++i) {
        server.PostAdvise("T", "I");
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped.front(), "a client stopped reading its advises");
    EXPECT_EQ(server.ConversationCount(), 0);

    TDdeServer second(folder, "Svc", items);
    EXPECT_EQ(second.Listen(), TDdeServer::ListenResult::AlreadyServed);
}
