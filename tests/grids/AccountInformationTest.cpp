// The accounts grid: rows with conversion and totals, the marks the other grids follow, the
// column rules, the TR and group dialog, and "Set as default".
#include "market/AccountsFixture.h"
#include "RecordedTableDefaults.h"

#include "core/MessageBox.h"
#include "core/ui/ColorButton.h"
#include "gridbase/TableProperties.h"
#include "grids/CurrencyConvertor.h"
#include "grids/ui/AccountInformationFrame.h"
#include "grids/ui/AccountInformationModel.h"
#include "grids/ui/EditAccountsTRGroupWindow.h"
#include "grids/ui/OpenPositionsFrame.h"
#include "market/AccountTRGroupContainer.h"
#include "settings/ProgramOptions.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <map>

using namespace korvane;
using namespace korvane::test;

namespace {

// Cross rates of the tests, by "FROM/TO".
TCrossRate FixedRates(std::map<std::string, double> rates) {
    // Equal currencies give 1.0 without a lookup, and any pair missing from the table gives 0.0;
    // the int argument is ignored.
    return [rates = std::move(rates)](const std::string& from, const std::string& to, int) {
        const auto it = rates.find(from + "/" + to);
        return from == to ? 1.0 : (it == rates.end() ? 0.0 : it->second);
    };
}

// Two accounts: 1000 EUR with TR "1" and 500 USD with TR "0,5", written with a decimal comma. Sync
// builds one row per account plus a total row at index 0, whose currency comes from the second
// argument.
class AccountRows : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadAccounts("<accounts>" + AccountXml("1", "1000", "EUR") + AccountXml("2", "500", "USD") + "</accounts>");
        AccountContainer().Items(0).TR = "1";
        AccountContainer().Items(1).TR = "0,5";
        rows.CrossRate = FixedRates({{"EUR/USD", 1.25}, {"EUR/JPY", 130}, {"USD/JPY", 110}});
        rows.Sync(AccountContainer(), "USD");
    }
    // Starts at 1 to skip the total row, and throws so a missing account fails the test instead of
    // returning a bad reference.
    TCurrencyConvertor& RowOf(const std::string& id) {
        for (int i = 1; i < rows.Count(); ++i)
            if (rows.Items(i).Account()->acct_id == id)
                return rows.Items(i);
        throw std::runtime_error("no row " + id);
    }
    TCurrencyConvertorList rows;
};

} // namespace

TEST_F(AccountRows, ConversionTotalsAndTR) {
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_TRUE(rows.Items(0).IsTotal());
    TCurrencyConvertor& eur = RowOf("1");
    // Converting the EUR row to USD multiplies by the EUR/USD rate, 1000 × 1.25 = 1250; an empty
    // currency returns the row to the account's own.
    rows.SetConvertCur(eur, "USD");
    EXPECT_EQ(eur.MoneyText(&TAccountMoney::Balance), Dec("1250.00"));
    EXPECT_EQ(eur.DisplayCurrency(), "USD");
    rows.SetConvertCur(eur, "");
    EXPECT_EQ(eur.MoneyText(&TAccountMoney::Balance), Dec("1000.00"));
    EXPECT_EQ(eur.DisplayCurrency(), "EUR");

    // The total adds every account in its currency, 1000 × 1.25 + 500 = 1750 USD, and sums the
    // TRs, 1 + 0.5 = 1.5. Converted to JPY it is 1000 × 130 + 500 × 110 = 185000, shown with no
    // decimals.
    TCurrencyConvertor& total = rows.Items(0);
    EXPECT_EQ(total.MoneyText(&TAccountMoney::Balance), Dec("1750.00")) << "1000 EUR at 1.25 and 500 USD";
    EXPECT_EQ(total.TRText(), Dec("1.5"));
    rows.SetConvertCur(total, "JPY");
    EXPECT_EQ(total.MoneyText(&TAccountMoney::Balance), "185000");
    EXPECT_EQ(total.DisplayCurrency(), "JPY");

    rows.CrossRate = FixedRates({});
    rows.SetConvertCur(eur, "GBP");
    EXPECT_EQ(eur.MoneyText(&TAccountMoney::Balance), Dec("0.00")) << "no known rate shows 0";
}

// Saved currencies are keyed by account id, with "total" for the total row, and account 3 does not
// exist yet when they load. The new container drops account 1 and adds 3, so Sync reports a
// change, keeps the total plus two rows, and the waiting JPY reaches account 3.
TEST_F(AccountRows, RowsFollowTheContainerAndKeepSavedCurrencies) {
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_string(
        R"(<CurConvertList><Account id="total" ConvertCur="EUR"/><Account id="3" ConvertCur="JPY"/></CurConvertList>)"));
    rows.LoadFromXML(saved.first_child());
    EXPECT_EQ(rows.Items(0).ConvertCur(), "EUR");

    LoadAccounts("<accounts>" + AccountXml("2", "500", "USD") + AccountXml("3", "70", "USD") + "</accounts>");
    rows.Sync(AccountContainer(), "USD");
    EXPECT_TRUE(rows.Changed) << "the rows of the replaced accounts went";
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_EQ(RowOf("3").ConvertCur(), "JPY") << "a saved currency waits for its account";

    pugi::xml_document out;
    // The written CurConvertList puts the total first and keeps each account's chosen currency.
    rows.SaveToXML(out);
    const pugi::xml_node list = out.child("CurConvertList");
    EXPECT_STREQ(list.first_child().attribute("id").value(), "total");
    EXPECT_STREQ(list.last_child().attribute("ConvertCur").value(), "JPY");
}

// The tested negatives -1 and -3 give MC1 and MC3, while 5 and -4 give an empty text, the same as
// 0.
TEST(AccountStatus, TextsOfTheStatusNumbers) {
    struct Case {
        int status;
        const char* text;
    };
    for (const Case& c : {Case{0, ""}, Case{1, "MC"}, Case{2, "EC"}, Case{3, "SM"}, Case{-1, "MC1"}, Case{-3, "MC3"},
                          Case{5, ""}, Case{-4, ""}})
        EXPECT_EQ(AccountStatusText(c.status), c.text) << c.status;
}

namespace {

// Two accounts, 1002 held in EUR; the frame is shown first and RefreshNow builds the rows without
// waiting for posted events.
class AccountsGrid : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadAccounts("<accounts>" + AccountXml("1001", "10000") + AccountXml("1002", "25000", "EUR") +
                     "</accounts>");
        frame.LocalizeCaptions();
        frame.resize(900, 200);
        frame.show();
        frame.RefreshNow();
    }
    static void Deliver() { QCoreApplication::sendPostedEvents(); }
    // Maps the view row to the model's source row, so the text read is the one shown after
    // sorting.
    std::string Cell(int row, const char* field) {
        return frame.Accounts()->CellText(frame.Accounts()->SourceRow(row), frame.FindColumn(field));
    }
    // Returns what setData returns, so a refused mark reads as false.
    bool Check(int row, bool checked) {
        return frame.Accounts()->setData(frame.Accounts()->index(row, 0), checked ? Qt::Checked : Qt::Unchecked,
                                         Qt::CheckStateRole);
    }
    int CheckState(int row) { return frame.Accounts()->data(frame.Accounts()->index(row, 0), Qt::CheckStateRole).toInt(); }
    TAccountInformationFrame frame;
};

} // namespace

// Rows are the accounts and then the total, which has no check box; the Status header reads "MC
// Flag" while UsbMr shows its field name. A left click on the sorted AcctN column reverses the
// order, yet the total row stays last.
TEST_F(AccountsGrid, RowsTotalLastAndHeaders) {
    ASSERT_EQ(frame.Accounts()->RowCount(), 3);
    EXPECT_EQ(Cell(0, "AcctN"), "N1001");
    EXPECT_EQ(Cell(2, "AcctN"), "Total");
    EXPECT_EQ(Cell(1, "AccCur"), "EUR");
    EXPECT_EQ(Cell(0, "BInc"), Dec("10000.00"));
    EXPECT_FALSE(frame.Accounts()->data(frame.Accounts()->index(2, 0), Qt::CheckStateRole).isValid())
        << "the total row has no check box";
    const int usbMr = frame.FindColumn("UsbMr");
    EXPECT_EQ(frame.Model()->headerData(usbMr, Qt::Horizontal, Qt::DisplayRole).toString(), "UsbMr");
    EXPECT_EQ(frame.Model()->headerData(frame.FindColumn("Status"), Qt::Horizontal, Qt::DisplayRole).toString(),
              "MC Flag");
    EXPECT_EQ(frame.Model()->headerData(frame.FindColumn("AcctN"), Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Account number");

    EXPECT_EQ(frame.Model()->SortColumn(), frame.FindColumn("AcctN")) << "sorted by AcctN at first";
    frame.VSTHeaderClick(frame.FindColumn("AcctN"), Qt::LeftButton);
    EXPECT_EQ(Cell(0, "AcctN"), "N1002") << "descending";
    EXPECT_EQ(Cell(2, "AcctN"), "Total") << "the total row stays last";
}

// The positions grid shows only trades of marked accounts and updates once posted events are
// delivered. Unmarking 1001 leaves trade 5002; unmarking 1002 as well is refused, so one account
// always stays marked. Clicking the check column header marks 1001 again without changing the
// sort.
TEST_F(AccountsGrid, MarksKeepOneAccountAndDriveTheOtherGrids) {
    LoadTrades("<trades>" + TradeXml({.id = "5001", .account = "1001"}) + TradeXml({.id = "5002", .account = "1002"}) +
               "</trades>");
    TOpenPositionsFrame positions;
    positions.SetShowBySelectedAccount(true);
    positions.show();
    Deliver();
    ASSERT_EQ(positions.Positions()->RowCount(), 2);

    EXPECT_TRUE(Check(0, false));
    EXPECT_FALSE(AccountContainer().Items(0).Selected());
    EXPECT_FALSE(Check(1, false)) << "the last marked account stays marked";
    EXPECT_EQ(CheckState(1), Qt::Checked);
    Deliver();
    ASSERT_EQ(positions.Positions()->RowCount(), 1);
    EXPECT_EQ(positions.Positions()->Trade(0)->TradeId, "5002");

    frame.VSTHeaderClick(0, Qt::LeftButton);
    EXPECT_TRUE(AccountContainer().Items(0).Selected());
    EXPECT_EQ(CheckState(0), Qt::Checked);
    Deliver();
    EXPECT_EQ(positions.Positions()->RowCount(), 2);
    EXPECT_EQ(frame.Model()->SortColumn(), frame.FindColumn("AcctN")) << "the check header does not sort";
}

// Moving a section to the front still leaves the check column at visual 0 and pushes AcctN to 1.
// The layout records the check column as Checker at 0, and Equity, moved next to it, at 1.
TEST_F(AccountsGrid, CheckColumnStaysFirst) {
    QHeaderView* header = frame.VST()->header();
    const int acctN = frame.FindColumn("AcctN");
    const int equity = frame.FindColumn("Equity");
    header->moveSection(header->visualIndex(acctN), 0);
    EXPECT_EQ(header->logicalIndex(0), 0);
    EXPECT_EQ(header->visualIndex(acctN), 1);
    header->moveSection(header->visualIndex(equity), 1);
    EXPECT_EQ(header->visualIndex(equity), 1);
    EXPECT_EQ(frame.Layout().FindOrAdd("Equity").ColPosition, 1);
    EXPECT_EQ(frame.Layout().FindOrAdd("Checker").ColPosition, 0);
}

TEST_F(AccountsGrid, ConvertToMenuAndSetAsDefault) {
    // The current row picks the account the menu is built for; Default is checked because the EUR
    // account has no conversion yet.
    frame.VST()->setCurrentIndex(frame.Accounts()->index(1, 0)); // N1002, EUR
    frame.BuildConvertToMenu();
    const QList<QAction*> items = frame.IDM_ConverTo->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Default");
    EXPECT_TRUE(items[0]->isChecked());
    int usd = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->text() == "USD")
            usd = i;
    ASSERT_GT(usd, 0);
    items[usd]->trigger();
    // Lets the chosen currency reach the rows before they are read.
    Deliver();
    EXPECT_EQ(Cell(1, "AccCur"), "USD");
    EXPECT_EQ(Cell(1, "BInc"), Dec("30125.00")) << "25000 EUR at the bid 1.2050";

    // The runner drives the properties dialog without a user: it picks a colour, answers yes to
    // the confirmation, presses the default-layout button, then Cancel. The colour still reaches
    // the options in 0x00BBGGRR order, 0x563412, the frame's class is recorded as applied, and the
    // frame reports default properties again; the last line puts the old colour back.
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
    const TColor before = options->GetColor("nAccounts_cfColor");
    std::vector<std::string> applied;
    RecordedTableDefaults defaults(applied);
    SetTablePropertiesRunner([](TTxtWndProperties& d) {
        d.SFColorButton()->SetColor(QColor(0x12, 0x34, 0x56));
        d.Confirm = [](const std::string&) { return true; };
        d.DefaultlayoutBitBtn()->click();
        d.CancelButton()->click();
        return d.result();
    });
    frame.EditProperties();
    SetTablePropertiesRunner(nullptr);
    EXPECT_EQ(options->GetColor("nAccounts_cfColor"), 0x563412);
    EXPECT_EQ(applied, std::vector<std::string>{"TAccountInformationFrame"});
    EXPECT_TRUE(frame.DefaultProperties());
    options->SetColor("nAccounts_cfColor", before);
}

// The setting gives the account a minimum lot of 1. Typed TRs accept either decimal mark: "0,5"
// stores 0.5 and "1.00" stores 1. "0.25", empty text and non-numeric text are refused with a
// single error box and leave TR and Group unchanged. An accepted entry also stores the cleared
// group.
TEST_F(AccountsTest, TRDialogAcceptsOnlyAmountsTheAccountAllows) {
    LoadAccounts("<accounts>" + AccountXml("1", "100") + "</accounts>");
    LoadSettings(R"(<settings><setting name="ACCOUNT_MIN_LOT_SIZE" type="0" system_id="1" value="1"/></settings>)");
    std::vector<std::string> boxes;
    SetMessageBoxHandler([&](const std::string& text, const std::string& caption, TMsgDlgType) {
        boxes.push_back(caption + ": " + text);
    });
    struct Case {
        const char* typed;
        const char* stored; // null: refused
    };
    for (const Case& c : {Case{"0,5", "0.5"}, Case{"1.00", "1"}, Case{"0.25", nullptr}, Case{"0.2", "0.2"},
                          Case{"", nullptr}, Case{"abc", nullptr}}) {
        // Each case resets TR and Group to known values, so a refused entry can be told apart from
        // an accepted one.
        TAccountModel& account = AccountContainer().Items(0);
        account.TR = "7";
        account.Group = "G";
        boxes.clear();
        TEditAccountsTR_GRWin dialog;
        dialog.LoadAccount(account);
        dialog.TR_Edit->setText(QString::fromUtf8(c.typed));
        dialog.Group_Edit->clear();
        dialog.OKBitBtnClick();
        if (c.stored) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
            EXPECT_EQ(account.TR, Dec(c.stored)) << c.typed;
            EXPECT_EQ(account.Group, "");
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(account.TR, "7") << c.typed;
            EXPECT_EQ(account.Group, "G");
            EXPECT_EQ(boxes, std::vector<std::string>{"Error: DA value is not valid."}) << c.typed;
        }
    }
    // The handler holds boxes by reference, so it is removed before the vector goes out of scope.
    SetMessageBoxHandler(nullptr);
}
