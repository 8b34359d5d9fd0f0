// A chart window replaces itself for another interval or side through a copy of its desktop
// element, changes between ordinary chart types in place, and clones itself with new pane ids.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/SignalContainer.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/IndicatorViews.h"
#include "market/CandleIntervals.h"
#include "market/MarketFixture.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "shell/DesktopFile.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

class ChartRebuild : public ::testing::Test {
protected:
    ChartRebuild() {
        test::LoadPairs(test::StandardPairs());
        RegisterBuiltinFunctions();
        InitSignalLibraries();
        if (!IndicatorLibrary()->FindByID("{RebuildClose}")) {
            auto d = TSignal::CreateUser();
            d->ID = "{RebuildClose}";
            d->ScriptText = "c1 := C;";
            d->Outputs->AddOutput("").VarName = "c1";
            IndicatorLibrary()->Add(std::move(d));
        }
        WindowManager().SetWindowFactory(ChartWindowType, [](const pugi::xml_node& node) -> IManagedWindow* {
            return ChartWindowFromNode(node);
        });
        WindowManager().SetChartWindowCreator(
            [](int32_t instrument, int32_t interval, const std::string& side, int type) -> IManagedWindow* {
                return NewChartWindow(instrument, interval, side, type);
            });
        window = NewChartWindow(1, 60, "S", 0);
        TGraphicsScreen& model = *window->ChartModel();
        TSignalHolder* instance =
            model.SignalHolders.AddSignalHolder(true, "{RebuildClose}", model.ActiveDataSource());
        instance->SignalValueType = panekind::Indicator;
        instance->FrameUniqueID = 46000.5;
        PlaceIndicatorInstances(*window->Body(), model, window->LayerContainer());
        window->show();
    }
    ~ChartRebuild() override {
        for (QPointer<TGraphBase_Window> w : {window, other})
            delete w.data();
        WindowManager().SetWindowFactory(ChartWindowType, nullptr);
        WindowManager().SetChartWindowCreator(nullptr);
    }
    static std::vector<double> PaneIds(const TGraphBase_Window& w) {
        std::vector<double> ids;
        for (int i = 0; i < w.Body()->GetPaneCount(); ++i)
            ids.push_back(w.Body()->GetPane(i)->UniqueID());
        return ids;
    }

    QPointer<TGraphBase_Window> window, other;
};

} // namespace

TEST_F(ChartRebuild, AnotherIntervalOrSideIsANewWindowWithTheSameIndicators) {
    const auto caption = [](const TGraphBase_Window& w, const char* submenu) {
        return w.Body()->findChild<QAction*>(QString::fromLatin1(submenu))->text().toStdString();
    };
    EXPECT_EQ(caption(*window, "interval_TBSubmenuItem"), IntervalShortName(60));
    EXPECT_EQ(caption(*window, "BidAsk_TBSubmenuItem"), "BID");
    const std::vector<double> panes = PaneIds(*window);
    other = window->ChangeTimeInterval(5);
    ASSERT_TRUE(other);
    ASSERT_NE(other.data(), window.data());
    EXPECT_EQ(other->Interval(), 5);
    EXPECT_EQ(other->Side(), "S");
    const std::vector<double> rebuilt = PaneIds(*other);
    ASSERT_EQ(rebuilt.size(), panes.size()) << "the panes come back with their ids";
    for (size_t i = 0; i < panes.size(); ++i)
        EXPECT_NEAR(rebuilt[i], panes[i], 1e-9); // as saved in a desktop file
    EXPECT_EQ(other->ChartModel()->SignalHolders.Count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the old window closed";

    EXPECT_EQ(caption(*other, "interval_TBSubmenuItem"), IntervalShortName(5));
    window = other->ChangeSide("B");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Side(), "B");
    EXPECT_EQ(caption(*window, "BidAsk_TBSubmenuItem"), "ASK");
    EXPECT_EQ(window->Interval(), 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(other);
}

TEST_F(ChartRebuild, OrdinaryChartTypesChangeInPlace) {
    EXPECT_EQ(window->SetGraphType(1), window.data());
    EXPECT_EQ(window->ChartType(), 1);
    EXPECT_EQ(window->ChartModel()->CandleView()->ChartType(), TChartGraphType::Bars);

    other = window->SetGraphType(8);
    ASSERT_TRUE(other);
    EXPECT_NE(other.data(), window.data());
    EXPECT_EQ(other->Body()->GetPricePane()->Kind(), panekind::Renko);
    EXPECT_EQ(other->Body()->GetPaneCount(), 1) << "a fresh Renko chart";
}

TEST_F(ChartRebuild, BackFromRenkoTheFormerChartReturnsWithItsIndicators) {
    window->setGeometry(40, 50, 700, 500);
    const std::vector<double> panes = PaneIds(*window);
    ASSERT_EQ(panes.size(), 2u);
    QPointer<TGraphBase_Window> renko = window->SetGraphType(8);
    ASSERT_TRUE(renko);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    ASSERT_TRUE(renko->ChartWindowSnapshot());
    EXPECT_EQ(renko->ChartWindowSnapshot().attribute("CurrentGraphType").as_int(), 0);
    EXPECT_EQ(renko->geometry(), QRect(40, 50, 700, 500));

    // Back to bars: the first chart's panes, ids and indicator, at the Renko window's place.
    renko->setGeometry(60, 70, 640, 480);
    other = renko->SetGraphType(1);
    ASSERT_TRUE(other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(renko);
    EXPECT_EQ(other->ChartType(), 1);
    EXPECT_EQ(other->ChartModel()->CandleView()->ChartType(), TChartGraphType::Bars);
    const std::vector<double> restored = PaneIds(*other);
    ASSERT_EQ(restored.size(), panes.size());
    for (size_t i = 0; i < panes.size(); ++i)
        EXPECT_NEAR(restored[i], panes[i], 1e-9);
    EXPECT_EQ(other->ChartModel()->SignalHolders.Count(), 1);
    EXPECT_EQ(other->Body()->GetPane(1)->FirstGraphicsSet()->ViewCount(), 1);
    EXPECT_EQ(other->geometry(), QRect(60, 70, 640, 480));
    // It keeps the Renko chart in turn; Renko to Kagi goes through the kept chart too.
    ASSERT_TRUE(other->ChartWindowSnapshot());
    EXPECT_EQ(other->ChartWindowSnapshot().attribute("CurrentGraphType").as_int(), 8);
    window = other->SetGraphType(8);
    ASSERT_TRUE(window);
    window = window->SetGraphType(9);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ChartType(), 9);
    EXPECT_EQ(window->Body()->GetPricePane()->Kind(), panekind::Kagi);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(other);
}

TEST_F(ChartRebuild, ACloneHasItsOwnPaneIdsAndTheOriginalStays) {
    other = window->CloneChart();
    ASSERT_TRUE(other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window);
    const std::vector<double> mine = PaneIds(*window), theirs = PaneIds(*other);
    ASSERT_EQ(theirs.size(), 2u);
    for (double id : theirs)
        EXPECT_EQ(std::count(mine.begin(), mine.end(), id), 0);
    EXPECT_EQ(other->Body()->GetPricePane()->UniqueID(), other->PricePaneUniqueID());
    const TSignalHolder* copied = other->ChartModel()->SignalHolders.Items(0);
    EXPECT_EQ(copied->FrameUniqueID, theirs[1]) << "the indicator follows its pane to the new id";
    EXPECT_EQ(other->Body()->GetPane(1)->FirstGraphicsSet()->ViewCount(), 1);
}
