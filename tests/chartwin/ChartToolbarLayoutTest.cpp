// The chart toolbar's layout: the default items at first, the preset offered by the
// customisation dialog, and one layout shown by every chart.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "market/MarketFixture.h"
#include "shell/CustomizeToolbarForm.h"
#include "shell/ToolbarLayout.h"
#include "shell/WindowManager.h"
#include "support/DialogTestKit.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

using Names = std::vector<std::string>;

class ChartToolbarLayout : public ::testing::Test {
protected:
    ChartToolbarLayout() {
        test::LoadPairs(test::StandardPairs());
        CreateToolbarLayoutManager();
        for (auto& w : windows) {
            w = std::make_unique<TGraphBase_Window>();
            w->InitChart(1, 5, "S", 0);
            WindowManager().RegisterWindow(w.get());
        }
    }
    ~ChartToolbarLayout() override {
        for (auto& w : windows) {
            WindowManager().UnregisterWindow(w.get(), true);
            w.reset();
        }
        FreeToolbarLayoutManager();
    }
    static Names Shown(const TGraphBase_Window& w) {
        Names out;
        for (QAction* a : w.Body()->Toolbar()->actions())
            if (a->isVisible())
                out.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
        return out;
    }

    std::unique_ptr<TGraphBase_Window> windows[2];
};

} // namespace

TEST_F(ChartToolbarLayout, CustomizingTheToolbarOfOneChartChangesEveryChart) {
    TToolbarLayout* layout = GetToolbarLayoutManager().FindLayout("ChartToolsTBToolbar");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->CurrentItems, ChartToolbarDefaultItems());
    EXPECT_EQ(layout->ProfessionalItems, ChartToolbarDefaultItems());
    EXPECT_EQ(layout->LiteItems, ChartToolbarPresetItems());
    EXPECT_EQ(layout->Wrappers.Count(), 23) << "every item of the toolbar can be placed";
    EXPECT_EQ(Shown(*windows[0]), ChartToolbarDefaultItems());

    // The toolbar's popup offers the dialog; its preset becomes every chart's layout.
    QToolBar& bar = *windows[1]->Body()->Toolbar();
    bool closed = false;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ASSERT_EQ(popup->objectName().toStdString(), "ChartToolsPopupMenu");
            QAction* customize = popup->findChild<QAction*>(QStringLiteral("CustomizeTBItem"));
            ASSERT_TRUE(customize && customize->isEnabled());
            EXPECT_EQ(customize->text().toStdString(), "Customize...");
            customize->trigger();
            popup->close();
        } else if (auto* form = qobject_cast<TCustomizeToolbarForm*>(QApplication::activeModalWidget())) {
            form->LiteTBItem->trigger();
            test::Click(form, "CloseButton");
            closed = true;
        }
    });
    driver.start();
    emit bar.customContextMenuRequested(QPoint(2, 2));
    for (int i = 0; i < 400 && !closed; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(closed) << "the customisation dialog came up";
    QApplication::processEvents();
    EXPECT_EQ(layout->CurrentItems, ChartToolbarPresetItems());
    for (auto& w : windows)
        EXPECT_EQ(Shown(*w), ChartToolbarPresetItems());
    EXPECT_FALSE(windows[0]->Body()->findChild<QAction*>(QStringLiteral("MCRates_TBSubmenuItem"))->isVisible());

    // A chart opened afterwards shows the same.
    TGraphBase_Window third;
    third.InitChart(1, 60, "S", 0);
    EXPECT_EQ(Shown(third), ChartToolbarPresetItems());
}
