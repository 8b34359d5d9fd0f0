// "Scale options" of a pane: the typed range becomes the pane's price range, both decimal marks
// read, a bad price or a range of no height keeps the dialog open, and the 1:1 switch locks the
// chart's scales.
#include "dialogs/ScaleOptions.h"
#include "dialogs/DialogsFixture.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "market/MarketFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

class ScaleOptions : public test::DialogsTest {
protected:
    // The chart is built in the constructor: 30 hourly candles on a 60-minute chart, shown at
    // 700x500. The update and the event pass then let the panes lay out before a test reads the
    // axis.
    ScaleOptions() {
        test::LoadPairs(test::StandardPairs());
        window.InitChart(1, 60, TQuoteSide::Bid, 0);
        window.resize(700, 500);
        window.show();
        TSSGraphicsView& view = *window.ChartModel()->CandleView();
        for (int i = 0; i < 30; ++i) {
            // i / 24.0 of a day is one hour per candle, matching the period of 60.
            const TDateTime t = EncodeDateTime(2026, 3, 4, 0, 0) + i / 24.0;
            view.AddCandle(true, 1.2550, 1.2560, 1.2600, 1.2500, t, t, 1);
        }
        window.WMChartUpdate(chartflag::NewRates | chartflag::Relayout);
        QCoreApplication::processEvents();
    }
    TGrFrame& Price() { return *window.Body()->GetPricePane(); }
    TVGridDescr& Axis() { return Price().FirstGraphicsSet()->PriceAxis(); }

    TGraphBase_Window window;
};

} // namespace

// Both "1.3000" and "1,2000" are read, giving origin 1.2 and span 0.1. Accepting a range also
// clears the body's DefaultSettings.
TEST_F(ScaleOptions, TheTypedRangeIsShownWithEitherDecimalMark) {
    TScaleOpt dialog(Price());
    EXPECT_FALSE(dialog.OneToOne()->isChecked());
    EXPECT_FALSE(dialog.MaxEdit()->text().isEmpty());
    dialog.MaxEdit()->setText(QStringLiteral("1.3000"));
    dialog.MinEdit()->setText(QStringLiteral("1,2000"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NEAR(Axis().Origin(), 1.2, 1e-6);
    EXPECT_NEAR(Axis().Origin() + Axis().Span(), 1.3, 1e-6);
    EXPECT_FALSE(window.Body()->DefaultSettings);
    EXPECT_FALSE(window.Body()->IsScale11Active());
}

TEST_F(ScaleOptions, ABadPriceKeepsTheDialogOpenAndChangesNothing) {
    TScaleOpt dialog(Price());
    dialog.MinEdit()->setText(QStringLiteral("low"));
    const double origin = Axis().Origin();
    // The refusal's message box is closed as soon as it shows.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Origin and DefaultSettings are unchanged after the refusal.
    EXPECT_EQ(Axis().Origin(), origin);
    EXPECT_TRUE(window.Body()->DefaultSettings);
}

TEST_F(ScaleOptions, BoundsThatAreOnePriceOrUpsideDownAreRefused) {
    TScaleOpt dialog(Price());
    const double origin = Axis().Origin(), span = Axis().Span();
    // "1.2500" and "1,25" read as the same price, and the second pair has max below min. The
    // dialog stays open after each refusal, so one dialog serves both pairs.
    for (auto [max, min] : {std::pair{"1.2500", "1,25"}, std::pair{"1.2000", "1.3000"}}) {
        dialog.MaxEdit()->setText(QString::fromLatin1(max));
        dialog.MinEdit()->setText(QString::fromLatin1(min));
        AnswerNext(&dialog, [](QDialog* box) { box->accept(); });
        dialog.accept();
    }
    // The messages arrive in loop order, one per refused pair, and are compared verbatim.
    EXPECT_EQ(answered, (std::vector<std::string>{"Min and Max value can not be equals",
                                                  "Pleas input valid min value"}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Axis().Origin(), origin);
    EXPECT_EQ(Axis().Span(), span);
    EXPECT_TRUE(window.Body()->DefaultSettings);
}

TEST_F(ScaleOptions, TheOneToOneSwitchLocksTheScales) {
    if (Price().IsAutoSize())
        Price().ToggleAutoSize(); // the 1:1 scale holds only while the prices keep their own scale
    TScaleOpt dialog(Price());
    // Turning the switch on disables the range edits. Accepting then stores the choice in the
    // body's properties and makes the 1:1 scale active.
    dialog.OneToOne()->setChecked(true);
    EXPECT_FALSE(dialog.MaxEdit()->isEnabled());
    dialog.accept();
    EXPECT_EQ(window.Body()->Properties().Integers[203], 1);
    EXPECT_TRUE(window.Body()->IsScale11Active());
}
