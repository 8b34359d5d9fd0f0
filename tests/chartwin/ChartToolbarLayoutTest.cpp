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
#include <QHelpEvent>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <set>

using namespace korvane;

namespace {

using Names = std::vector<std::string>;

class ChartToolbarLayout : public ::testing::Test {
protected:
    // Loads the pairs, creates the toolbar layout manager, then builds two charts and registers
    // each with the window manager. The destructor undoes this in reverse: each window is
    // unregistered and destroyed before the layout manager is freed.
    ChartToolbarLayout() {
        test::LoadPairs(test::StandardPairs());
        // Created before any window, so both charts start from the manager's layout for
        // "ChartToolsTBToolbar", which the test reads back.
        CreateToolbarLayoutManager();
        for (auto& w : windows) {
            w = std::make_unique<TGraphBase_Window>();
            w->InitChart(1, 5, TQuoteSide::Bid, 0);
            // Both charts are registered, yet the test customises only the second and then expects
            // the first to change as well.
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
    // Lists the toolbar's visible actions in order, with each separator as "-" and every other
    // action by its object name. This makes the result comparable with the item lists, for example
    // {"ShowGridTBItem", "-", "Zoom_TTBItemEh"}.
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
    // Looked up by the toolbar's object name. A null result means the manager holds no layout for
    // it, and the rest of the test would have nothing to read.
    TToolbarLayout* layout = GetToolbarLayoutManager().FindLayout("ChartToolsTBToolbar");
    ASSERT_NE(layout, nullptr);
    // Both the current and the professional lists start as the defaults. The lite list is the
    // preset that the dialog's lite item applies later.
    EXPECT_EQ(layout->CurrentItems, ChartToolbarDefaultItems());
    EXPECT_EQ(layout->ProfessionalItems, ChartToolbarDefaultItems());
    EXPECT_EQ(layout->LiteItems, ChartToolbarPresetItems());
    EXPECT_EQ(layout->Wrappers.Count(), 23) << "every item of the toolbar can be placed";
    EXPECT_EQ(Shown(*windows[0]), ChartToolbarDefaultItems());

    // The toolbar's popup offers the dialog; its preset becomes every chart's layout.
    QToolBar& bar = *windows[1]->Body()->Toolbar();
    bool closed = false;
    // The popup and the modal dialog each run their own event loop and block the test's code until
    // they close. This timer fires inside those loops every 5 ms, so the test can act on whichever
    // of the two is open.
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // While the popup is open, the timer checks the popup's name, triggers its enabled
        // "Customize..." item, which brings up the dialog, and closes the popup. Later ticks then
        // find the modal form.
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ASSERT_EQ(popup->objectName().toStdString(), "ChartToolsPopupMenu");
            QAction* customize = popup->findChild<QAction*>(QStringLiteral("CustomizeTBItem"));
            ASSERT_TRUE(customize && customize->isEnabled());
            EXPECT_EQ(customize->text().toStdString(), "Customize...");
            customize->trigger();
            popup->close();
        } else if (auto* form = qobject_cast<TCustomizeToolbarForm*>(QApplication::activeModalWidget())) {
            // Applies the preset and closes the dialog through its button. Setting `closed` ends
            // the wait loop below.
            form->LiteTBItem->trigger();
            test::Click(form, "CloseButton");
            closed = true;
        }
    });
    driver.start();
    // Emitting the signal opens the popup just as a right click at (2, 2) on the toolbar would,
    // with no real mouse input.
    emit bar.customContextMenuRequested(QPoint(2, 2));
    // Waits at most 400 rounds of up to 5 ms each, about 2 s, and stops as soon as the driver has
    // closed the dialog.
    for (int i = 0; i < 400 && !closed; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(closed) << "the customisation dialog came up";
    // One more round delivers any events still queued from the dialog's close before the layout
    // and the toolbars are read.
    QApplication::processEvents();
    EXPECT_EQ(layout->CurrentItems, ChartToolbarPresetItems());
    for (auto& w : windows)
        EXPECT_EQ(Shown(*w), ChartToolbarPresetItems());
    // The rates submenu is absent from the preset list, so its action stays in the toolbar but
    // hidden.
    EXPECT_FALSE(windows[0]->Body()->findChild<QAction*>(QStringLiteral("MCRates_TBSubmenuItem"))->isVisible());

    // A chart opened afterwards shows the same.
    TGraphBase_Window third;
    // This third chart is never registered with the window manager. It still shows the preset, so
    // a new chart takes its layout from the shared manager.
    third.InitChart(1, 60, TQuoteSide::Bid, 0);
    EXPECT_EQ(Shown(third), ChartToolbarPresetItems());
}

// The command items show their pictures, not glyphs, with their hints as tooltips; the account
// selector's picture follows whose trades it shows and how.
TEST_F(ChartToolbarLayout, ItemsShowTheirPicturesWithTheirHints) {
    TGrFrameSet& body = *windows[0]->Body();
    // Shown, so that the buttons exist as real widgets for the hover and picture checks.
    windows[0]->show();
    QToolBar& bar = *body.Toolbar();
    const std::pair<const char*, const char*> items[] = {
        {"AutoSCroll_TTBItemEh", "Auto-Scroll to Current Time"},
        {"AutoZoomV_TTBItemEh", "Autosize Vertically"},
        {"ShowGridTBItem", "Show Grid"},
        {"ShowCrossHairTBItem", "Show Cross Hair"},
        {"Inspect_TTBItemEh", "Inspect"},
        {"clone_TTBItemEh", "Clone chart"},
        {"Zoom_TTBItemEh", "Zoom"},
        {"ZoomOut_TTBItemEh", "Horizontal Zoom Out"},
        {"ZoomIn_TTBItemEh", "Horizontal Zoom In"},
        {"VzoomIn_TTBItemEh", "Vertical Zoom In"},
        {"VzoomOut_TTBItemEh", "Vertical Zoom Out"},
        {"UndoZoom_TTBItemEh", "Undo Zoom"},
        {"DefaultVertScale_TTBItemEh", "Default Vertical Scale"},
        {"DefaultHorScale_TTBItemEh", "Default Horizontal Scale"},
        {"DefaultScales_TTBItemEh", "Default Scales"},
        {"accounts_TBSubmenuItem", "All Accounts/Position"},
    };
    // Holds the raw bytes of each 16×16 picture. Identical pictures collapse into one entry, so
    // the count below equals the number of items only when all 16 pictures differ.
    std::set<QByteArray> pictures;
    for (const auto& [name, hint] : items) {
        // widgetForAction returns the toolbar's button for the action. The cast yields null if the
        // action has no button there or the button is not a QToolButton.
        auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(body.findChild<QAction*>(name)));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        EXPECT_EQ(button->toolTip().toStdString(), hint) << name;
        const QImage picture = button->icon().pixmap(16, 16).toImage();
        pictures.insert(
            QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), std::size(items)) << "no two pictures alike";
    // Hovering shows the hint, also over a chart that is not the active window (Qt shows hints
    // there only for a window with that attribute): charts lie side by side.
    EXPECT_TRUE(windows[0]->testAttribute(Qt::WA_AlwaysShowToolTips));
    for (const char* name : {"ZoomIn_TTBItemEh", "accounts_TBSubmenuItem"}) {
        QWidget* button = bar.widgetForAction(body.findChild<QAction*>(name));
        // A synthetic tooltip request at (3, 3) inside the button, with the matching global point.
        // It is delivered synchronously, so QToolTip::text can be read right after.
        QHelpEvent hover(QEvent::ToolTip, QPoint(3, 3), button->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(button, &hover);
        EXPECT_EQ(QToolTip::text(), button->toolTip()) << name;
        // Hidden so that the next button starts with no tip showing.
        QToolTip::hideText();
    }
    // The currency board keeps its caption.
    auto* board =
        qobject_cast<QToolButton*>(bar.widgetForAction(body.findChild<QAction*>("HSwnd_TTBItemEh")));
    ASSERT_NE(board, nullptr);
    // This item keeps its text caption rather than being shown as a picture only.
    EXPECT_EQ(board->text().toStdString(), "Q");
    EXPECT_EQ(board->toolTip().toStdString(), "Currency board");

    // Expected picture indices: display mode 2 gives 4 for one account and 5 for all accounts, and
    // mode 3 with all accounts gives -1.
    TTradeLineSettings settings;
    settings.AllAccounts = false;
    settings.DisplayMode = 2;
    EXPECT_EQ(AccountDisplayImageIndex(settings), 4);
    settings.AllAccounts = true;
    EXPECT_EQ(AccountDisplayImageIndex(settings), 5);
    settings.DisplayMode = 3;
    EXPECT_EQ(AccountDisplayImageIndex(settings), -1);
}
