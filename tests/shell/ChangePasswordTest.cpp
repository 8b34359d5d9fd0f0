// Changing the password against the simulated server: the dialog's refusals send nothing, and
// the information window tells how the server answered.
#include "core/MainThread.h"
#include "core/MessageBox.h"
#include "core/ui/InformationDialog.h"
#include "platform/InternetState.h"
#include "server/TradingSession.h"
#include "shell/ChangePasswordDialog.h"
#include "support/DemoServerFixture.h"
#include "support/DialogTestKit.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

class ChangePasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Forces the connection state on, so the dialog sends whatever the machine's network is
        // doing.
        SetInternetConnectedForTests(true);
        session.SetUserName("demo");
        session.SetPassword("demo");
        // The interface data has to load before Login can succeed.
        ASSERT_EQ(session.GetInterfaceData(server.InterfaceUrl()), 200);
        ASSERT_EQ(session.Login(), LoginResult::Succeeded);
        // ChangePassword works on the session set here.
        SetTradingSession(&session);
        // Message boxes are collected instead of shown, so refusals can be compared as text.
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
        // Hidden first, so isVisible checks reflect only what this test changes.
        InformationDialog().hide();
    }
    void TearDown() override {
        InformationDialog().hide();
        SetMessageBoxHandler(nullptr);
        session.SetChangePasswordHandler(nullptr);
        // Logout runs before the session is unset, and queued main thread work drains while the
        // session is still set.
        session.Logout();
        DrainMainThreadQueue();
        SetTradingSession(nullptr);
        // std::nullopt drops the forced connection state.
        SetInternetConnectedForTests(std::nullopt);
    }

    // Opens the dialog, types the three passwords and presses OK; a dialog still open after that
    // is cancelled. Answers whether it stayed open.
    bool Change(const std::string& old, const std::string& fresh, const std::string& confirm) {
        bool stayedOpen = false;
        RunModal(
            [] {
                // ChangePassword blocks in its own modal dialog, so it runs as the modal part; its
                // result is not used.
                ChangePassword();
                return 0;
            },
            [&](QDialog* d) {
                // The login field is filled from the session's user name.
                EXPECT_EQ(d->findChild<QLineEdit*>("LoginEdit")->text(), "demo");
                d->findChild<QLineEdit*>("OldPasswdEdit")->setText(QString::fromStdString(old));
                d->findChild<QLineEdit*>("NewPasswdEdit")->setText(QString::fromStdString(fresh));
                d->findChild<QLineEdit*>("ConfirmPasswdEdit")->setText(QString::fromStdString(confirm));
                Click(d, "OKBitBtn");
                stayedOpen = d->isVisible();
                if (stayedOpen) {
                    Click(d, "CancelBitBtn");
                } else {
                    // After the dialog closes, all three password fields are empty.
                    for (const char* name : {"OldPasswdEdit", "NewPasswdEdit", "ConfirmPasswdEdit"})
                        EXPECT_TRUE(d->findChild<QLineEdit*>(name)->text().isEmpty()) << name;
                }
            });
        // Runs queued main thread work and pending Qt events, so the server's answer reaches the
        // information window before the caller reads it.
        DrainMainThreadQueue();
        QApplication::processEvents();
        return stayedOpen;
    }
    std::string Information() const { return InformationDialog().Text().toStdString(); }

    TDemoServer server;
    TTradingSession session;
    std::vector<std::string> boxes;
};

TEST_F(ChangePasswordTest, RefusalsSendNothing) {
    // A confirmation that differs only in case is refused, and the dialog stays open.
    EXPECT_TRUE(Change("demo", "Secret7", "secret7"));
    EXPECT_EQ(boxes, std::vector<std::string>{"New password and confirm password not equal."});
    boxes.clear();
    // The old password is compared with regard to case; this refusal closes the dialog without
    // sending anything.
    EXPECT_FALSE(Change("Demo", "Secret7", "Secret7"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Incorrect password."});
    EXPECT_TRUE(server.RequestsFor("doChangePassword").empty());
    EXPECT_FALSE(InformationDialog().isVisible());
    // After both refusals the session still holds the old password.
    EXPECT_EQ(session.Password(), "demo");
}

TEST_F(ChangePasswordTest, ServerAcceptsTheNewPassword) {
    EXPECT_FALSE(Change("demo", "Secret7", "Secret7"));
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(server.RequestsFor("doChangePassword").size(), 1u);
    EXPECT_NE(Information().find("The password is replaced successfully."), std::string::npos);
    // On success the session takes the new password.
    EXPECT_EQ(session.Password(), "Secret7");
}

TEST_F(ChangePasswordTest, AnyOtherReplyIsReportedAsAnError) {
    session.SetPassword("stale"); // the server still knows "demo": it refuses the change
    EXPECT_FALSE(Change("stale", "Secret7", "Secret7"));
    ASSERT_EQ(server.RequestsFor("doChangePassword").size(), 1u);
    EXPECT_NE(Information().find("An error has occurred. The system has failed to process your request."),
              std::string::npos);
    EXPECT_EQ(session.Password(), "stale");
}

} // namespace
} // namespace korvane::test
