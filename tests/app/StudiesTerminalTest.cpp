// Indicators on the running terminal's chart: the pane menu's selector adds one on a pane of its
// own, the pane question offers the chart's panes for a user indicator, and the studies window
// lists and deletes them.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "alerts/IndicatorUseCounts.h"
#include "alerts/StudyPlacement.h"
#include "alerts/ui/ScriptEditorWindow.h"
#include "alerts/ui/SelectFrameDialog.h"
#include "alerts/ui/StudyAttach.h"
#include "chart/GraphicsScreen.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/IndicatorViews.h"
#include "chartwin/PaneMenu.h"
#include "core/Seam.h"
#include "core/ui/InformationDialog.h"
#include "script/SignalList.h"
#include "shell/ChartDefinitionAttach.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <optional>

using namespace korvane;
using namespace korvane::test;

namespace {

// Looks the definition up in the shared indicator library by display name with a linear scan, and
// the first match wins. A missing name throws, so a test stops rather than go on without the
// definition. The reference points into the library and stays valid while the library keeps the
// item.
TSignal& LibraryIndicator(const std::string& name) {
    TSignalList& library = *IndicatorLibrary();
    for (int i = 0; i < library.Count(); ++i)
        if (library.GetItem(i).SigName == name)
            return library.GetItem(i);
    throw std::runtime_error("no indicator " + name);
}

// An indicator of the library made for these tests (kept between them): the script computes a1.
TSignal& MadeIndicator(const std::string& id, const std::string& script, int32_t placement,
                       bool standard = false, int32_t valueType = 0) {
    // Definitions stay in the library between tests, so a second call with the same id returns the
    // kept one and ignores the other arguments. For example, a later call with another placement
    // still gets the first call's placement.
    if (TSignal* kept = IndicatorLibrary()->FindByID(id))
        return *kept;
    auto d = TSignal::CreateUser();
    d->ID = id;
    // The name is the id without its first and last characters: "{StudiesAsk}" gives "StudiesAsk",
    // the text the studies window shows and the edit test searches for.
    d->SigName = id.substr(1, id.size() - 2);
    d->ScriptText = script;
    // One unnamed output bound to the variable a1, which every script in these tests assigns.
    d->Outputs->AddOutput("").VarName = "a1";
    d->Placement = placement;
    d->Standard = standard;
    d->SignalValueType = valueType;
    // The library takes the new definition and returns a reference to the stored item, which
    // callers keep across the test.
    return IndicatorLibrary()->Add(std::move(d));
}

// A user indicator that asks for its pane.
TSignal& AskingIndicator() {
    // Placement 0 on a non-standard definition is what leads to the "Select frame" question in the
    // first test.
    return MadeIndicator("{StudiesAsk}", "a1 := C;", 0);
}

// Builds the pane's context menu as if it were opened at a point inside the pane, then triggers
// the named action. An absent or disabled item fails the assertion and triggers nothing.
void TriggerPaneItem(TGrFrame& pane, const char* name) {
    auto menu = BuildPaneMenu(pane, QPoint(20, 20));
    QAction* item = PaneMenuItem(*menu, name);
    ASSERT_TRUE(item && item->isEnabled()) << name;
    item->trigger();
}

} // namespace

// The demo's terminal, logged in, with its desktop chart showing the price pane alone.
class StudiesTerminal : public Terminal {
protected:
    // Each test gets a fresh start-up and composition, made after the base set-up has written the
    // server and ini files. The pane count must start at 1, because the counts asserted later are
    // measured from the price pane alone.
    void SetUp() override {
        Terminal::SetUp();
        terminal.emplace();
        composition.emplace();
        StartAndLogInAsDemo(*terminal);
        chart = ShownDesktopChart();
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(chart->Body()->GetPaneCount(), 1);
    }
    // The composition is destroyed before the terminal, the reverse of their making. The base
    // tear-down then drains the main-thread queue.
    void TearDown() override {
        composition.reset();
        terminal.reset();
        Terminal::TearDown();
    }

    // These are optionals so that SetUp builds them only after the base set-up and TearDown can
    // end them in a chosen order.
    std::optional<TTerminalStartup> terminal;
    std::optional<TTerminalComposition> composition;
    // Not owned here; the window manager holds the window.
    TGraphBase_Window* chart = nullptr;
};

TEST_F(StudiesTerminal, ATraderAddsListsAndDeletesIndicatorsOnTheLiveChart) {
    TGraphBase_Window& window = *chart;
    TGrFrameSet& body = *window.Body();
    TGrFrame& price = *body.GetPricePane();
    const TSignal& momentum = LibraryIndicator("Momentum");
    // The library and its use counts outlast a single test, so only the rise of one from this
    // value is checked.
    const int usedBefore = IndicatorUseCounts().UseCount(momentum.ID);

    // "Add Indicator": the selector, then the new instance's dialog; Momentum takes a pane of its own.
    std::vector<std::string> answered;
    RunModal(
        [&] {
            TriggerPaneItem(price, "NewAddIndicator");
            return 0;
        },
        [&](QDialog* selector) {
            EXPECT_EQ(selector->windowTitle().toStdString(), "Select Indicator");
            // Category 0 is chosen before the exact-match search so that the list offers Momentum,
            // and exactly one line must match.
            selector->findChild<QComboBox*>(QStringLiteral("CategoryComboBox"))->setCurrentIndex(0);
            auto* list = selector->findChild<QListWidget*>(QStringLiteral("lbList"));
            const QList<QListWidgetItem*> found =
                list->findItems(QStringLiteral("Momentum"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            list->setCurrentItem(found.front());
            // The answer is armed before Add is clicked, because Add opens the instance dialog
            // modally and the click returns only once that dialog closes. The answered dialog is
            // recorded in `answered`.
            AnswerNextModal(selector, answered,
                            [](QDialog* instanceDialog) { Click(instanceDialog, "OKButton"); });
            Click(selector, "AddButton");
        });
    ASSERT_EQ(answered.size(), 1u) << "the instance dialog was shown";
    ASSERT_EQ(body.GetPaneCount(), 2);
    // The selector's addition is the second pane, right after the price pane.
    TGrFrame& added = *body.GetPane(1);
    EXPECT_EQ(added.Kind() & 0xFFFF, 7u);
    EXPECT_EQ(added.SignalValueType(), 7);
    EXPECT_EQ(IndicatorUseCounts().UseCount(momentum.ID), usedBefore + 1);
    TGraphicsScreen& model = *window.ChartModel();
    // The new instance is the second holder. It is tied to its pane by the pane's unique id, not
    // by a pointer.
    ASSERT_EQ(model.SignalHolders.Count(), 2);
    TSignalHolder& instance = *model.SignalHolders.Items(1);
    EXPECT_EQ(instance.FrameUniqueID, added.UniqueID());
    TGraphicsView* view = FindIndicatorView(model, instance);
    ASSERT_NE(view, nullptr);
    // The values are computed after the attach returns, so the test waits up to 20 s for more than
    // 10 candles.
    EXPECT_TRUE(PumpUntil([&] { return view->CandleCount() > 10; }, 20000)) << "Momentum is computed";

    // A user indicator of placement 0 asks: the price pane and "Frame 1", the first chosen and
    // highlighted; Cancel leaves the chart as it was.
    TSignal& asking = AskingIndicator();
    std::vector<std::string> captions;
    TGrFrame* highlighted = nullptr;
    RunModal(
        [&] {
            Seam<IChartDefinitionAttach>()->AttachStudyToChart(window, asking);
            return 0;
        },
        [&](QDialog* instanceDialog) {
            // Clicking OK in the instance dialog opens the pane question modally, so its handler
            // must be armed first. It records the offered panes and the highlight, then switches
            // to a new frame, which disables the list and clears the highlight.
            AnswerNextModal(instanceDialog, answered, [&](QDialog* d) {
                auto* select = dynamic_cast<TSelectFrameForSignal*>(d);
                ASSERT_NE(select, nullptr);
                EXPECT_EQ(d->windowTitle().toStdString(), "Select frame");
                for (int i = 0; i < select->FramesListBox->count(); ++i)
                    captions.push_back(select->FramesListBox->item(i)->text().toStdString());
                EXPECT_EQ(select->FramesListBox->currentRow(), 0);
                highlighted = select->HighlightedPane();
                window.grab().save(QStringLiteral("/tmp/studies-select-chart.png"));
                Shot(d, "select-frame");
                select->NewFrameRadioButton->setChecked(true);
                EXPECT_FALSE(select->FramesListBox->isEnabled());
                EXPECT_EQ(select->HighlightedPane(), nullptr);
                Click(d, "CancelButton");
            });
            Click(instanceDialog, "OKButton");
        });
    EXPECT_EQ(captions, (std::vector<std::string>{"Price Frame", "Frame 1"}));
    EXPECT_EQ(highlighted, &price);
    EXPECT_EQ(body.GetPaneCount(), 2);
    // The cancelled question drops the new instance, so the holder count stays 2, yet the use
    // count of the definition is expected at 1.
    EXPECT_EQ(model.SignalHolders.Count(), 2) << "the cancelled instance is gone";
    EXPECT_EQ(IndicatorUseCounts().UseCount(asking.ID), 1);

    // "Attached Indicators" lists both; deleting Momentum takes its pane away.
    RunModal(
        [&] {
            TriggerPaneItem(price, "Editstudies");
            return 0;
        },
        [&](QDialog* studies) {
            // In the tree, column 1 holds the indicator's name and column 0 its parameter text.
            // Row 1 is Momentum because it was attached after the first row.
            auto* list = studies->findChild<QTreeWidget*>(QStringLiteral("ListView"));
            ASSERT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(list->topLevelItem(1)->text(1).toStdString(), "Momentum");
            EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), instance.GetParamsText());
            Shot(studies, "studies");
            studies->grab().save(QStringLiteral("/tmp/studies-window.png"));
            list->setCurrentItem(list->topLevelItem(1));
            // The confirmation opens modally from Del, so it is answered first, and its text lands
            // in `answered` for the check after the window closes.
            AnswerNextModal(studies, answered, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
            Click(studies, "DelButton");
            // The row leaves the list at once, while the pane's removal is awaited below for up to
            // 2 s.
            EXPECT_EQ(list->topLevelItemCount(), 1);
            Click(studies, "CloseButton");
        });
    EXPECT_EQ(answered.back(), "Do your realy wont to delete studies");
    EXPECT_TRUE(PumpUntil([&] { return body.GetPaneCount() == 1; }, 2000)) << "the emptied pane goes";
    EXPECT_EQ(model.SignalHolders.Count(), 1);
}

TEST_F(StudiesTerminal, AttachingAnIndicatorAsksForThePaneOnlyWhenTheDefinitionLeavesAChoice) {
    TGraphBase_Window& window = *chart;
    TGrFrameSet& body = *window.Body();
    TGraphicsScreen& model = *window.ChartModel();
    TGrFrame& price = *body.GetPricePane();

    // Each attachment: OK in the instance dialog, then Cancel in a pane question if one comes.
    struct Case {
        const char* id;
        int32_t placement;
        bool standard;
        int32_t valueType;
        bool onFirstAsParent;
        bool asked;
        int panesAfter;
    };
    // Each case gives the definition's placement, standard flag and value type, whether to pass
    // the first attached instance as parent, whether the pane question is expected, and the pane
    // count afterwards. The cases run in order, so panesAfter builds on the earlier cases.
    const Case cases[] = {
        {"{StudiesOnPrice}", 1, false, 0, false, false, 1}, // the price pane, no question
        {"{StudiesOwnPane}", 0, true, 9, false, false, 2},  // no pane of value type 9: a new one
        {"{StudiesOnParent}", 2, false, 0, true, true, 2},  // a parent leaves a choice: asked, cancelled
    };
    // The first instance attached, used as the parent in the third case and, later, as the
    // parameterless instance whose constants are edited.
    TSignalHolder* first = nullptr;
    for (const Case& c : cases) {
        const TSignal& definition = MadeIndicator(c.id, "a1 := C;", c.placement, c.standard, c.valueType);
        const int holders = model.SignalHolders.Count();
        std::vector<std::string> titles;
        // The first handler accepts the instance dialog and the second cancels a pane question if
        // one follows. The handlers are reset right after the attach so they do not catch a later
        // case's dialogs.
        auto answers = AnswerModalsInTurn({[&](QDialog* d) {
                                               titles.push_back(d->windowTitle().toStdString());
                                               Click(d, "OKButton");
                                           },
                                           [&](QDialog* d) {
                                               titles.push_back(d->windowTitle().toStdString());
                                               Click(d, "CancelButton");
                                           }});
        const bool attached = AttachStudyToChart(&window, definition.ID, c.onFirstAsParent ? first : nullptr);
        answers.reset();
        ASSERT_EQ(titles.size(), c.asked ? 2u : 1u) << c.id;
        if (c.asked) {
            EXPECT_EQ(titles[1], "Select frame") << c.id;
        }
        // The attach reports success unless the pane question was cancelled.
        EXPECT_EQ(attached, !c.asked) << c.id;
        EXPECT_EQ(body.GetPaneCount(), c.panesAfter) << c.id;
        if (c.asked) {
            EXPECT_EQ(model.SignalHolders.Count(), holders) << c.id;
            EXPECT_EQ(first->ChildCount(), 0) << "the cancelled child is dropped";
            continue;
        }
        ASSERT_EQ(model.SignalHolders.Count(), holders + 1) << c.id;
        TSignalHolder& added = *model.SignalHolders.Items(holders);
        // Placement 1 lands on the price pane; the other attached case went to the newest pane,
        // which is the last one.
        TGrFrame& pane = c.placement == 1 ? price : *body.GetPane(body.GetPaneCount() - 1);
        EXPECT_EQ(added.FrameUniqueID, pane.UniqueID()) << c.id;
        EXPECT_NE(FindIndicatorView(model, added), nullptr) << c.id;
        if (c.standard) {
            EXPECT_EQ(pane.Kind() & 0xFFFF, static_cast<uint32_t>(c.valueType));
            EXPECT_EQ(pane.SignalValueType(), c.valueType);
        }
        if (!first)
            first = &added;
    }
    ASSERT_NE(first, nullptr);

    // A script that does not compile: said in the information window, the instance freed, the
    // chart as it was.
    InformationDialog().hide();
    const TSignal& broken = MadeIndicator("{StudiesBroken}", "a1 := ;", 1);
    const int holders = model.SignalHolders.Count();
    const int panes = body.GetPaneCount();
    // The counts are taken before the attach, so the check afterwards shows that the failed
    // compile left the holders, panes and listed instances unchanged.
    const size_t studies = ListIndicatorInstances(body).size();
    auto answers = AnswerModalsInTurn({[](QDialog* d) { Click(d, "OKButton"); }});
    EXPECT_FALSE(AttachStudyToChart(&window, broken.ID));
    answers.reset();
    ASSERT_TRUE(PumpUntil([] { return InformationDialog().isVisible(); }, 2000));
    EXPECT_EQ(
        InformationDialog().Text().toStdString().rfind("Error in studies compilation with message \"", 0), 0u)
        << InformationDialog().Text().toStdString();
    EXPECT_EQ(model.SignalHolders.Count(), holders);
    EXPECT_EQ(body.GetPaneCount(), panes);
    EXPECT_EQ(ListIndicatorInstances(body).size(), studies);
    InformationDialog().hide();

    // Constants of an indicator without parameters: said, and 2.
    ASSERT_EQ(first->Parameters.Count(), 0);
    std::string said;
    const int result = RunModal([&] { return EditStudyConstants(first); },
                                [&](QDialog* d) {
                                    said = LabelTexts(d);
                                    Click(d, "OkBitBtn");
                                });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(said, "This indicator does not have parameters !");
}

// "Edit" in the attached-studies window closes it and opens the selected study's definition in
// the script editor, behind its editing password.
TEST_F(StudiesTerminal, EditInTheStudiesWindowOpensTheDefinitionInTheScriptEditor) {
    // Placement 1 puts the study on the price pane with no pane question, so only the instance
    // dialog needs an answer.
    TSignal& definition = MadeIndicator("{StudiesEdit}", "a1 := C;", 1);
    auto answers = AnswerModalsInTurn({[](QDialog* d) { Click(d, "OKButton"); }});
    ASSERT_TRUE(AttachStudyToChart(chart, definition.ID));
    answers.reset();
    TGrFrame& price = *chart->Body()->GetPricePane();
    // Opens the studies window, selects this study's line and clicks Edit, optionally answering a
    // password dialog. It returns how many dialogs were answered. If the line is missing, Close
    // ends the modal window so that RunModal can return.
    const auto editFromStudies = [&](const std::function<void(QDialog*)>& password) {
        std::vector<std::string> asked;
        RunModal(
            [&] {
                TriggerPaneItem(price, "Editstudies");
                return 0;
            },
            [&](QDialog* studies) {
                auto* list = studies->findChild<QTreeWidget*>(QStringLiteral("ListView"));
                const QList<QTreeWidgetItem*> lines =
                    list->findItems(QString::fromStdString(definition.SigName), Qt::MatchExactly, 1);
                auto* edit = studies->findChild<QPushButton*>(QStringLiteral("EditButton"));
                EXPECT_EQ(lines.size(), 1);
                EXPECT_TRUE(edit->isEnabled());
                if (lines.size() != 1) {
                    Click(studies, "CloseButton");
                    return;
                }
                list->setCurrentItem(lines.front());
                // Edit opens the password dialog modally, so its answer must be armed before the
                // click.
                if (password)
                    AnswerNextModal(studies, asked, password);
                edit->click();
                // The modal list gives way, or the editor would take no click until it closed.
                EXPECT_FALSE(studies->isVisible());
            });
        // Once Edit and any password step are over, no modal window may remain, or the editor
        // could not be used.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return asked.size();
    };

    // With a password set, cancelling the single password dialog must leave no editor for the
    // definition.
    definition.SetEditPassword("secret");
    EXPECT_EQ(editFromStudies([](QDialog* d) { Click(d, "CancelButton"); }), 1u) << "the password is asked";
    EXPECT_EQ(FindScriptEditorWindow(definition.ID), nullptr);

    // With the password cleared, no question is asked and the editor opens and shows.
    definition.SetEditPassword("");
    editFromStudies(nullptr);
    TScriprEditorWindow* editor = FindScriptEditorWindow(definition.ID);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The editors are closed so that none outlives this test into the next.
    CloseScriptEditors();
}
