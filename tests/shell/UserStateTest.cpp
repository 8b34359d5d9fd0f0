// The user state: a save asked from any thread runs once on the main thread; a load clears the
// charts' indicator-events flag; the lists read and write their part of the file, and without
// lists the file goes back as it came.
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "market/UserDataContainer.h"
#include "shell/TestWindows.h"
#include "shell/UserStateContainer.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace korvane::test {
namespace {

class ListDouble : public IUserStateList {
public:
    explicit ListDouble(const char* element) : element_(element) {}
    void LoadFromUserData(pugi::xml_node root) override {
        ++loads;
        loaded = root.child(element_).attribute("n").as_int(-1);
    }
    void SaveToUserData(pugi::xml_node root) override {
        ++saves;
        root.remove_child(element_);
        root.append_child(element_).append_attribute("n") = value;
    }
    int loads = 0, saves = 0, loaded = 0, value = 0;

private:
    const char* element_;
};

class UserStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshHome();
        path = TUserDataContainer::CurrentPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    }
    void TearDown() override {
        UserStateContainer().SetLists({});
        WindowManager().Reset();
    }
    std::string path;
};

TEST_F(UserStateTest, SaveAskedFromAWorkerThreadRunsOnceOnTheMainThread) {
    WriteFile(path, "<UserData><Iorders n=\"1\"/></UserData>");
    ListDouble orders("Iorders");
    UserStateContainer().SetLists({&orders});
    UserStateContainer().Load();
    orders.value = 7;
    std::thread worker([] { UserStateContainer().PostSave(); });
    worker.join();
    EXPECT_EQ(orders.saves, 0); // nothing before the main thread takes it
    DrainMainThreadQueue();
    EXPECT_EQ(orders.saves, 1);
    EXPECT_NE(ReadFile(path).find("<Iorders n=\"7\""), std::string::npos);
}

TEST_F(UserStateTest, LoadReadsListsInOrderAndClearsTheChartsIndicatorEventsFlag) {
    WriteFile(path, "<UserData><Iorders n=\"3\"/><Alerts n=\"4\"/></UserData>");
    ListDouble orders("Iorders"), alerts("Alerts");
    UserStateContainer().SetLists({&orders, &alerts});
    TChartDouble chart;
    chart.show();
    WindowManager().RegisterWindow(&chart);
    UserStateContainer().Load();
    EXPECT_EQ(orders.loaded, 3);
    EXPECT_EQ(alerts.loaded, 4);
    EXPECT_EQ(chart.indicatorEvents, 0);
}

TEST_F(UserStateTest, WithoutListsTheFileRoundTripsUnchanged) {
    WriteFile(path,
              "<UserData MagicCode=\"x\"><Alerts><Alert id=\"9\" rate=\"1.2345\"/></Alerts></UserData>");
    UserStateContainer().Load();
    UserStateContainer().Save();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    EXPECT_STREQ(doc.child("UserData").child("Alerts").child("Alert").attribute("rate").value(), "1.2345");
    EXPECT_STREQ(doc.child("UserData").attribute("MagicCode").value(), "x");
}

TEST_F(UserStateTest, FailingListLeavesTheLoadSilentAndTheFileAlone) {
    WriteFile(path, "<UserData><Iorders n=\"2\"/></UserData>");
    class Broken : public IUserStateList {
        void LoadFromUserData(pugi::xml_node) override { throw std::runtime_error("bad orders"); }
        void SaveToUserData(pugi::xml_node) override { throw std::runtime_error("bad orders"); }
    } broken;
    UserStateContainer().SetLists({&broken});
    EXPECT_NO_THROW(UserStateContainer().Load());
    EXPECT_NO_THROW(UserStateContainer().Save());
    EXPECT_EQ(ReadFile(path), "<UserData><Iorders n=\"2\"/></UserData>");
}

} // namespace
} // namespace korvane::test
