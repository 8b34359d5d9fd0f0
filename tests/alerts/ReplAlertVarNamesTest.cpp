// The correction of indicator orders on output variables that an edit removed.
#include "alerts/ui/ReplAlertVarNames.h"
#include "alerts/IndicatorOrderVarNames.h"
#include "script/Signal.h"
#include "support/DialogTestKit.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace korvane;
using korvane::test::Click;
using korvane::test::RunModal;

namespace {

// The order list's side of the correction, as calls in their order.
struct RecordedOrderCalls : IIndicatorOrderVarNames {
    // Holds each order change in call order, as "move id old->new" or "delete id old".
    std::vector<std::string> calls;
    void ExcludeNonUsedVarNames(const std::string&, std::vector<std::string>&) const override {}
    std::string failOn; // a call on this variable throws
    void replaceForIndicatorVarName(const std::string& id, const std::string& oldName,
                                    const std::string& newName) override {
        // The throw comes before the record, so a failed call leaves no entry.
        if (oldName == failOn)
            throw std::runtime_error("store busy");
        calls.push_back("move " + id + " " + oldName + "->" + newName);
    }
    void removeForIndicatorVarName(const std::string& id, const std::string& oldName) override {
        if (oldName == failOn)
            throw std::runtime_error("store busy");
        calls.push_back("delete " + id + " " + oldName);
    }
};

// Builds a user definition with one output per name, in the given order. These outputs are the
// rename targets the dialog offers.
std::unique_ptr<TSignal> EditedWithOutputs(std::initializer_list<const char*> names) {
    auto d = TSignal::CreateUser();
    for (const char* name : names)
        d->Outputs->AddOutput("").VarName = name;
    return d;
}

// Removes Sig and Hist from a definition whose outputs are Line and Trig, with the id IND42.
struct ReplAlertVarNamesFixture : ::testing::Test {
    RecordedOrderCalls orders;
    std::unique_ptr<TSignal> edited = EditedWithOutputs({"Line", "Trig"});
    TReplAlertVarNames dialog{orders, nullptr};
    void SetUp() override {
        dialog.SetRemovedNames({"Sig", "Hist"});
        dialog.SetDefinition(*edited);
        dialog.SetDefinitionId("IND42");
    }
};

} // namespace

TEST_F(ReplAlertVarNamesFixture, EveryRemovedVariableStartsAsDeleteAndTheCaptionsAreTheDialogs) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Indicator's order's correction");
    EXPECT_EQ(dialog.OKButton->text().toStdString(), "Do order's correction");
    EXPECT_EQ(dialog.CancelButton->text().toStdString(), "Cancel Indicator editing");
    // Each removed variable starts as a delete, with the target list disabled and showing the
    // first output.
    EXPECT_TRUE(dialog.DELETElayoutRadioButton->isChecked());
    EXPECT_FALSE(dialog.VarNamesComboBox->isEnabled());
    EXPECT_EQ(dialog.VarNamesComboBox->currentText().toStdString(), "Line");
    // OK returns 1 and deletes each variable in list order.
    dialog.OKButton->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(orders.calls, (std::vector<std::string>{"delete IND42 Sig", "delete IND42 Hist"}));
}

TEST_F(ReplAlertVarNamesFixture,
       RenamingWithoutTouchingTheListMovesToTheShownOutputEachVariableKeepingItsChoice) {
    // Choosing rename for Sig enables the target list.
    dialog.RENAMElayoutRadioButton->click();
    EXPECT_TRUE(dialog.VarNamesComboBox->isEnabled());
    // Moving to Hist shows Hist's own choice, which is still delete.
    dialog.VarNamesListBox->setCurrentRow(1); // "Hist" shows its own choice
    EXPECT_TRUE(dialog.DELETElayoutRadioButton->isChecked());
    EXPECT_FALSE(dialog.VarNamesComboBox->isEnabled());
    dialog.RENAMElayoutRadioButton->click();
    dialog.VarNamesComboBox->setCurrentIndex(1);
    // setCurrentIndex does not emit activated in Qt, so the test emits it to stand for the user's
    // pick of Trig for Hist.
    emit dialog.VarNamesComboBox->activated(1);
    // Back on Sig, rename is still chosen and the target is still Line, the first output, because
    // Sig's target was never changed.
    dialog.VarNamesListBox->setCurrentRow(0);
    EXPECT_TRUE(dialog.RENAMElayoutRadioButton->isChecked());
    EXPECT_EQ(dialog.VarNamesComboBox->currentText().toStdString(), "Line");
    dialog.OKButton->click();
    EXPECT_EQ(orders.calls, (std::vector<std::string>{"move IND42 Sig->Line", "move IND42 Hist->Trig"}));
}

TEST_F(ReplAlertVarNamesFixture, AFailingVariableIsPassedOverAndTheOthersAreCorrected) {
    // Sig's call throws, so Sig is skipped, Hist is still deleted, and the dialog still returns 1.
    orders.failOn = "Sig";
    dialog.OKButton->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(orders.calls, std::vector<std::string>{"delete IND42 Hist"});
}

TEST(ReplAlertVarNames, CancellingTheEditReturnsTwoAndChangesNoOrder) {
    RecordedOrderCalls orders;
    const auto edited = EditedWithOutputs({"Line", "Trig"});
    // The Cancel button and a reject, as Esc does, both end the dialog with 2 and change no order.
    for (const char* way : {"CancelButton", "Esc"}) {
        const int result = RunModal(
            [&] {
                return ShowReplaceOutputVariables({"Sig", "Hist"}, *edited, "IND42", orders);
            },
            [way](QDialog* d) {
                if (std::string(way) == "Esc")
                    d->reject();
                else
                    Click(d, way);
            });
        EXPECT_EQ(result, 2) << way;
    }
    EXPECT_TRUE(orders.calls.empty());
}
