// The update form a trader sees: its lines while the servers are asked, and closing by itself
// when the build is current.
#include "shell/UpdateForm.h"
#include "support/UpdateServerFile.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "server/TradingSession.h"
#include "support/DemoServerFixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <thread>

using namespace korvane;
using namespace korvane::test;

TEST(UpdateFormView, ShowsTheStepsAndClosesWhenTheBuildIsCurrent) {
    TTradingSession session;
    SetTradingSession(&session);
    TDemoServer server(
        TDemoServer::Options{R"(<scenario><trader-version min="2007010100" current="2007090600"/>)"
                             R"(<fault endpoint="trader-version" kind="stall" seconds="1"/></scenario>)"});
    WriteUpdateServer(server.HttpPort);
    TUpdateEnvironment environment;
    environment.TempRoot = MakeTempDir();
    {
        TUpdateForm form(environment);
        form.show();
        const auto pump = [&](const std::function<bool()>& done) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                QApplication::processEvents();
                DrainMainThreadQueue();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return done();
        };
        ASSERT_TRUE(pump([&] { return form.Memo->toPlainText().contains("Start checking version"); }));
        EXPECT_EQ(form.windowTitle(), "Update Korvane");
        EXPECT_EQ(form.CancelButton->text(), "Cancel");
        EXPECT_EQ(form.Memo->toPlainText(), "Current version: 2007090600\nStart checking version");
        if (const char* shot = std::getenv("KORVANE_UPDATE_FORM_PNG"))
            form.grab().save(shot);

        ASSERT_TRUE(pump([&] { return !form.isVisible(); }));
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.End(), UpdateEnd::Continue);
        EXPECT_TRUE(form.Memo->toPlainText().endsWith("Checking version complete\nCurrent version"));
    }
    SetTradingSession(nullptr);
}
