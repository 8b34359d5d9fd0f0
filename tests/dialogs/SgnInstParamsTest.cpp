// The indicator instance dialog as a chart's indicator popup opens it: its tabs, what OK writes
// into the instance (and only the instance), what Cancel leaves, and the checks of its frames.
#include "dialogs/DialogsFixture.h"

#include "alerts/ui/LevelsFrame.h"

#include "chart/CandleView.h"
#include "chart/GrSignal.h"
#include "chart/GraphicsScreen.h"
#include "chart/SignalHolder.h"
#include "chartwin/IndicatorViews.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneSeriesPopups.h"
#include "core/ui/ColorButton.h"
#include "dialogs/ChartObjectDialogs.h"
#include "alerts/ui/ConstantsFrame.h"
#include "dialogs/OutputLinesFrame.h"
#include "dialogs/SgnInstParams.h"
#include "gridbase/GridFonts.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "shell/WindowManager.h"
#include "support/ScopedSeam.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// The colour picked for the output line. It differs from the definition's 0x0000FF, so a write to
// the instance can be told apart from the library default.
constexpr TColor LineColor = 0xFF007F;

// An integer constant bounded to 1..100. That bound is why typing "0" is refused in the first
// test.
std::unique_ptr<TBoundIntegerSP> Period(int value) {
    auto p = std::make_unique<TBoundIntegerSP>(value, 1, 100);
    p->Name = "Period";
    p->DisplayName = "Period";
    return p;
}

// Adds a user indicator with one output and one "Period" constant (default 14) to the indicator
// library. The FindByID check makes later SetUp calls add nothing, so every test in this file
// shares one definition. The set-as-default test therefore saves and restores it.
void RegisterShiftedClose() {
    RegisterBuiltinFunctions();
    InitSignalLibraries();
    if (IndicatorLibrary()->FindByID("{ShiftedClose}"))
        return;
    auto d = TSignal::CreateUser();
    d->ID = "{ShiftedClose}";
    d->SigName = "Shifted";
    d->ScriptText = "sc1 := C + Period / 10000;";
    d->Outputs->AddOutput("").VarName = "sc1";
    d->Outputs->GetItem(0).Color = 0x0000FF;
    d->Outputs->GetItem(0).Width = 1;
    d->Parameters.Add(Period(14));
    IndicatorLibrary()->Add(std::move(d));
}

// A live chart with the indicator in a pane of its own.
class SgnInstParamsTest : public DialogsTest {
protected:
    // Adds an instance of the indicator to the chart model, marks it as an indicator with frame id
    // 46000.75, and places the indicator instances. It then finds the pane by that same id.
    void SetUp() override {
        DialogsTest::SetUp();
        RegisterShiftedClose();
        TGraphicsScreen& model = *chart.window.ChartModel();
        instance = model.SignalHolders.AddSignalHolder(true, "{ShiftedClose}", model.ActiveDataSource());
        ASSERT_NE(instance, nullptr);
        instance->SignalValueType = panekind::Indicator;
        instance->FrameUniqueID = 46000.75;
        PlaceIndicatorInstances(chart.Body(), model, chart.window.LayerContainer());
        pane = chart.Body().GetPane(chart.Body().IndexOfPaneById(46000.75));
    }
    const TSignal& Definition() { return *IndicatorLibrary()->FindByID("{ShiftedClose}"); }
    // Requires the list to hold a "Period" entry; FindByName's result is dereferenced unchecked.
    int PeriodOf(const TSignalPropertyList& list) { return list.FindByName("Period")->GetAsInteger(); }
    // Opens "Properties" of the indicator popup and lets `drive` work the dialog.
    void OpenFromPopup(const std::function<void(TSgnInstParams&)>& drive) {
        // Builds the instance's popup menu on its pane and requires an enabled "Properties" item.
        // The opener triggers it, and the dialog is opened by that action. The opener returns 0
        // because the action yields no result of its own.
        auto menu = BuildIndicatorMenu(*pane, *instance, nullptr);
        QAction* properties = PaneMenuItem(*menu, "IndicatorInstanceProperties");
        ASSERT_TRUE(properties && properties->isEnabled());
        RunModal(
            [&] {
                properties->trigger();
                return 0;
            },
            [&](QDialog* d) { drive(*qobject_cast<TSgnInstParams*>(d)); });
    }

    TLiveChart chart{40, [](int) { return 1e-4; }, 0};
    TChartObjectDialogs dialogs;
    // Declared after `dialogs`, so it is destroyed before `dialogs` is.
    ScopedSeam<IPaneLookDialogs> bound{&dialogs};
    TSignalHolder* instance = nullptr;
    TGrFrame* pane = nullptr;
};

} // namespace

TEST_F(SgnInstParamsTest, OkGivesTheInstanceItsOwnLineLevelAndConstant) {
    QString caption;
    OpenFromPopup([&](TSgnInstParams& d) {
        caption = d.windowTitle();
        EXPECT_EQ(d.ParamsPgControl->currentIndex(), 0) << "opens on the constants";
        // The constants tab lists one row, Period, showing the definition's 14.
        TSignalCalcPropFrameNEW& constants = *d.SignalCalcPropFrame;
        ASSERT_EQ(constants.VST->topLevelItemCount(), 1);
        EXPECT_EQ(constants.VST->topLevelItem(0)->text(1), "14");
        Shot(&d, "instance-constants");
        // Row 0 is opened for editing and given "0", outside Period's 1..100. OK then raises one
        // message box, which AnswerNext accepts, and the dialog must stay open.
        constants.EditRow(0);
        auto* edit = qobject_cast<QLineEdit*>(constants.Editor());
        ASSERT_NE(edit, nullptr);
        edit->setText("0");
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "OKButton");
        EXPECT_TRUE(d.isVisible()) << "a refused constant keeps the dialog open";
        edit->setText("20");
        // On the lines tab (index 1), width index 1 is stored as width 2, as checked after OK.
        d.ParamsPgControl->setCurrentIndex(1);
        d.OutLPFrame->ColorBox->PickColor(ToQColor(LineColor));
        d.OutLPFrame->WidthsComboBoxEx->setCurrentIndex(1);
        Shot(&d, "instance-lines");
        d.ParamsPgControl->setCurrentIndex(2);
        EXPECT_EQ(d.ParamsPgControl->tabText(2), "Horizontal line");
        // NewButton on the horizontal line tab adds one level, whose value is then typed as -20.5.
        Click(&d, "NewButton");
        d.HorLinesFrame->valueEdit->setText("-20.5");
        Shot(&d, "instance-properties");
        Click(&d, "OKButton");
    });
    EXPECT_EQ(caption, "Indicator Properties : Shifted");
    EXPECT_EQ(answered, std::vector<std::string>{"Parameter 'Period' mast be in bounds 1..100"});
    EXPECT_TRUE(instance->MyDifferent);
    EXPECT_EQ(PeriodOf(instance->Parameters), 20);
    EXPECT_EQ(instance->GetOutput(0).Color, LineColor);
    EXPECT_EQ(instance->GetOutput(0).Width, 2);
    ASSERT_EQ(instance->Levels.Count(), 1);
    EXPECT_DOUBLE_EQ(instance->Levels.GetItem(0).Value, -20.5);
    chart.Shot("NONE");
    // The library definition still has Period 14 and colour 0x0000FF. OK wrote period 20,
    // LineColor, width 2 and the level only into the instance.
    EXPECT_EQ(PeriodOf(Definition().Parameters), 14) << "the library keeps its defaults";
    EXPECT_EQ(Definition().GetOutput(0).Color, 0x0000FFu);

    // Cancel leaves everything as it was; the dialog now shows the instance's own looks.
    OpenFromPopup([&](TSgnInstParams& d) {
        // The second open starts from the instance's colour, not the definition's.
        EXPECT_EQ(d.OutLPFrame->ColorBox->Color(), ToQColor(LineColor));
        d.OutLPFrame->ColorBox->PickColor(QColor(Qt::green));
        d.SignalCalcPropFrame->EditRow(0);
        qobject_cast<QLineEdit*>(d.SignalCalcPropFrame->Editor())->setText("30");
        // Deleting the level, picking green and typing 30 are all dropped by Cancel: one level,
        // Period 20 and LineColor remain.
        Click(&d, "DeleteButton");
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(instance->GetOutput(0).Color, LineColor);
    EXPECT_EQ(PeriodOf(instance->Parameters), 20);
    EXPECT_EQ(instance->Levels.Count(), 1);
}

TEST_F(SgnInstParamsTest, UnchangedConstantsNeedNoNewComputation) {
    // Starts true so that the expected false shows the dialog clears it when OK is pressed with
    // the constants as they were.
    bool changed = true;
    const int result = RunModal(
        [&] { return ShowSgnInstParams(*instance, *instance, &Definition(), instance->Parameters, false, changed); },
        [&](QDialog* d) { Click(d, "OKButton"); });
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(changed);

    // Without constants the dialog opens on the lines and has no constants tab.
    TSignalPropertyList none;
    // An empty constant list.
    RunModal([&] { return ShowSgnInstParams(*instance, *instance, &Definition(), none, false, changed); },
             [&](QDialog* d) {
                 auto& dialog = *qobject_cast<TSgnInstParams*>(d);
                 // Index 1 is the lines tab. Tab 0 is hidden rather than removed, so the later
                 // tabs keep their indexes.
                 EXPECT_EQ(dialog.ParamsPgControl->currentIndex(), 1);
                 EXPECT_FALSE(dialog.ParamsPgControl->isTabVisible(0));
                 Click(d, "CancelButton");
             });
}

// Computing again from the first bar replaces the line objects; the selection the opening
// right click made must not keep the old ones.
TEST_F(SgnInstParamsTest, NewConstantsDropTheSelectionBeforeComputingAgain) {
    // Put into the pane's selection as the opening right click would leave one of the indicator's
    // line objects.
    auto line = std::make_unique<TGrSignal>(TChartObjectContext{});
    pane->Mouse().Selection()->Add(line.get());
    // The first pass types 14, equal to the current Period, and the selection keeps its one item.
    // The second types 40, which must clear the selection before computing again.
    for (const char* period : {"14", "40"}) {
        OpenFromPopup([&](TSgnInstParams& d) {
            d.SignalCalcPropFrame->EditRow(0);
            qobject_cast<QLineEdit*>(d.SignalCalcPropFrame->Editor())->setText(period);
            Click(&d, "OKButton");
        });
        EXPECT_EQ(pane->Mouse().Selection()->Count(), period == std::string("14") ? 1 : 0) << period;
    }
    EXPECT_EQ(PeriodOf(instance->Parameters), 40);
}

TEST_F(SgnInstParamsTest, SetAsDefaultThenCancelLeavesTheNewDefaultsInTheLibrary) {
    TSignal& definition = *IndicatorLibrary()->FindByID("{ShiftedClose}");
    // A full copy of the shared library definition, assigned back at the end so later tests see
    // Period 14 and colour 0x0000FF again.
    TSignal saved;
    saved.AssignFrom(definition);
    // Another chart shows the indicator with the definition's looks.
    TLiveChart other{10, [](int) { return 1e-4; }, 0};
    TGraphicsScreen& otherModel = *other.window.ChartModel();
    TSignalHolder* otherInstance =
        otherModel.SignalHolders.AddSignalHolder(true, "{ShiftedClose}", otherModel.ActiveDataSource());
    PlaceIndicatorInstances(other.Body(), otherModel, other.window.LayerContainer());
    // The other chart is registered as a shown chart window so that a change of defaults can reach
    // its instance. It is unregistered before the test ends.
    WindowManager().RegisterWindow(&other.window); // as a shown chart window is
    // The other instance must not already show LineColor; otherwise the later "follows" check
    // would prove nothing.
    ASSERT_NE(otherInstance->DefinitionCopy()->GetOutput(0).Color, LineColor);
    OpenFromPopup([&](TSgnInstParams& d) {
        d.SignalCalcPropFrame->EditRow(0);
        qobject_cast<QLineEdit*>(d.SignalCalcPropFrame->Editor())->setText("30");
        d.OutLPFrame->ColorBox->PickColor(ToQColor(LineColor));
        Click(&d, "NewButton");
        // The confirmation box is answered with OkBitBtn. The dialog stays open, and the Cancel
        // that follows does not undo what was set as default.
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
        Click(&d, "DefaultlayoutBitBtn");
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(answered, std::vector<std::string>{"You really want to use these properties by default"});
    // The definition took Period 30, LineColor and one level.
    EXPECT_EQ(PeriodOf(definition.Parameters), 30);
    EXPECT_EQ(definition.GetOutput(0).Color, LineColor);
    EXPECT_EQ(definition.Levels.Count(), 1);
    // The instance took the colour and level but kept Period 14, and MyDifferent is false.
    EXPECT_EQ(instance->GetOutput(0).Color, LineColor) << "the instance took the looks";
    EXPECT_EQ(instance->Levels.Count(), 1);
    EXPECT_EQ(PeriodOf(instance->Parameters), 14) << "but keeps its own constants";
    EXPECT_FALSE(instance->MyDifferent);
    EXPECT_EQ(otherInstance->DefinitionCopy()->GetOutput(0).Color, LineColor) << "the other chart follows";
    WindowManager().UnregisterWindow(&other.window, false);
    definition.AssignFrom(saved);
}

TEST_F(DialogsTest, TheOutputLineFrameOffersStylesByWidthAndWantsAWidth) {
    TsignalPointDescriptorList outputs;
    TsignalPointDescriptor& out = outputs.AddOutput("");
    out.VarName = "Line";
    out.Width = 3;
    out.Style = 4;
    // The frame is built without a parent and given the one output, which has width 3 and style 4.
    TOutLPFrame frame(nullptr);
    frame.SetOutputs(&outputs);
    const auto styles = [&] {
        std::vector<int> found;
        for (int i = 0; i < frame.PsComboBox->count(); ++i)
            found.push_back(frame.PsComboBox->itemData(i).toInt());
        return found;
    };
    // At width 3 the style list offers only the values 0, 4 and 5.
    EXPECT_EQ(styles(), (std::vector<int>{0, 4, 5})) << "a wide line is solid or invisible";
    frame.WidthsComboBoxEx->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted directly to run the
    // frame's handling of a chosen width. Width1 then offers six styles and selects solid (index
    // 0).
    frame.WidthsComboBoxEx->activated(0);
    EXPECT_EQ(frame.WidthsComboBoxEx->currentText(), "Width1");
    EXPECT_EQ(styles().size(), 6u);
    EXPECT_EQ(frame.PsComboBox->currentIndex(), 0) << "solid";

    // Index -1 leaves no width chosen, so CommitCurrent refuses with one message. By then it has
    // already written colour 0x008000 and the style, which became 0 when Width1 chose solid. The
    // width stays 3.
    frame.WidthsComboBoxEx->setCurrentIndex(-1);
    frame.ColorBox->PickColor(QColor(0, 0x80, 0));
    AnswerNext(nullptr, [](QDialog* box) { box->accept(); });
    EXPECT_FALSE(frame.CommitCurrent());
    EXPECT_EQ(answered, std::vector<std::string>{"Line width mast be in 0..10"});
    EXPECT_EQ(out.Color, TColor(0x008000)) << "the colour is written before the width is checked";
    EXPECT_EQ(out.Style, 0);
    EXPECT_EQ(out.Width, 3);
}
