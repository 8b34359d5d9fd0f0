// The Table properties dialog and its two pages: font sizes, the pages' protocol, Cancel and
// "Set as default".
#include "TestGrid.h"
#include "RecordedTableDefaults.h"
#include "core/ui/ColorButton.h"
#include "gridbase/FontFrames.h"
#include "gridbase/GridFonts.h"
#include "gridbase/PropertyPages.h"
#include "gridbase/TableProperties.h"
#include "settings/OrderCondTypeList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TTestGridFrame;

namespace {

// A page that records the dialog's calls.
class TRecordingPage : public TBasePropertyFrame {
public:
    std::vector<std::string> Calls;
    void LoadPage() override { Calls.push_back("load"); }
    void ApplyPage() override { Calls.push_back("apply"); }
    void CancelPage() override { Calls.push_back("cancel"); }
    void ApplyPageAsDefault() override { Calls.push_back("default"); }
};

// Runs ShowTableProperties with `drive` instead of the modal loop; restores it afterwards.
struct TDialogDriver {
    explicit TDialogDriver(std::function<int(TTxtWndProperties&)> drive) { SetTablePropertiesRunner(drive); }
    ~TDialogDriver() { SetTablePropertiesRunner(nullptr); }
};

} // namespace

TEST(TableProperties, FontSizeListLookups) {
    struct Case {
        int size;
        int index;
    };
    for (const Case& c : {Case{7, 2}, Case{26, 13}, Case{27, -1}, Case{1, 0}, Case{8, 2}})
        EXPECT_EQ(FontSizeIndex(c.size), c.index) << c.size;
    EXPECT_EQ(FontSizeAt(14), 8);
    EXPECT_EQ(FontSizeAt(-1), 8);
    EXPECT_EQ(FontSizeAt(7), 14);
}

TEST(TableProperties, FontMenuSetsBothSizesAndLeavesDefaults) {
    TTestGridFrame frame;
    QMenu menu;
    frame.SetTableFontMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 14);
    EXPECT_EQ(menu.actions()[7]->text(), "14");
    frame.CellFont().Size = 10;
    frame.CheckFontSizeItem();
    EXPECT_TRUE(menu.actions()[4]->isChecked());
    menu.actions()[9]->trigger();
    EXPECT_EQ(frame.CellFont().Size, 18);
    EXPECT_EQ(frame.HeaderFont().Size, 18);
    EXPECT_FALSE(frame.DefaultProperties());
}

TEST(TableProperties, PagesAreTakenOnceAndCancelLeavesTheFrame) {
    TTestGridFrame frame;
    frame.CellFont() = {"DejaVu Sans", 10, false, false, false, false, 0x0000FF};
    frame.SetGridColor(0x00FF00);
    TRecordingPage page;
    RegisterTablePropertyPage("Mine", &page);
    QStringList tabs;
    bool tabBarShown = true, defaultShown = false;
    {
        TDialogDriver driver([&](TTxtWndProperties& d) {
            tabs.clear();
            for (int i = 0; i < d.PageControl()->count(); ++i)
                tabs << d.PageControl()->tabText(i);
            tabBarShown = !d.PageControl()->tabBar()->isHidden();
            defaultShown = !d.DefaultlayoutBitBtn()->isHidden();
            d.CellFontFrame()->fsBoldCheckBox->setChecked(true);
            d.FsComboBox()->setCurrentIndex(9);
            d.SFColorButton()->SetColor(Qt::red);
            d.CancelButton()->click();
            return d.result();
        });
        EXPECT_EQ(frame.ShowProperties(2), QDialog::Rejected);
        EXPECT_EQ(tabs, QStringList({"Drawing cells", "Mine"}));
        EXPECT_TRUE(tabBarShown);
        EXPECT_TRUE(defaultShown);
        EXPECT_EQ(page.Calls, (std::vector<std::string>{"load", "cancel"}));
        EXPECT_EQ(page.parent(), nullptr) << "the page survives the dialog";
        EXPECT_EQ(frame.CellFont().Size, 10);
        EXPECT_FALSE(frame.CellFont().Bold);
        EXPECT_EQ(frame.GridColor(), 0x00FF00);
        EXPECT_TRUE(frame.DefaultProperties());

        EXPECT_EQ(frame.ShowProperties(2), QDialog::Rejected);
        EXPECT_EQ(tabs, QStringList({"Drawing cells"})) << "the registry empties with each opening";
        EXPECT_FALSE(tabBarShown);
        EXPECT_EQ(page.Calls.size(), 2u);
    }
}

TEST(TableProperties, OkAppliesFontsColourAndPages) {
    TTestGridFrame frame;
    frame.CellFont() = {"DejaVu Sans", 10, false, false, false, false, 0};
    TRecordingPage page;
    RegisterTablePropertyPage("Mine", &page);
    TDialogDriver driver([&](TTxtWndProperties& d) {
        d.CellFontFrame()->fsItalicCheckBox->setChecked(true);
        d.CellFontFrame()->ColorBox()->SetColor(QColor(0, 0, 255));
        d.FsComboBox()->setCurrentIndex(7);
        d.SFColorButton()->SetColor(QColor(255, 0, 0));
        d.OKButton()->click();
        return d.result();
    });
    EXPECT_EQ(frame.ShowProperties(2), QDialog::Accepted);
    EXPECT_EQ(page.Calls, (std::vector<std::string>{"load", "apply"}));
    EXPECT_TRUE(frame.CellFont().Italic);
    EXPECT_EQ(frame.CellFont().Color, 0xFF0000);
    EXPECT_EQ(frame.CellFont().Size, 14);
    EXPECT_EQ(frame.HeaderFont().Size, 14);
    EXPECT_EQ(frame.GridColor(), 0x0000FF);
    EXPECT_FALSE(frame.DefaultProperties());
}

TEST(TableProperties, DefaultsModeHidesSetAsDefaultAndStoresDefaults) {
    TTestGridFrame frame;
    TRecordingPage page;
    RegisterTablePropertyPage("Mine", &page);
    std::vector<std::string> applied;
    test::RecordedTableDefaults defaults(applied);
    bool defaultShown = true;
    TDialogDriver driver([&](TTxtWndProperties& d) {
        defaultShown = !d.DefaultlayoutBitBtn()->isHidden();
        d.OKButton()->click();
        return d.result();
    });
    EXPECT_EQ(ShowTableProperties(frame, true, 2), QDialog::Accepted);
    EXPECT_FALSE(defaultShown);
    EXPECT_EQ(page.Calls, (std::vector<std::string>{"load", "default"}));
    EXPECT_EQ(applied, std::vector<std::string>{"TTestGridFrame"});
    EXPECT_TRUE(frame.DefaultProperties());
}

TEST(CellsPropertyPage, ItemTextsMovesAndCancel) {
    TGridColPropertyList target("Test");
    target.AddColumn("Lot", "Lot", "Lot", "9.9", 1);
    target.AddColumn("BS", "B/S", "Buy or sell", "B", 0);
    target.AddColumn("Rate", "Rate", "", "9.9", 2);
    TCellsBasePropertyFrame page;
    page.SetTarget(&target);
    page.LoadPage();
    ASSERT_EQ(page.ColListBox()->count(), 3);
    EXPECT_EQ(page.ColListBox()->item(0)->text(), "Lot");
    EXPECT_EQ(page.ColListBox()->item(1)->text(), "B/S (Buy or sell)");
    EXPECT_EQ(page.ColListBox()->item(2)->text(), "Rate");

    page.ColListBox()->setCurrentRow(1);
    page.UpClick();
    page.UpClick(); // already first: nothing
    EXPECT_EQ(page.ColListBox()->currentRow(), 0);
    EXPECT_EQ(page.TitleLabel()->text(), "B/S");
    page.AlignClick(2); // right
    page.ColListBox()->setCurrentRow(1);
    EXPECT_EQ(page.TitleLabel()->text(), "Lot");
    EXPECT_EQ(page.HAlignRadioGroup()->checkedId(), 2) << "Lot is right-aligned";
    page.ColListBox()->item(2)->setCheckState(Qt::Unchecked);

    page.CancelPage();
    EXPECT_EQ(target.Items(1).HAlign, 0) << "cancel leaves the target";
    page.ApplyPage();
    ASSERT_EQ(target.Items(0).Name, "BS");
    EXPECT_EQ(target.Items(0).ColPosition, 0);
    EXPECT_EQ(target.Items(0).HAlign, 1);
    EXPECT_EQ(target.Items(1).Name, "Lot");
    EXPECT_EQ(target.Items(1).ColPosition, 1);
    EXPECT_FALSE(target.Items(2).Visible);
}

TEST(RowColourPropertyPage, WorkingColoursReachTheListOnlyOnApply) {
    TOrderCondTypeList types;
    types.InitAccountTypes();
    TOrderCondTypePropertyFrame page;
    page.SetTarget(&types);
    page.LoadPage();
    ASSERT_EQ(page.ListBox()->count(), 2);
    EXPECT_TRUE(page.ColorBox()->isEnabled());
    page.ListBox()->setCurrentRow(1);
    page.SetSelectedColor(0x123456);
    page.CancelPage();
    EXPECT_EQ(types.Items(1).ColorInGrid, clSilver);
    page.ApplyPage();
    EXPECT_EQ(types.Items(1).ColorInGrid, 0x123456);
    EXPECT_EQ(types.Items(0).ColorInGrid, clWhite);

    TOrderCondTypeList empty;
    page.SetTarget(&empty);
    page.LoadPage();
    EXPECT_FALSE(page.ColorBox()->isEnabled());
}
