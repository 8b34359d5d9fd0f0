// One login per server: a real second process holds a login and server; this process checks in
// against it. Also the packet's bounds and a peer that never answers.
#include "platform/SingleInstance.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Each test gets a fresh folder, which this process and the helper peer process both use to find
// each other; peer is that helper, driven through its standard input and output.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeTempDir() + "meet"; }
    // Closing the peer's standard input is what ends its event loop; the wait, of up to 5 s, keeps
    // it from outliving the test.
    void TearDown() override {
        if (peer.state() != QProcess::NotRunning) {
            peer.closeWriteChannel();
            peer.waitForFinished(5000);
        }
    }

    // Starts the other instance and waits for its first line.
    std::string StartPeer(const std::string& login, const std::string& address) {
        peer.start(
            KORVANE_SINGLE_INSTANCE_PEER,
            {QString::fromStdString(folder), QString::fromStdString(login), QString::fromStdString(address)});
        // A failed start gives a string no test expects, so the assertion shows it instead of
        // reading nothing.
        if (!peer.waitForStarted(5000))
            return "not started";
        return ReadPeerLine();
    }
    std::string ReadPeerLine() {
        QElapsedTimer t;
        t.start();
        // Polls in 100 ms slices for up to 5 s; on a timeout readLine returns an empty string,
        // which fails the comparison instead of hanging.
        while (!peer.canReadLine() && t.elapsed() < 5000)
            peer.waitForReadyRead(100);
        return peer.readLine().trimmed().toStdString();
    }
    TSingleInstanceManager Manager(const std::string& login) {
        return TSingleInstanceManager(
            folder, [login] { return login; }, [this] { ++broughtForward; });
    }

    std::string folder;
    QProcess peer;
    int broughtForward = 0;
};

TEST_F(SingleInstanceTest, SecondInstanceWithSameLoginAndServerGivesWay) {
    ASSERT_EQ(StartPeer("demo", "127.0.0.1:8080"), "owner");
    TSingleInstanceManager second(
        folder, [] { return std::string("demo"); }, [] {});
    // Check gives way when an owner with the same login and server exists, and that owner's
    // come-forward callback runs, which the peer prints as forward.
    EXPECT_FALSE(second.Check("demo", "127.0.0.1:8080"));
    EXPECT_FALSE(second.Owner());
    EXPECT_EQ(ReadPeerLine(), "forward");
}

TEST_F(SingleInstanceTest, AnotherLoginOrServerBecomesAnOwnerToo) {
    ASSERT_EQ(StartPeer("demo", "127.0.0.1:8080"), "owner");
    struct Case {
        std::string login, address;
    };
    // Each case changes one thing: the login, the port, or only the case of the login, so logins
    // that differ only in case are told apart too.
    for (const Case& c :
         {Case{"demo2", "127.0.0.1:8080"}, Case{"demo", "127.0.0.1:8081"}, Case{"DEMO", "127.0.0.1:8080"}}) {
        TSingleInstanceManager other(
            folder, [c] { return c.login; }, [] {});
        EXPECT_TRUE(other.Check(c.login, c.address)) << c.login << " " << c.address;
        EXPECT_TRUE(other.Owner());
    }
    // The owner was asked each time and never came forward.
    peer.waitForReadyRead(200);
    // The 200 ms wait above gives a late forward line time to arrive.
    EXPECT_FALSE(peer.canReadLine());
}

TEST_F(SingleInstanceTest, FirstInstanceOwnsAndAnswersALaterOne) {
    TSingleInstanceManager first(
        folder, [] { return std::string("demo"); }, [] {});
    EXPECT_TRUE(first.Check("demo", "srv:1"));
    EXPECT_TRUE(first.Owner());
    // The later instance is a real process; this one answers it from its event loop.
    peer.start(KORVANE_SINGLE_INSTANCE_PEER, {QString::fromStdString(folder), "demo", "srv:1"});
    ASSERT_TRUE(peer.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    // processEvents lets the owner in this thread accept and answer; without it the peer hears
    // nothing in time and, as the hung-server test shows, prints owner.
    while (!peer.canReadLine() && t.elapsed() < 5000) {
        QCoreApplication::processEvents();
        peer.waitForReadyRead(10);
    }
    EXPECT_EQ(peer.readLine().trimmed().toStdString(), "other");
}

// A peer that sends more than a packet, or half of one and goes, is dropped unanswered; the owner
// answers the next one as before.
TEST_F(SingleInstanceTest, OwnerDropsBadPeersAndAnswersTheNext) {
    TSingleInstanceManager first(
        folder, [] { return std::string("demo"); }, [] {});
    ASSERT_TRUE(first.Check("demo", "srv:1"));
    const QString path = QString::fromStdString(first.SocketPath());
    QLocalSocket flood;
    flood.connectToServer(path);
    ASSERT_TRUE(flood.waitForConnected(2000));
    // 2000 bytes is more than any packet can be; the oversized test shows 1024 bytes is the
    // largest one built.
    flood.write(QByteArray(2000, '\x7F'));
    QLocalSocket half;
    half.connectToServer(path);
    ASSERT_TRUE(half.waitForConnected(2000));
    // Six bytes are the login's 4-byte length field and its first two letters; the socket then
    // goes away mid-packet.
    half.write(BuildSingleInstancePacket("demo", "srv:1").substr(0, 6).c_str(), 6);
    half.flush();
    half.disconnectFromServer();
    QElapsedTimer t;
    t.start();
    // The owner runs in this thread, so events must be pumped for it to close the flooding socket.
    while (flood.state() == QLocalSocket::ConnectedState && t.elapsed() < 5000) {
        QCoreApplication::processEvents();
        flood.waitForDisconnected(10);
    }
    EXPECT_EQ(flood.state(), QLocalSocket::UnconnectedState);
    // No bytes are waiting, so the owner sent nothing before dropping the connection.
    EXPECT_EQ(flood.bytesAvailable(), 0);

    peer.start(KORVANE_SINGLE_INSTANCE_PEER, {QString::fromStdString(folder), "demo", "srv:1"});
    ASSERT_TRUE(peer.waitForStarted(5000));
    // t still runs from the first phase, so both phases share a 10 s bound.
    while (!peer.canReadLine() && t.elapsed() < 10000) {
        QCoreApplication::processEvents();
        peer.waitForReadyRead(10);
    }
    EXPECT_EQ(peer.readLine().trimmed().toStdString(), "other");
}

TEST_F(SingleInstanceTest, OversizedPacketAssumesNoOtherInstance) {
    ASSERT_EQ(StartPeer("demo", "srv"), "owner");
    const std::string login(1000, 'x');
    const std::string address(17, 'a');
    // 4 + 1000 + 4 + 17 = 1025 bytes is one too many, so no packet is built; with a 16-byte
    // address the packet is exactly 1024.
    EXPECT_TRUE(BuildSingleInstancePacket(login, address).empty());
    EXPECT_EQ(BuildSingleInstancePacket(login, std::string(16, 'a')).size(), 1024u);
    TSingleInstanceManager second(
        folder, [login] { return login; }, [] {});
    // With no packet to send, Check lets this instance go on but does not make it the owner.
    EXPECT_TRUE(second.Check(login, address));
    EXPECT_FALSE(second.Owner());
}

TEST_F(SingleInstanceTest, PeerThatNeverAnswersCostsAtMostItsTimeout) {
    ASSERT_EQ(StartPeer("other", "srv"), "owner");
    QLocalServer hung; // accepts (the system does) but never answers while this thread waits
    // hung.sock sits in the shared folder; nothing pumps its events while Check runs, so it never
    // answers.
    ASSERT_TRUE(hung.listen(QString::fromStdString(folder + "/hung.sock")));
    TSingleInstanceManager second(
        folder, [] { return std::string("demo"); }, [] {});
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(second.Check("demo", "srv"));
    // At least 150 ms shows the manager waited on the silent socket; under 700 ms shows that wait
    // is bounded.
    EXPECT_GE(t.elapsed(), 150);
    EXPECT_LT(t.elapsed(), 700);
}

TEST_F(SingleInstanceTest, PacketLayoutAndBadPackets) {
    const std::string packet = BuildSingleInstancePacket("ab", "xyz");
    // Each field is a 4-byte little-endian length followed by its bytes: 4 + 2 + 4 + 3 = 13.
    EXPECT_EQ(packet, std::string("\x02\x00\x00\x00"
                                  "ab"
                                  "\x03\x00\x00\x00"
                                  "xyz",
                                  13));
    EXPECT_EQ(ParseSingleInstancePacket(packet), std::make_pair(std::string("ab"), std::string("xyz")));
    // Rejected: one byte short, one byte extra, a huge length field put in front, and no bytes at
    // all.
    for (const std::string& bad :
         {packet.substr(0, 12), packet + "z", std::string("\xFF\xFF\xFF\xFF", 4) + packet, std::string()})
        EXPECT_FALSE(ParseSingleInstancePacket(bad).has_value());
}

TEST_F(SingleInstanceTest, FolderThroughALinkIsNotUsed) {
    ASSERT_EQ(StartPeer("demo", "srv"), "owner");
    const std::string link = MakeTempDir() + "link";
    ASSERT_EQ(symlink(folder.c_str(), link.c_str()), 0);
    TSingleInstanceManager second(
        link, [] { return std::string("demo"); }, [] {});
    // A folder reached through a symbolic link gives no socket path, and Check goes ahead without
    // contacting the peer.
    EXPECT_TRUE(second.SocketPath().empty());
    EXPECT_TRUE(second.Check("demo", "srv")); // nobody asked
    peer.waitForReadyRead(200);
    EXPECT_FALSE(peer.canReadLine());
}

} // namespace
