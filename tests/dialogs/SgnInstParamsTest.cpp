// The indicator instance dialog as a chart's indicator popup opens it: its tabs, what OK writes
// into the instance (and only the instance), what Cancel leaves, and the checks of its frames.
#include "dialogs/DialogsFixture.h"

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
#include "core/ui/AdvListBox.h"
#include "core/ui/ColorButton.h"
#include "dialogs/ChartObjectDialogs.h"
#include "dialogs/ConstantsCheck.h"
#include "dialogs/ConstantsFrame.h"
#include "dialogs/LevelsFrame.h"
#include "dialogs/OutputLinesFrame.h"
#include "dialogs/SgnInstParams.h"
#include "gridbase/GridFonts.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "support/ScopedSeam.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr TColor LineColor = 0xFF007F;

std::unique_ptr<TBoundIntegerSP> Period(int value) {
    auto p = std::make_unique<TBoundIntegerSP>(value, 1, 100);
    p->Name = "Period";
    p->DisplayName = "Period";
    return p;
}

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
    int PeriodOf(const TSignalPropertyList& list) { return list.FindByName("Period")->GetAsInteger(); }
    // Opens "Properties" of the indicator popup and lets `drive` work the dialog.
    void OpenFromPopup(const std::function<void(TSgnInstParams&)>& drive) {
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
        TSignalCalcPropFrameNEW& constants = *d.SignalCalcPropFrame;
        ASSERT_EQ(constants.VST->topLevelItemCount(), 1);
        EXPECT_EQ(constants.VST->topLevelItem(0)->text(1), "14");
        Shot(&d, "instance-constants");
        constants.EditRow(0);
        auto* edit = qobject_cast<QLineEdit*>(constants.Editor());
        ASSERT_NE(edit, nullptr);
        edit->setText("0");
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "OKButton");
        EXPECT_TRUE(d.isVisible()) << "a refused constant keeps the dialog open";
        edit->setText("20");
        d.ParamsPgControl->setCurrentIndex(1);
        d.OutLPFrame->ColorBox->PickColor(ToQColor(LineColor));
        d.OutLPFrame->WidthsComboBoxEx->setCurrentIndex(1);
        Shot(&d, "instance-lines");
        d.ParamsPgControl->setCurrentIndex(2);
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
    EXPECT_EQ(PeriodOf(Definition().Parameters), 14) << "the library keeps its defaults";
    EXPECT_EQ(Definition().GetOutput(0).Color, 0x0000FFu);

    // Cancel leaves everything as it was; the dialog now shows the instance's own looks.
    OpenFromPopup([&](TSgnInstParams& d) {
        EXPECT_EQ(d.OutLPFrame->ColorBox->Color(), ToQColor(LineColor));
        d.OutLPFrame->ColorBox->PickColor(QColor(Qt::green));
        d.SignalCalcPropFrame->EditRow(0);
        qobject_cast<QLineEdit*>(d.SignalCalcPropFrame->Editor())->setText("30");
        Click(&d, "DeleteButton");
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(instance->GetOutput(0).Color, LineColor);
    EXPECT_EQ(PeriodOf(instance->Parameters), 20);
    EXPECT_EQ(instance->Levels.Count(), 1);
}

TEST_F(SgnInstParamsTest, UnchangedConstantsNeedNoNewComputation) {
    bool changed = true;
    const int result = RunModal(
        [&] { return ShowSgnInstParams(*instance, *instance, &Definition(), instance->Parameters, false, changed); },
        [&](QDialog* d) { Click(d, "OKButton"); });
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(changed);
}

// Computing again from the first bar replaces the line objects; the selection the opening
// right click made must not keep the old ones.
TEST_F(SgnInstParamsTest, NewConstantsDropTheSelectionBeforeComputingAgain) {
    auto line = std::make_unique<TGrSignal>(TChartObjectContext{});
    pane->Mouse().Selection()->Add(line.get());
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

TEST(ConstantsCheck, TypedValuesAgainstKindAndBounds) {
    TBoundIntegerSP bounded(14, 1, 100);
    bounded.DisplayName = "Period";
    TboundDoubleSP real;
    real.MinValue = 0;
    real.MaxValue = 1;
    real.DisplayName = "Ratio";
    TDoubleSP plain;
    plain.DisplayName = "Shift";
    const TConstantsTexts texts;
    struct Case {
        const TSignalProperty* parameter;
        const char* text;
        const char* error; // none: accepted
    };
    for (const Case c : {Case{&bounded, "1", nullptr}, Case{&bounded, "100", nullptr},
                         Case{&bounded, "0", "Parameter 'Period' mast be in bounds 1..100"},
                         Case{&bounded, "101", "Parameter 'Period' mast be in bounds 1..100"},
                         Case{&bounded, "1.5", "Parameter 'Period' has invalid integer format"},
                         Case{&real, "1", nullptr}, Case{&real, "1.5", "Parameter 'Ratio' mast be in bounds 0...1"},
                         Case{&plain, "abc", "Parameter 'Shift' has invalid integer format"},
                         Case{&plain, "-2,5", nullptr}}) {
        const std::optional<std::string> error = CheckConstantText(*c.parameter, c.text, texts);
        EXPECT_EQ(error.value_or(""), c.error ? c.error : "") << c.text;
    }
}

TEST_F(DialogsTest, TheLevelsFrameKeepsListAndLevelsInStep) {
    THRlist levels;
    THorLFrame frame(nullptr);
    frame.SetLevels(&levels);
    EXPECT_FALSE(frame.valueEdit->isEnabled()) << "nothing to edit";
    for (const char* value : {"70", "50", "-20.5"}) {
        frame.NewButtonClick();
        frame.valueEdit->setText(value);
    }
    ASSERT_TRUE(frame.CommitCurrent());
    ASSERT_EQ(levels.Count(), 3);
    EXPECT_DOUBLE_EQ(levels.GetItem(0).Value, 70);
    EXPECT_EQ(frame.ExpertsListBox->currentRow(), 2);
    frame.MoveUpButtonClick();
    EXPECT_DOUBLE_EQ(levels.GetItem(1).Value, -20.5);
    EXPECT_EQ(frame.ExpertsListBox->item(1)->text(), "-20.5000");
    frame.MoveUpButtonClick();
    frame.MoveUpButtonClick(); // already first
    EXPECT_DOUBLE_EQ(levels.GetItem(0).Value, -20.5);
    frame.ExpertsListBox->setCurrentRow(2);
    frame.DeleteButtonClick();
    EXPECT_EQ(frame.ExpertsListBox->currentRow(), 1) << "the new last";
    EXPECT_EQ(levels.Count(), 2);
    frame.WidthsComboBoxEx->setCurrentIndex(1);
    frame.WidthsComboBoxEx->activated(1);
    EXPECT_FALSE(frame.PsComboBox->isEnabled()) << "only a thin line is dashed";
    frame.valueEdit->setText("abc");
    AnswerNext(nullptr, [](QDialog* box) { box->accept(); });
    EXPECT_FALSE(frame.CommitCurrent());
    EXPECT_EQ(answered, std::vector<std::string>{"Pleas enter valid float value"});
    frame.ExpertsListBox->setCurrentRow(0);
    frame.DeleteButtonClick();
    frame.DeleteButtonClick();
    EXPECT_EQ(levels.Count(), 0);
    EXPECT_FALSE(frame.valueEdit->isEnabled());
}
