#include "core/ui/BrowserTreeFrame.h"
#include "core/Dictionary.h"
#include "support/DialogTestKit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace korvane;

namespace {

// A named node such as a server or an instrument of the navigator.
class TNamedObject : public TTreeBrowserObject {
public:
    explicit TNamedObject(const std::string& name) : FName(name) { SetCaption(name); }
    void GetName(std::string& name) const override { name = FName; }

private:
    std::string FName;
};

void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void ClickAt(TBrowserTreeView* view, QPoint pos) {
    SendMouse(view->viewport(), QEvent::MouseButtonPress, pos);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, pos);
}

QPoint CenterOf(TBrowserTreeView* view, TTreeNode* node) {
    return view->visualRect(view->IndexOf(node)).center();
}

QIcon Swatch(QColor color) {
    QPixmap p(16, 16);
    p.fill(color);
    return QIcon(p);
}

struct FrameFixture : ::testing::Test {
    TBrowserTreeFrame frame;
    TBrowserTreeView* tree = frame.TreeView();
    void SetUp() override {
        frame.resize(260, 300);
        frame.show();
    }
};

} // namespace

TEST_F(FrameFixture, AddedObjectsShowAsNodesThatRunTheirActions) {
    frame.SetImageList({Swatch(Qt::darkGreen), Swatch(Qt::darkBlue)});
    TNamedObject charts("Charts");
    charts.SetImageIndex(1);
    int newChartRuns = 0;
    std::string command;
    TActionInTree newChart([&] { ++newChartRuns; }, "New chart");
    TActionInTree noAction(nullptr, "Nothing");
    TActionInTreeExt ext("EUR/USD", [&](const std::string& caption) { command = caption; });
    newChart.SetImageIndex(0);

    TTreeNode* root = charts.AddToTree(*tree, nullptr);
    TTreeNode* newChartNode = newChart.AddToTree(*tree, root);
    TTreeNode* noActionNode = noAction.AddToTree(*tree, root);
    TTreeNode* extNode = ext.AddToTree(*tree, root);
    tree->expandAll();

    const QModelIndex rootIndex = tree->IndexOf(root);
    EXPECT_EQ(rootIndex.data().toString(), "Charts");
    EXPECT_EQ(tree->model()->rowCount(rootIndex), 3);
    EXPECT_EQ(tree->IndexOf(newChartNode).data().toString(), "New chart");
    EXPECT_EQ(newChartNode->Data(), &newChart);
    auto centerPixel = [&](TTreeNode* node) {
        return tree->IndexOf(node)
            .data(Qt::DecorationRole)
            .value<QIcon>()
            .pixmap(16, 16)
            .toImage()
            .pixelColor(8, 8);
    };
    EXPECT_EQ(centerPixel(newChartNode), QColor(Qt::darkGreen));
    EXPECT_EQ(centerPixel(root), QColor(Qt::darkBlue));
    EXPECT_EQ(centerPixel(noActionNode).alpha(), 0); // image index -1: a blank the size of the images

    ClickAt(tree, CenterOf(tree, newChartNode));
    EXPECT_EQ(tree->Selected(), newChartNode);
    EXPECT_EQ(newChartRuns, 1);
    ClickAt(tree, CenterOf(tree, noActionNode));
    EXPECT_EQ(newChartRuns, 1);
    ClickAt(tree, CenterOf(tree, extNode));
    EXPECT_EQ(command, "EUR/USD");

    test::Shot(&frame, "browser_tree_frame");
}

TEST_F(FrameFixture, PressOffTheNodesSuppressesTheClick) {
    int clicks = 0, frameChanges = 0;
    TNamedObject a("A");
    a.OnClick = [&](ITreeBrowserView&) { ++clicks; };
    frame.OnChange = [&](TBrowserTreeFrame&) { ++frameChanges; };
    TTreeNode* node = a.AddToTree(*tree, nullptr);
    ClickAt(tree, CenterOf(tree, node));
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(frameChanges, 0);

    const QPoint empty(10, tree->viewport()->height() - 5);
    ASSERT_FALSE(tree->indexAt(empty).isValid());
    ClickAt(tree, empty);
    EXPECT_TRUE(frame.PressedOffNodes());
    EXPECT_EQ(tree->Selected(), node);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FrameFixture, PressTogglesExpansionAndReportsTheButton) {
    TNamedObject parent("Parent"), child("Child");
    std::vector<TMouseButton> buttons;
    parent.OnMouseDown = [&](ITreeBrowserView&, TMouseButton b, int, int, TShiftState) {
        buttons.push_back(b);
    };
    TTreeNode* p = parent.AddToTree(*tree, nullptr);
    child.AddToTree(*tree, p);
    const QModelIndex pi = tree->IndexOf(p);
    EXPECT_FALSE(tree->isExpanded(pi));
    ClickAt(tree, CenterOf(tree, p));
    EXPECT_TRUE(tree->isExpanded(pi));
    ClickAt(tree, CenterOf(tree, p));
    EXPECT_FALSE(tree->isExpanded(pi));
    SendMouse(tree->viewport(), QEvent::MouseButtonPress, CenterOf(tree, p), Qt::RightButton);
    EXPECT_EQ(buttons, (std::vector{TMouseButton::mbLeft, TMouseButton::mbLeft, TMouseButton::mbRight}));
}

// Servers › a server was clicked (its editor opened and was cancelled); a click on another
// node's expand button then only opens or closes that node.
TEST_F(FrameFixture, AnExpandButtonOnlyOpensOrClosesItsNode) {
    TNamedObject server("Demo"), properties("Properties"), child("Colours");
    int serverClicks = 0, serverPresses = 0, propertiesClicks = 0;
    server.OnClick = [&](ITreeBrowserView&) { ++serverClicks; };
    server.OnMouseDown = [&](ITreeBrowserView&, TMouseButton, int, int, TShiftState) { ++serverPresses; };
    properties.OnClick = [&](ITreeBrowserView&) { ++propertiesClicks; };
    TTreeNode* s = server.AddToTree(*tree, nullptr);
    TTreeNode* p = properties.AddToTree(*tree, nullptr);
    child.AddToTree(*tree, p);
    ClickAt(tree, CenterOf(tree, s));
    ASSERT_EQ(serverClicks, 1);

    const QRect item = tree->visualRect(tree->IndexOf(p));
    const QPoint button(item.left() - tree->indentation() / 2, item.center().y());
    for (const bool expanded : {true, false}) {
        ClickAt(tree, button);
        EXPECT_EQ(tree->isExpanded(tree->IndexOf(p)), expanded);
    }
    EXPECT_EQ(serverClicks, 1) << "the server's editor does not open again";
    EXPECT_EQ(serverPresses, 1);
    EXPECT_EQ(propertiesClicks, 0);
    EXPECT_EQ(tree->Selected(), s);

    ClickAt(tree, CenterOf(tree, p)); // the node itself: chosen, opened and clicked
    EXPECT_EQ(tree->Selected(), p);
    EXPECT_TRUE(tree->isExpanded(tree->IndexOf(p)));
    EXPECT_EQ(propertiesClicks, 1);
    EXPECT_EQ(serverClicks, 1);
}

TEST_F(FrameFixture, LeavingANodeCanBeVetoed) {
    TNamedObject a("A"), b("B");
    std::vector<std::string> events;
    bool allow = false;
    a.OnLeave = [&](ITreeBrowserView&) { events.push_back("leave A"); };
    a.OnChanging = [&](ITreeBrowserView&, TTreeNode* to, bool& ok) {
        events.push_back("changing A to " + std::string(to && to->Data() == &b ? "B" : "?"));
        ok = allow;
    };
    b.OnChange = [&](ITreeBrowserView&, TTreeNode*) { events.push_back("change B"); };
    TTreeNode* na = a.AddToTree(*tree, nullptr);
    TTreeNode* nb = b.AddToTree(*tree, nullptr);
    tree->Select(na);
    events.clear();

    ClickAt(tree, CenterOf(tree, nb));
    EXPECT_EQ(tree->Selected(), na);
    EXPECT_TRUE(tree->selectionModel()->isSelected(tree->IndexOf(na)));
    EXPECT_FALSE(tree->selectionModel()->isSelected(tree->IndexOf(nb)));
    EXPECT_EQ(events, (std::vector<std::string>{"leave A", "changing A to B"}));

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(tree, &down); // the keyboard is vetoed the same way
    EXPECT_EQ(tree->Selected(), na);

    allow = true;
    QApplication::sendEvent(tree, &down);
    EXPECT_EQ(tree->Selected(), nb);
    EXPECT_TRUE(tree->selectionModel()->isSelected(tree->IndexOf(nb)));
    tree->Select(na);
    EXPECT_TRUE(tree->selectionModel()->isSelected(tree->IndexOf(na)));
    events.clear();
    ClickAt(tree, CenterOf(tree, nb));
    EXPECT_EQ(tree->Selected(), nb);
    EXPECT_EQ(events, (std::vector<std::string>{"leave A", "changing A to B", "change B"}));
}

TEST_F(FrameFixture, SelectByNamePicksTheLastMatch) {
    TNamedObject server("Demo"), eur("EUR/USD"), eurAgain("EUR/USD"), gbp("GBP/USD");
    TTreeNode* s = server.AddToTree(*tree, nullptr);
    eur.AddToTree(*tree, s);
    TTreeNode* gbpNode = gbp.AddToTree(*tree, s);
    TTreeNode* last = eurAgain.AddToTree(*tree, nullptr);
    frame.SelectByName("GBP/USD");
    EXPECT_EQ(tree->Selected(), gbpNode);
    frame.SelectByName("USD/JPY");
    EXPECT_EQ(tree->Selected(), gbpNode);
    frame.SelectByName("EUR/USD");
    EXPECT_EQ(tree->Selected(), last);
    EXPECT_TRUE(tree->selectionModel()->isSelected(tree->IndexOf(last)));
    EXPECT_FALSE(tree->selectionModel()->isSelected(tree->IndexOf(gbpNode)));
    frame.SelectByName("eur/usd"); // exact comparison
    EXPECT_EQ(tree->Selected(), last);
}

TEST_F(FrameFixture, PagesAndTheirLocalizedCaptions) {
    QTabWidget* pages = frame.findChild<QTabWidget*>("BrowserPageControl");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentWidget()->objectName(), "TradingTabSheet");
    EXPECT_NE(frame.findChild<TBrowserTreeView*>("TreeView"), nullptr);
    EXPECT_NE(frame.findChild<TBrowserTreeView*>("OptionsTreeView"), nullptr);
    frame.Localize();
    EXPECT_EQ(pages->tabText(0), "Trading");
    EXPECT_EQ(pages->tabText(1), "Options");
    Dictionary().AddTerm(1, "NavigatorWTrading", "Handel");
    frame.Localize();
    EXPECT_EQ(pages->tabText(0), "Handel");
    EXPECT_EQ(pages->tabText(1), "Options");
}
