#include "grids/ui/SpreadsheetWindow.h"

#include "core/ui/DvPageControl.h"
#include "core/ui/QtText.h"
#include "grids/SpreadSheetLayout.h"
#include "grids/ui/DealingRatesLongFrame.h"
#include "grids/ui/SpreadSheetFrame.h"
#include "grids/ui/SpreadsheetOptionsDialog.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/MarketFixture.h"
#include "settings/ProgramOptions.h"
#include "support/DialogTestKit.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTreeView>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::Click;
using test::RunModal;

class SpreadsheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        options_ = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
        savedConfirmation_ = options_->GetBool("1COConfirmation");
        test::LoadPairs(test::StandardPairs());
        window_ = std::make_unique<TSpreadsheetWindow>();
        window_->Localize();
    }
    void TearDown() override {
        window_.reset();
        SetOneClickMode(0);
        options_->SetBool("1COConfirmation", savedConfirmation_);
    }

    // Shows the window and lets its first activation pass.
    void ShowActive(QWidget& w) {
        w.show();
        w.activateWindow();
        QApplication::processEvents();
    }

    // Clicks the switch and answers the disclaimer with `button`.
    void SwitchOn(const char* button) {
        RunModal(
            [&] {
                window_->OneClickSwitch()->click();
                return 0;
            },
            [&](QDialog* d) { Click(d, button); });
    }

    TProgramOptions* options_ = nullptr;
    bool savedConfirmation_ = true;
    std::unique_ptr<TSpreadsheetWindow> window_;
};

TEST_F(SpreadsheetWindowTest, RefusedDisclaimerLeavesTheSwitchOff) {
    options_->SetBool("1COConfirmation", true);
    ShowActive(*window_);
    SwitchOn("CancelButton");
    EXPECT_FALSE(window_->OneClickSwitch()->isChecked());
    EXPECT_EQ(OneClickMode(), 0);
    EXPECT_EQ(window_->BarColor(), QColor(255, 170, 170));
    EXPECT_EQ(window_->OnOffLabel()->text(), "OFF");
    EXPECT_TRUE(window_->SpreadSheetFrame()->VST()->isColumnHidden(3));

    SwitchOn("OKButton");
    EXPECT_TRUE(window_->OneClickSwitch()->isChecked());
    EXPECT_EQ(OneClickMode(), 1);
    EXPECT_EQ(window_->BarColor(), QColor(170, 255, 170));
    EXPECT_EQ(window_->OnOffLabel()->text(), "ON");
    EXPECT_FALSE(window_->SpreadSheetFrame()->VST()->isColumnHidden(3));
}

TEST_F(SpreadsheetWindowTest, ShowingAgainWithOneClickOnAsksAtTheFirstActivation) {
    options_->SetBool("1COConfirmation", true);
    ShowActive(*window_);
    SwitchOn("OKButton");
    ASSERT_EQ(OneClickMode(), 1);
    window_->hide();
    bool asked = false;
    RunModal(
        [&] {
            ShowActive(*window_);
            return 0;
        },
        [&](QDialog* d) {
            asked = true;
            Click(d, "CancelButton");
        });
    EXPECT_TRUE(asked);
    EXPECT_FALSE(window_->OneClickSwitch()->isChecked());
    EXPECT_EQ(OneClickMode(), 0);
}

// Switching one-click trading on and off shows the layout of each state and changes neither.
TEST_F(SpreadsheetWindowTest, SwitchingOneClickKeepsEachStatesColumns) {
    options_->SetBool("1COConfirmation", true);
    TSpreadSheetFrame* frame = window_->SpreadSheetFrame();
    frame->Lists().WidthList = DefaultWidthItems(); // as a saved desktop gives them
    frame->SetShowSpread(true);
    window_->resize(600, 300);
    ShowActive(*window_);
    frame->ResetOrder();
    frame->RefreshRows();
    QTreeView* tree = frame->VST();
    ASSERT_GT(tree->model()->rowCount(), 0);
    auto widths = [tree] {
        std::vector<int> out;
        for (int c = 0; c < 5; ++c)
            out.push_back(tree->isColumnHidden(c) ? -1 : tree->columnWidth(c));
        return out;
    };
    const std::vector<int> off = widths();
    ASSERT_GT(off[4], 0); // the spread is shown
    std::vector<int> on;
    for (int round = 0; round < 3; ++round) {
        SwitchOn("OKButton");
        ASSERT_EQ(OneClickMode(), 1);
        if (round == 0)
            on = widths();
        EXPECT_EQ(widths(), on) << "round " << round;
        window_->OneClickSwitch()->click();
        ASSERT_EQ(OneClickMode(), 0);
        EXPECT_EQ(widths(), off) << "round " << round;
    }
    EXPECT_GT(on[3], 0);
    EXPECT_GT(on[4], 0);
}

TEST_F(SpreadsheetWindowTest, DesktopNodeRestoresOneClickHiddenInstrumentsAndOrder) {
    options_->SetBool("1COConfirmation", false);
    ShowActive(*window_);
    window_->OneClickSwitch()->click();
    TSpreadSheetLists& lists = window_->SpreadSheetFrame()->Lists();
    std::erase(lists.Visible, InstrumentContainer().FindByCurrencies("EUR", "USD"));
    lists.MoveShownRow(1, 0); // GBP/USD first
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("Window");
    window_->SavePlacement(node);
    EXPECT_EQ(std::string(node.attribute("TradingMode").value()), "1");

    SetOneClickMode(0);
    TSpreadsheetWindow restored;
    restored.LoadPlacement(node);
    restored.show();
    restored.SpreadSheetFrame()->RefreshRows();
    QTreeView* tree = restored.SpreadSheetFrame()->VST();
    EXPECT_TRUE(restored.OneClickSwitch()->isChecked());
    EXPECT_EQ(restored.BarColor(), QColor(170, 255, 170));
    EXPECT_FALSE(tree->isColumnHidden(3));
    ASSERT_EQ(tree->model()->rowCount(), 2);
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(), "GBP/USD");
    EXPECT_EQ(tree->model()->index(1, 0).data().toString(), "USD/JPY");
}

TEST_F(SpreadsheetWindowTest, ApplyOptionsReloadsTheDefaultsOfTheNamedGridOnly) {
    const bool arrows = options_->GetBool("sprDrawArrows");
    TSpreadSheetFrame* frame = window_->SpreadSheetFrame();
    frame->SetDefaultProperties(false);
    options_->SetBool("sprDrawArrows", !arrows);
    window_->ApplyOptions(false, "tspreadsheetframe"); // own settings kept
    EXPECT_EQ(frame->DrawArrows, arrows);
    window_->ApplyOptions(true, "TDealingRatesLongFrame");
    EXPECT_EQ(frame->DrawArrows, arrows);
    window_->ApplyOptions(true, "tspreadsheetframe");
    EXPECT_EQ(frame->DrawArrows, !arrows);
    options_->SetBool("sprDrawArrows", arrows);
}

TEST_F(SpreadsheetWindowTest, InstrumentDialogKeepsOneTickedAndReordersOnOk) {
    std::vector<TInstrumentModel*> order = {&InstrumentContainer().Items(0), &InstrumentContainer().Items(1),
                                            &InstrumentContainer().Items(2)};
    std::vector<TInstrumentModel*> visible = order;
    bool warned = false;
    const int answer =
        RunModal([&] { return ChooseInstruments(visible, order) ? 1 : 0; },
                 [&](QDialog* d) {
                     auto* list = d->findChild<QListWidget*>("CheckListBox");
                     auto* dialog = static_cast<TSpreadsheetOptionsDialog*>(d);
                     list->setCurrentRow(0);
                     dialog->MoveUpButtonClick(); // the first cannot go up
                     dialog->btnInvertSelectionClick();
                     QTimer::singleShot(0, [&] {
                         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                             warned = box->text() == "You must select at least one instrument!";
                             box->accept();
                         }
                     });
                     Click(d, "ButtonCancel");
                     EXPECT_TRUE(d->isVisible());
                     list->item(2)->setCheckState(Qt::Checked);
                     list->setCurrentRow(2);
                     dialog->MoveUpButtonClick();
                     Click(d, "ButtonOK");
                 });
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(warned);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1]->Name(), "GBP/USD");
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0]->Name(), "GBP/USD");
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

TEST_F(SpreadsheetWindowTest, LongPageListsTheRecordsAndItsGridIsSavedWithTheWindow) {
    ShowActive(*window_);
    EXPECT_EQ(window_->PageControl()->tabText(1), "Long");
    window_->PageControl()->setCurrentIndex(1);
    QApplication::processEvents();
    TDealingRatesLongFrame* grid = window_->DealingRatesLongFrame();
    EXPECT_EQ(grid->Model()->RowCount(), 3);
    grid->DrawArrows = true;
    pugi::xml_document doc;
    window_->SavePlacement(doc.append_child("window"));
    ASSERT_TRUE(doc.child("window").child("TDealingRatesLongFrame"));
    TSpreadsheetWindow other;
    other.LoadPlacement(doc.child("window"));
    EXPECT_TRUE(other.DealingRatesLongFrame()->DrawArrows);
}

} // namespace
} // namespace korvane
