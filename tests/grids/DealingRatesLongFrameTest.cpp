/*
 * Tests the long dealing-rates frame: one row per rate record with spread, interest and pip value,
 * when it rebuilds rows, how mouse clicks and the menu act on rate cells, default column widths,
 * saved state and the properties dialog. The LongGrid fixture loads the standard pairs, swaps the
 * frame's ShowNewPosition for a recorder of the sell flag, shows the frame at 900 by 200 and
 * flushes posted events so the rows exist. TearDown resets one-click mode and clears the rate and
 * instrument containers. Click sends a press and a release straight to the view's viewport at a
 * cell's centre.
 */
#include "market/MarketFixture.h"

#include "gridbase/TableProperties.h"
#include "grids/ui/DealingRatesLongFrame.h"
#include "grids/ui/SpreadSheetFrame.h"
#include "RecordedPriceAlerts.h"
#include "support/ScopedSeam.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class LongGrid : public ::testing::Test {
protected:
    void SetUp() override {
        LoadPairs(StandardPairs());
        // Records the sell flag instead of opening the new-position dialog, so tests can count
        // dialogs and see which side was asked for.
        frame.ShowNewPosition = [this](TInstrumentModel&, bool sell, double) { dialogs.push_back(sell); };
        frame.resize(900, 200);
        frame.show();
        Deliver();
    }
    void TearDown() override {
        SetOneClickMode(0);
        CurrencyReferenceRatesContainer().Clear();
        DealingRatesContainer().Clear();
        InstrumentContainer().Clear();
    }
    static void Deliver() { QCoreApplication::sendPostedEvents(); }
    QPoint CellCentre(int row, const char* field) {
        const QModelIndex index = frame.Model()->index(row, frame.FindColumn(field));
        return frame.VST()->visualRect(index).center();
    }
    void Click(Qt::MouseButton button, int row, const char* field) {
        const QPointF at = CellCentre(row, field);
        QMouseEvent press(QEvent::MouseButtonPress, at, frame.VST()->viewport()->mapToGlobal(at), button,
                          button, Qt::NoModifier);
        QCoreApplication::sendEvent(frame.VST()->viewport(), &press);
        // The release carries NoButton as the held buttons, as a real release does once the button
        // is up.
        QMouseEvent release(QEvent::MouseButtonRelease, at, frame.VST()->viewport()->mapToGlobal(at), button,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame.VST()->viewport(), &release);
    }
    TDealingRatesLongFrame frame;
    std::vector<bool> dialogs; // sell flags of the dialogs opened
};

} // namespace

TEST_F(LongGrid, ShowsOneRowPerRecordWithSpreadInterestAndPipValue) {
    ASSERT_EQ(frame.Model()->RowCount(), 3);
    EXPECT_EQ(frame.CellText(0, "Cur1"), "EUR");
    EXPECT_EQ(frame.CellText(0, "Spread"), "2");
    EXPECT_EQ(frame.CellText(0, "InterestSell"), Dec("1.50"));
    EXPECT_EQ(frame.CellText(0, "InterestBuy"), Dec("-0.50"));
    EXPECT_EQ(frame.CellText(0, "PipValue"), Dec("10.00"));
    // The rate cells are painted, so their text holds nothing but spaces.
    EXPECT_EQ(frame.CellText(0, "LastSellRate").find_first_not_of(' '), std::string::npos)
        << "rates are painted, the cell text is blank";
}

TEST_F(LongGrid, ClearedContainerRebuildsRowsAtAnUnchangedCount) {
    int resets = 0;
    QObject::connect(frame.Model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    // A change notice on the container alone only repaints and resets nothing.
    CurrencyReferenceRatesContainer().NotifyChanged();
    Deliver();
    EXPECT_EQ(resets, 0) << "a batch only repaints";
    // Both requests are delivered by one flush and give one model reset, with the row count still
    // three.
    frame.RequestRefresh(nullptr, 3);
    frame.RequestRefresh(nullptr, 1); // a batch right after the clear does not hide it
    Deliver();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(frame.Model()->RowCount(), 3);
}

TEST_F(LongGrid, LeftClickOnARateOpensTheDialogEvenInOneClickModeAndRightClickNever) {
    SetOneClickMode(1);
    // Even in one-click mode, a left click on the buy rate opens the dialog as a buy and on the
    // sell rate as a sell; a click on Spread opens none.
    Click(Qt::LeftButton, 0, "LastBuyRate");
    Click(Qt::LeftButton, 1, "LastSellRate");
    Click(Qt::LeftButton, 1, "Spread");
    EXPECT_EQ(dialogs, (std::vector<bool>{false, true}));

    Click(Qt::RightButton, 0, "LastBuyRate");
    // The right click was sent first to show it opens no dialog; the menu itself is raised by
    // emitting the view's context menu signal at the cell.
    emit frame.VST()->customContextMenuRequested(CellCentre(0, "LastBuyRate"));
    EXPECT_TRUE(frame.PopupMenu()->isVisible());
    EXPECT_TRUE(frame.IDM_Buy_->isVisible());
    // The Buy item shows the first row's ask, 1.2002, in local decimal format.
    EXPECT_EQ(frame.IDM_Buy_->text().toStdString(), "Buy: (" + Dec("1.2002") + ")");
    frame.PopupMenu()->close();
    EXPECT_EQ(dialogs.size(), 2u) << "a right click opens the menu, never the dialog";
}

TEST_F(LongGrid, SetPriceAlertOpensTheEditorOnTheRowsInstrumentAtItsAskOnlyWithThePriceAlerts) {
    Click(Qt::LeftButton, 0, "Spread");
    // Raises and closes the menu so the item's enabled state is refreshed for the clicked row,
    // then reads it.
    const auto popupItemEnabled = [this] {
        emit frame.VST()->customContextMenuRequested(CellCentre(0, "Spread"));
        frame.PopupMenu()->close();
        return frame.IDM_Setpricealert->isEnabled();
    };
    EXPECT_FALSE(popupItemEnabled());
    RecordedPriceAlerts alerts;
    ScopedSeam<IPriceAlertWindows> bound(&alerts);
    // Only with the recorder bound as the price alert windows does the item become enabled;
    // triggering records one new alert, 1 at 1.2002, the first row's instrument and ask.
    EXPECT_TRUE(popupItemEnabled());
    frame.IDM_Setpricealert->trigger();
    EXPECT_EQ(alerts.newAlerts, (std::vector<std::pair<int32_t, double>>{{1, 1.2002}}));
}

TEST_F(LongGrid, DefaultColumnWidthKeepsRatesWideEnoughForRateAndCaption) {
    for (const char* field : {"LastSellRate", "LastBuyRate"})
        frame.VST()->setColumnWidth(frame.FindColumn(field), 5);
    frame.DefaultcolumnwidthClick();
    for (const char* field : {"LastSellRate", "LastBuyRate"}) {
        const int column = frame.FindColumn(field);
        // Each rate column must fit a sample rate in the cell font and its caption in the header
        // font.
        EXPECT_GE(frame.ColumnWidth(column), frame.MeasureTextWidth(frame.CellFont(), "9.9999")) << field;
        EXPECT_GE(frame.ColumnWidth(column),
                  frame.MeasureTextWidth(frame.HeaderFont(), frame.Model()->Column(column).DisplayName))
            << field;
    }
}

TEST_F(LongGrid, SavedFormKeepsLayoutAndSwitches) {
    frame.DrawArrows = true;
    frame.SetColumnVisible(frame.FindColumn("High"), false);
    // High is hidden both in the frame and in its layout entry; Low staying visible shows only
    // that column changed.
    frame.Layout().FindOrAdd("High").Visible = false;
    pugi::xml_document doc;
    frame.SaveToNode(doc.append_child("window"));
    TDealingRatesLongFrame other;
    other.LoadFromNode(doc.child("window").child("TDealingRatesLongFrame"));
    EXPECT_TRUE(other.DrawArrows);
    EXPECT_FALSE(other.ColumnVisible(other.FindColumn("High")));
    EXPECT_TRUE(other.ColumnVisible(other.FindColumn("Low")));
}

TEST_F(LongGrid, PropertiesEditTheDrawingSwitchesColoursAndColumns) {
    QStringList tabs;
    // The runner stands in for showing the dialog: it records the tab captions, checks that arrows
    // start off, ticks them and presses OK.
    SetTablePropertiesRunner([&](TTxtWndProperties& d) {
        for (int i = 0; i < d.PageControl()->count(); ++i)
            tabs << d.PageControl()->tabText(i);
        EXPECT_FALSE(d.cbxArrows->isChecked());
        d.cbxArrows->setChecked(true);
        d.OKButton()->click();
        return d.result();
    });
    frame.PopupMenuPopup();
    ASSERT_TRUE(frame.IDM_Properties->isEnabled());
    frame.IDM_Properties->trigger();
    SetTablePropertiesRunner(nullptr);
    EXPECT_GE(tabs.size(), 3) << "the dialog's own page, the row colours and the columns";
    EXPECT_TRUE(frame.DrawArrows);
    // After the dialog changes a setting the frame no longer reports default properties.
    EXPECT_FALSE(frame.DefaultProperties());
}
