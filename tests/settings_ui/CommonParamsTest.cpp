/*
 * Drives the General properties dialog over a TProgramOptions instance. LoadValues fills the
 * controls from the options and from two seams. StoreValues writes the controls back and at once
 * applies the message poll period, the log switches and the session switch. The interval list and
 * the session actions come in through seams bound for each test, and Restore afterwards undoes
 * those bindings and the global log settings. Numbers out of range are coloured while they are
 * typed, and Cancel leaves the options untouched.
 */
#include "support/DialogTestKit.h"

#include "core/DetailedLog.h"
#include "core/Seam.h"
#include "server/MessagingService.h"
#include "server/ProxyServer.h"
#include "settings/ProgramOptions.h"
#include "settings/ui/CommonParams.h"
#include "settings/ui/SessionSwitches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// Puts the seams and the log switches back however the test ends.
struct Restore {
    // The member initialisers run when Restore is created at the top of a test, so they capture
    // the settings before the test changes them.
    bool logging = DetailedLogging();
    bool daily = DailyLogFiles();
    LogLevel level = ConfiguredLogLevel();
    ~Restore() {
        BindSeam<ICommonParamsLists>(nullptr);
        BindSeam<ISessionSwitches>(nullptr);
        SetDetailedLogging(logging);
        SetDailyLogFiles(daily);
        SetConfiguredLogLevel(level);
    }
};

// Reads the text colour of the spin box's inner line edit, which is where the dialog marks a
// number that is out of range.
QColor TextColour(QSpinBox* spin) {
    return spin->findChild<QLineEdit*>()->palette().color(QPalette::Text);
}

} // namespace

TEST(CommonParams, OkWritesOptionsLogSwitchesAndThePollPeriod) {
    Restore restore;
    TProgramOptions options(nullptr);
    TMessagingService messaging(std::make_shared<TProxyServer>());
    struct : ICommonParamsLists {
        // Three intervals given in minutes: defInterval 60 therefore selects "H1", and list index
        // 2 later stores 1440.
        std::vector<Interval> Intervals() const override { return {{"M1", 1}, {"H1", 60}, {"D1", 1440}}; }
        QList<QPixmap> ChartTypePictures() const override { return {}; }
    } lists;
    BindSeam<ICommonParamsLists>(&lists);
    struct : ISessionSwitches {
        TMessagingService* messaging = nullptr;
        bool plainFirst = false;
        void SetPlainFirst(bool on) override { plainFirst = on; }
        // Forwards the period to the real messaging service, so its Period can be checked after
        // StoreValues.
        void SetMessagingPeriod(int seconds) override { messaging->SetTimerPeriod(seconds); }
    } session;
    session.messaging = &messaging;
    BindSeam<ISessionSwitches>(&session);
    bool& plainFirst = session.plainFirst;
    options.SetInt("defInterval", 60);
    options.SetInt("defCandleStyle", 5);
    SetDetailedLogging(true);

    TCommonParams d(options);
    d.LoadValues();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("General properties"));
    EXPECT_EQ(d.Pages->tabText(1), QStringLiteral("Communication"));
    EXPECT_EQ(d.IntervalCombo->currentText(), QStringLiteral("H1"));
    EXPECT_EQ(d.ChartTypeCombo->currentIndex(), 1); // stored 5 is the second picture
    // The label shows the option's own minimum and maximum.
    EXPECT_EQ(d.RangeLabels["CndlPodval"]->text(), QStringLiteral("(100..5000)"));
    EXPECT_EQ(d.MsgTrackBar->minimum(), 3);
    EXPECT_EQ(d.MsgTrackBar->maximum(), 9);
    EXPECT_TRUE(d.LoggingCheck->isChecked());
    d.show();
    Shot(&d, "general-properties");
    ExpectTidy(&d);
    d.Pages->setCurrentIndex(1);
    Shot(&d, "general-properties-communication");
    ExpectTidy(&d);
    d.Pages->setCurrentIndex(0);

    d.MsgTrackBar->setValue(7);
    d.LoggingCheck->setChecked(false);
    // LockSSLUsing reaches the session through SetPlainFirst, which shows below as plainFirst
    // turning true.
    d.CheckBoxes["LockSSLUsing"]->setChecked(true);
    d.SpinEdits["CndlPodval"]->setValue(2000);
    d.IntervalCombo->setCurrentIndex(2);
    // Entry 7 maps to the stored style 8, as the table in ChartTypeEntriesMapToStoredStyles shows.
    d.ChartTypeCombo->setCurrentIndex(7);
    // Log level entry 3 stores LogLevel::Warn.
    d.LogLevelCombo->setCurrentIndex(3);
    d.StoreValues();
    EXPECT_EQ(options.GetInt("GetMsgRefreshRate"), 7);
    EXPECT_EQ(messaging.Period(), 7);
    EXPECT_FALSE(DetailedLogging()); // at once, not at the next start
    EXPECT_FALSE(options.GetBool("EnableLogging"));
    EXPECT_TRUE(plainFirst);
    EXPECT_EQ(options.GetInt("CndlPodval"), 2000);
    EXPECT_EQ(options.GetInt("defInterval"), 1440);
    EXPECT_EQ(options.GetInt("defCandleStyle"), 8);
    EXPECT_EQ(ConfiguredLogLevel(), LogLevel::Warn);
}

TEST(CommonParams, OutOfRangeNumbersAreMarkedAndCancelChangesNothing) {
    Restore restore;
    TProgramOptions options(nullptr);
    TCommonParams d(options);
    d.LoadValues();
    QSpinBox* history = d.SpinEdits["CndlPodval"];
    QLineEdit* edit = history->findChild<QLineEdit*>();
    edit->setText(QStringLiteral("50")); // below the option's 100
    EXPECT_EQ(TextColour(history), QColor(Qt::red));
    edit->setText(QStringLiteral("abc")); // not a number: the colour stays
    EXPECT_EQ(TextColour(history), QColor(Qt::red));
    edit->setText(QStringLiteral("300"));
    EXPECT_EQ(TextColour(history), QColor(Qt::black));

    const int before = options.GetInt("CndlPodval");
    // Runs the dialog modally and presses Cancel from inside it; the option must keep its value.
    const int result =
        RunModal([&] { return d.Execute(); }, [](QDialog* dialog) { Click(dialog, "ButtonCancel"); });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(options.GetInt("CndlPodval"), before);
}

TEST(CommonParams, ChartTypeEntriesMapToStoredStyles) {
    const int styles[8] = {0, 5, 1, 2, 3, 6, 7, 8};
    for (int entry = 0; entry < 8; ++entry) {
        EXPECT_EQ(ChartStyleForEntry(entry), styles[entry]);
        EXPECT_EQ(ChartTypeEntryForStyle(styles[entry]), entry);
    }
    // A stored style that has no entry, such as 4, falls back to the first entry.
    EXPECT_EQ(ChartTypeEntryForStyle(4), 0);
}
