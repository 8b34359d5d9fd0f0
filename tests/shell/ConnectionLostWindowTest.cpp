/*
 * Runs the connection-lost dialog's modal countdown at test speed. SetUp sets AutoReconnectTimer
 * to 1 and the dialog's timer interval to one millisecond. It also hands the dialog a state
 * function that counts its calls and returns the fixture's state. Each test then ends ShowModal a
 * different way: the countdown running out, the state turning to 0, or the user unticking
 * auto-reconnect and choosing Work offline. SetUp saves both options and TearDown writes them
 * back, so the shared program options leave each test as they came.
 */
#include "shell/ConnectionLostWindow.h"

#include "settings/ProgramOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The dialog's second is shortened to a millisecond; the connection state is the test's.
class ConnectionLost : public ::testing::Test {
protected:
    void SetUp() override {
        // Reuses the program's options when they already exist, so the saved and restored values
        // are the ones the rest of the program reads.
        options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
        timerWas = options->GetIntDef("AutoReconnectTimer", 10);
        autoWas = options->GetBoolDef("AutoReconnect", true);
        options->SetInt("AutoReconnectTimer", 1);
        dialog.Timer().setInterval(1);
        dialog.SetConnectionState([this] {
            ++stateAsked;
            return state;
        });
    }
    void TearDown() override {
        options->SetInt("AutoReconnectTimer", timerWas);
        options->SetBool("AutoReconnect", autoWas);
    }

    TFormConnectionToServerLostMsgWindow dialog;
    TProgramOptions* options = nullptr;
    int timerWas = 10;
    bool autoWas = true;
    // 2 keeps the connection lost on every tick; 0 makes the dialog end with ConnectionRestored.
    int state = 2;
    int stateAsked = 0;
};

TEST_F(ConnectionLost, ReconnectsByItselfAfterSixtyTicksWithAutoReconnect) {
    options->SetBool("AutoReconnect", true);
    EXPECT_EQ(dialog.ShowModal(), TFormConnectionToServerLostMsgWindow::Reconnect);
    EXPECT_EQ(dialog.Limit(), 60);
    // 59 is one state query for each tick below the limit of 60.
    EXPECT_EQ(stateAsked, 59) << "the state is asked on every tick below the limit";
    EXPECT_FALSE(dialog.findChild<QProgressBar*>("ProgressBar")->isVisible());
}

TEST_F(ConnectionLost, EndsWithFourWhenTheConnectionComesBack) {
    // A zero delay runs this once ShowModal's event loop has started, so a later tick sees the
    // restored state.
    QTimer::singleShot(0, &dialog, [this] { state = 0; });
    EXPECT_EQ(dialog.ShowModal(), TFormConnectionToServerLostMsgWindow::ConnectionRestored);
    EXPECT_LT(stateAsked, 60);
}

TEST_F(ConnectionLost, UntickedBoxKeepsTheDialogOpenAndIsWrittenBack) {
    options->SetBool("AutoReconnect", true);
    bool openAfterCountdown = false;
    // The box starts ticked because AutoReconnect was set true; one click unticks it.
    QTimer::singleShot(0, &dialog, [this] { dialog.findChild<QCheckBox*>("Auto_layoutCheckBox")->click(); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        // The dialog is still open after its timer has stopped and all 59 state queries have run;
        // only the click on Work offline ends ShowModal then.
        if (dialog.isVisible() && !dialog.Timer().isActive() && stateAsked >= 59) {
            openAfterCountdown = true;
            dialog.findChild<QPushButton*>("WorkofflineBitBtn")->click();
        }
    });
    poll.start(5);
    EXPECT_EQ(dialog.ShowModal(), TFormConnectionToServerLostMsgWindow::WorkOffline);
    EXPECT_TRUE(openAfterCountdown);
    EXPECT_FALSE(options->GetBoolDef("AutoReconnect", true));
}

TEST_F(ConnectionLost, ShowsItsTexts) {
    dialog.Localize();
    EXPECT_EQ(dialog.windowTitle(), "Alert");
    EXPECT_EQ(dialog.findChild<QPushButton*>("ReconnectBitBtn")->text(), "Reconnect");
    EXPECT_EQ(dialog.findChild<QPushButton*>("WorkofflineBitBtn")->text(), "Work offline");
    EXPECT_EQ(dialog.findChild<QCheckBox*>("Auto_layoutCheckBox")->text(), "Auto reconnect");
}

} // namespace
} // namespace korvane
