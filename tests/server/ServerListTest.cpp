#include "server/ServerList.h"

#include "platform/ProgramHome.h"
#include "platform/Registry.h"
#include "server/ProtectedText.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvane;
using korvane::test::ReadFile;
using korvane::test::WriteFile;

namespace {

const char* ServersIni = "[MYSRV2]\n"
                         "Address=trade.example\n"
                         "Port=8080\n"
                         "Alias=Main\n"
                         "KATimeOut=0\n"
                         "USEGWLIST=y\n"
                         "GWLIST=\n"
                         "UseHTTPS=y\n"
                         "LockServerSetting=Y\n"
                         "ProxyAddress=proxy.example\n"
                         "ProxyPort=3128\n"
                         "ProxyLogin=joe\n"
                         "ProxyPassword=clear-secret\n"
                         "[srv1]\n"
                         "Address=lower.example\n"
                         "[COMMON]\n"
                         "Address=not.a.server\n"
                         "[SRV-B]\n"
                         "Address=second.example\n"
                         "TimeOut=15\n"
                         "KATimeOut=45\n"
                         "USEGWLIST=Y\n"
                         "GWLIST=gw1;gw2\n";

std::string ServersIniPath() {
    return ProgramHome() + "Servers.ini";
}

std::string RegistryText(const std::string& name) {
    TRegistry reg;
    reg.OpenKey(std::string("\\") + KorvaneRegistryRoot + "\\Servers", false);
    return reg.ValueExists(name) ? reg.ReadString(name) : "<none>";
}

} // namespace

TEST(ServerList, LoadsOnlySrvSectionsWithTheirDefaults) {
    WriteFile(ServersIniPath(), ServersIni);
    TServerList list;
    list.LoadFromIni(ServersIniPath());
    const auto servers = list.CopyDescriptors();
    ASSERT_EQ(servers.size(), 2u);

    const TserverDescriptor& a = servers[0];
    EXPECT_EQ(a.SectionName, "MYSRV2");
    EXPECT_EQ(a.Address, "trade.example");
    EXPECT_EQ(a.Port, "8080");
    EXPECT_EQ(a.Alias, "Main");
    EXPECT_EQ(a.TimeOut, 60);
    EXPECT_EQ(a.KATimeOut, 30);
    EXPECT_FALSE(a.UseGatewayList); // no list to use
    EXPECT_TRUE(a.UseHTTPS);
    EXPECT_TRUE(a.LockServerSetting);
    EXPECT_EQ(a.ProxyPassword, "clear-secret");

    const TserverDescriptor& b = servers[1];
    EXPECT_EQ(b.SectionName, "SRV-B");
    EXPECT_EQ(b.TimeOut, 15);
    EXPECT_EQ(b.KATimeOut, 45);
    EXPECT_TRUE(b.UseGatewayList);
    EXPECT_EQ(b.GatewayList, "gw1;gw2");
    EXPECT_FALSE(b.UseHTTPS);
}

TEST(ServerList, ClearProxyPasswordIsResealedAndSavingNeverWritesItInClear) {
    WriteFile(ServersIniPath(), ServersIni);
    TServerList list;
    list.LoadFromIni(ServersIniPath());
    EXPECT_EQ(ReadFile(ServersIniPath()).find("clear-secret"), std::string::npos);

    TserverDescriptor changed = list.CopyDescriptors()[0];
    changed.ProxyPassword = "new-secret";
    changed.TimeOut = 25;
    changed.KATimeOut = 50;
    changed.UseHTTPS = false;
    changed.GatewayList = "changed";
    list.UpdateDescriptor(changed);
    list.SaveToIni(ServersIniPath());

    const std::string text = ReadFile(ServersIniPath());
    EXPECT_EQ(text.find("new-secret"), std::string::npos);
    EXPECT_NE(text.find("TimeOut=25"), std::string::npos);
    EXPECT_NE(text.find("KATimeOut=50"), std::string::npos);
    // Keys the list does not save keep the file's values.
    EXPECT_NE(text.find("UseHTTPS=y"), std::string::npos);
    EXPECT_EQ(text.find("changed"), std::string::npos);

    TServerList reloaded;
    reloaded.LoadFromIni(ServersIniPath());
    EXPECT_EQ(reloaded.CopyDescriptors()[0].ProxyPassword, "new-secret");
    EXPECT_EQ(reloaded.CopyDescriptors()[0].TimeOut, 25);
}

TEST(ServerList, ProtectedTextRoundTripsAndRejectsForeignValues) {
    const std::string sealed = ProtectText("p@ss word");
    EXPECT_TRUE(IsProtectedText(sealed));
    EXPECT_EQ(sealed.find("p@ss"), std::string::npos);
    EXPECT_NE(ProtectText("p@ss word"), sealed); // a fresh nonce each time
    EXPECT_EQ(UnprotectText(sealed), "p@ss word");
    EXPECT_EQ(UnprotectText("older clear"), "older clear");
    EXPECT_EQ(ProtectText(""), "");
    std::string damaged = sealed;
    damaged[20] = damaged[20] == 'A' ? 'B' : 'A'; // inside the nonce
    EXPECT_EQ(UnprotectText(damaged), "");
}

TEST(ServerList, LoginHistoryKeepsExactlyItsCount) {
    CurrentServer().Address = "trade.example";
    CurrentServer().Port = "8080";
    LoginHistory() = {"a", "b", "c", "d", "e"};
    SaveLastLoginSettings("c");
    EXPECT_EQ(RegistryText("Login4"), "e");

    LoginHistory() = {"c", "a"};
    SaveLastLoginSettings("c");
    EXPECT_EQ(RegistryText("Login0"), "c");
    EXPECT_EQ(RegistryText("Login1"), "a");
    EXPECT_EQ(RegistryText("Login2"), "<none>");
    EXPECT_EQ(RegistryText("Login4"), "<none>");
    EXPECT_EQ(RegistryText("LastServer"), "trade.example:8080");

    LoginHistory().clear();
    EXPECT_EQ(LoadLastLoginSettings(), "c");
    EXPECT_EQ(LoginHistory(), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(LastServer(), "trade.example:8080");
}

TEST(ServerList, EmptyFileLoadsNothing) {
    WriteFile(ServersIniPath(), "");
    TServerList list;
    list.LoadFromIni(ServersIniPath());
    EXPECT_EQ(list.Count(), 0u);
}

namespace {

// How many times a file of that name was put in place in the folder while f ran.
int ReplacementsOf(const std::string& folder, const std::string& name, const std::function<void()>& f) {
    const int fd = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    f();
    int count = 0;
    alignas(inotify_event) char buf[64 * 1024];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            count += e->len > 0 && name == e->name;
            p += sizeof(inotify_event) + e->len;
        }
    close(fd);
    return count;
}

} // namespace

TEST(ServerList, SavingReplacesTheWholeFileOnce) {
    WriteFile(ServersIniPath(), ServersIni);
    TServerList list;
    EXPECT_EQ(ReplacementsOf(ProgramHome(), "Servers.ini", [&] { list.LoadFromIni(ServersIniPath()); }), 1);
    for (size_t i = 0; i < list.Count(); ++i)
        list.Item(i)->TimeOut = 40 + static_cast<int>(i);
    EXPECT_EQ(ReplacementsOf(ProgramHome(), "Servers.ini", [&] { list.SaveToIni(ServersIniPath()); }), 1);
    struct stat st {};
    ASSERT_EQ(::stat(ServersIniPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // proxy logins and sealed passwords: the owner's alone
    TServerList reloaded;
    reloaded.LoadFromIni(ServersIniPath());
    ASSERT_EQ(reloaded.Count(), 2u);
    EXPECT_EQ(reloaded.Item(1)->TimeOut, 41);
}

TEST(ServerList, LineBreaksInTheFileSurviveLoadSaveLoad) {
    const std::string files[] = {
        "[SRV1]\rAddress=a.example\rPort=80\r[SRV2]\rAddress=b.example\r",
        "[SRV1]\r\nAddress=a.example\r\n[SRV\rX]\r\nAddress=b.example\r\n",
        "[SRV1]\nAddress=a\rexample\n[SRV2]\nAlias=x\ry\n",
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        WriteFile(ServersIniPath(), text);
        TServerList first;
        first.LoadFromIni(ServersIniPath());
        first.SaveToIni(ServersIniPath());
        TServerList second;
        second.LoadFromIni(ServersIniPath());
        ASSERT_EQ(second.Count(), first.Count());
        EXPECT_EQ(first.Count(), 2u);
        for (size_t i = 0; i < first.Count(); ++i) {
            EXPECT_EQ(second.Item(i)->SectionName, first.Item(i)->SectionName);
            EXPECT_EQ(second.Item(i)->Address, first.Item(i)->Address);
            EXPECT_EQ(second.Item(i)->Alias, first.Item(i)->Alias);
        }
    }
}
