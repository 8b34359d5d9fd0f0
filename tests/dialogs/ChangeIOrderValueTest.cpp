// "Change Indicator's order value": the dropped level as shown, the decimal marks OK takes, and
// text that is no number.
#include "dialogs/DialogsFixture.h"

#include "core/ui/CurrencyMaskEdit.h"
#include "dialogs/ChangeIOrderValue.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class ChangeIOrderValueTest : public DialogsTest {
protected:
    // Opens the dialog for key "K1" with the given digits and value; setRate records every key and
    // rate it is handed, so calls shows exactly what OK passed on.
    int Open(int digits, double value, const std::function<void(TChangeIOrderValueWindow&)>& drive) {
        const auto setRate = [this](const std::string& key, double rate) { calls.emplace_back(key, rate); };
        return RunModal([&] { return ShowChangeIOrderValue("K1", digits, value, setRate); },
                        [&](QDialog* d) {
                            auto* dialog = qobject_cast<TChangeIOrderValueWindow*>(d);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }
    // Filled only through setRate and cleared by the tests between cases.
    std::vector<std::pair<std::string, double>> calls;
};

} // namespace

TEST_F(ChangeIOrderValueTest, ShowsTheDroppedLevelAndOkTakesEitherDecimalMark) {
    // The value is shown rounded to digits places (1.23456 at 3 gives 1.235, 107.456 at 2 gives
    // 107.46), a comma typed as decimal mark is read like a point, and the Default button stays
    // hidden.
    const struct {
        int digits;
        double dropped;
        const char *shown, *typed;
        double handed;
    } cases[] = {{3, 1.23456, "1.235", "0,8765", 0.8765}, {2, 107.456, "107.46", "107.5", 107.5}};
    for (const auto& c : cases) {
        calls.clear();
        const int result = Open(c.digits, c.dropped, [&](TChangeIOrderValueWindow& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Change Indicator's order value");
            EXPECT_EQ(d.MsgPanel->text().toStdString(), "Change value");
            EXPECT_EQ(d.RateMaskEdit->text().toStdString(), c.shown);
            EXPECT_FALSE(d.Buttons.Default->isVisible());
            d.RateMaskEdit->setText(QString::fromLatin1(c.typed));
            Click(&d, "OKButton");
        });
        EXPECT_EQ(result, mrOk);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].first, "K1");
        EXPECT_DOUBLE_EQ(calls[0].second, c.handed);
    }
}

TEST_F(ChangeIOrderValueTest, TextThatIsNoNumberIsRefusedAndCancelHandsNothingOn) {
    std::string caption;
    const int result = Open(4, 1.1, [&](TChangeIOrderValueWindow& d) {
        d.RateMaskEdit->setText("abc");
        // AnswerNext takes the error box that OK raises on "abc"; the dialog stays open, and
        // Cancel then returns mrCancel without setRate ever being called.
        AnswerNext(&d, [&](QDialog* box) {
            caption = box->windowTitle().toStdString();
            box->accept();
        });
        Click(&d, "OKButton");
        ASSERT_TRUE(d.isVisible());
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(answered, (std::vector<std::string>{"You must enter number in rate field!"}));
    EXPECT_EQ(caption, "Velmora");
    EXPECT_TRUE(calls.empty());
}
