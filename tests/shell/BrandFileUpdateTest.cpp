// Brand files follow the server settings: fetched only when their size changed, checked as
// pictures, and recorded in "Settings.ini".
#include "shell/BrandFileUpdate.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/Seam.h"
#include "market/SettingsContainer.h"
#include "platform/IniFile.h"
#include "shell/BrandFileBinding.h"
#include "support/DemoServerFixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>

using namespace korvane;
using namespace korvane::test;
namespace fs = std::filesystem;

namespace {

class BrandFiles : public ::testing::Test {
protected:
    // Routes brand downloads through the picture-checking downloader and fixes the brand globals,
    // because the tests compare against them afterwards.
    void SetUp() override {
        BindSeam<IBrandFileDownload>(&download);
        BrandIconUrl = "http://old.example/ko.ico";
        BrandSplashUrl.clear();
        BrandTitle = "Velmora";
        served = MakeTempDir();
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::darkCyan);
        // Saves a real ICO to serve. broken.ico is plain text 7 bytes longer than it, so it
        // differs in size and fails the picture check.
        ASSERT_TRUE(icon.save(QString::fromStdString(served + "ko.ico"), "ICO"));
        WriteFile(served + "broken.ico", std::string(fs::file_size(served + "ko.ico") + 7, 'x'));
    }
    void TearDown() override {
        // Background updates finish, and their queued main thread work runs, before the seam is
        // unbound.
        WaitForFileUpdates();
        DrainMainThreadQueue();
        BindSeam<IBrandFileDownload>(nullptr);
    }

    // Loads a settings document naming `url` as the icon and waits for the download.
    static void LoadIconSetting(const std::string& url) {
        pugi::xml_document doc;
        auto settings = doc.append_child("settings");
        auto setting = settings.append_child("setting");
        setting.append_attribute("name") = "BRAND_ICON_URL";
        setting.append_attribute("value") = url.c_str();
        SettingsContainer().OpenFromXML(settings);
        // Waits for the background file update and then runs the work queued for the main thread,
        // so the checks that follow see the finished state.
        WaitForFileUpdates();
        DrainMainThreadQueue();
    }

    TPictureBrandFileDownload download;
    std::string served;
};

} // namespace

TEST_F(BrandFiles, IconFollowsTheServerSetting) {
    const std::string icon = ProgramFolder() + "ko.ico";
    // A local icon of exactly the served size but with other bytes, so a size comparison alone
    // cannot tell the two apart.
    const std::string oldSameSize(fs::file_size(served + "ko.ico"), 'o');
    struct Case {
        const char* name;
        bool withLength;
        std::string local; // empty: no local file
        const char* file;  // served
        std::vector<std::string> methods;
        bool replaced;
    } cases[] = {
        {"no local file", true, "", "ko.ico", {"HEAD", "GET"}, true},
        {"same size", true, oldSameSize, "ko.ico", {"HEAD"}, false},
        {"no Content-Length", false, oldSameSize, "ko.ico", {"HEAD", "GET"}, true},
        {"no picture", true, "", "broken.ico", {"HEAD", "GET"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no local icon, no Settings.ini and the old URL, because a recorded
        // case replaces that URL.
        fs::remove(icon);
        fs::remove(ProgramFolder() + "Settings.ini");
        BrandIconUrl = "http://old.example/ko.ico";
        if (!c.local.empty())
            WriteFile(icon, c.local);
        // The demo server serves the temporary folder; length="false" leaves out Content-Length,
        // so HEAD gives no size to compare.
        TDemoServer server(TDemoServer::Options{"<scenario><files folder=\"" + served + "\" length=\"" +
                                                (c.withLength ? "true" : "false") + "\"/></scenario>"});
        const std::string url = server.BaseUrl() + "/files/" + c.file;
        LoadIconSetting(url);

        std::vector<std::string> methods;
        for (const auto& r : server.RequestsFor(c.file))
            methods.push_back(r.Method);
        // HEAD alone settles the matching size. GET follows when there is no local file, when the
        // sizes differ or when no length came back.
        EXPECT_EQ(methods, c.methods);
        EXPECT_EQ(ReadFile(icon), c.replaced ? ReadFile(served + "ko.ico") : c.local);
        // No temporary ".download" file may remain afterwards.
        EXPECT_FALSE(fs::exists(icon + ".download"));
        // Only the valid icon is recorded. Its URL moves into BrandIconUrl and into the settings
        // section of Settings.ini, together with the title and a splash URL entry that exists even
        // though it is empty.
        const bool recorded = std::string(c.file) == "ko.ico";
        EXPECT_EQ(BrandIconUrl, recorded ? url : "http://old.example/ko.ico");
        if (recorded) {
            TIniFile ini(ProgramFolder() + "Settings.ini");
            EXPECT_EQ(ini.ReadString("settings", "version", ""), "2007090600");
            EXPECT_EQ(ini.ReadString("settings", "BRAND_ICON_URL", ""), url);
            EXPECT_TRUE(ini.ValueExists("settings", "BRAND_SPLASH_SCREEN_URL"));
            EXPECT_EQ(ini.ReadString("settings", "BRAND_TITLE", ""), "Velmora");
        } else {
            EXPECT_FALSE(fs::exists(ProgramFolder() + "Settings.ini"));
        }
    }
}

TEST_F(BrandFiles, UnreachableServerChangesNothing) {
    const std::string icon = ProgramFolder() + "ko.ico";
    WriteFile(icon, "old icon");
    // Nothing listens on port 1, so the request fails and the old icon, the old URL and the absent
    // Settings.ini all stay as they were.
    LoadIconSetting("http://127.0.0.1:1/files/ko.ico");
    EXPECT_EQ(ReadFile(icon), "old icon");
    EXPECT_EQ(BrandIconUrl, "http://old.example/ko.ico");
    EXPECT_FALSE(fs::exists(ProgramFolder() + "Settings.ini"));
}
