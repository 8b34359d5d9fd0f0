// The paste-functions dialog over a catalogue.
#include "alerts/ui/FuncCategoriesForm.h"
#include "script/BuiltinCatalogue.h"
#include "script/FuncCategories.h"
#include "support/DialogTestKit.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::Click;
using korvane::test::ListTexts;
using korvane::test::RunModal;

namespace {

} // namespace

// Works on the shared global catalogue, so the function added to User's Indicators is cleared
// again at the end.
TEST(FuncCategoriesForm, ListsEveryCategoryUnderAllInCatalogueOrder) {
    TFuncCategories& catalogue = FunctionCatalogue();
    TFuncCategory* users = catalogue.GetCategory("User's Indicators");
    ASSERT_NE(users, nullptr);
    users->AddFunction("zzMine", "zzMine(a : NUMBER)", "?", "notes", 1);
    TFuncCategoriesForm form(catalogue);
    const auto* categories = form.findChild<QListWidget*>("CategoryListBox");
    const auto* functions = form.findChild<QListWidget*>("FunctionListBox");
    // All comes first, then the categories in catalogue order; its list starts with the first
    // function of Analysis tools and ends with zzMine.
    EXPECT_EQ(categories->item(0)->text(), "All");
    EXPECT_EQ(categories->item(1)->text(), "Analysis tools");
    const QStringList all = ListTexts(functions);
    EXPECT_EQ(all.front().toStdString(), catalogue.GetCategory("Analysis tools")->Item(0).Name);
    EXPECT_EQ(all.back(), "zzMine");
    // Opening selects the first item of the first category and shows its long name.
    EXPECT_EQ(form.Selected(), &catalogue.GetCategory(0)->Item(0));
    EXPECT_EQ(form.findChild<QLabel*>("LongNameLabel")->text().toStdString(), form.Selected()->LongName);
    users->Items().clear();
}

TEST(FuncCategoriesForm, PastesTheChosenEntryAndWantsOneForOk) {
    TFuncCategories catalogue;
    TFuncCategory& tools = catalogue.AddCategory("Tools");
    catalogue.AddCategory("Empty");
    tools.AddFunction("mov", "mov( DATA ARRAY, PERIODS, METHOD)", "?", "moving average", 3);
    tools.AddFunction("name", "name()", "?", "", 0);
    tools.AddFunction("Bare", "Bare", "?", "", -1);
    // A second mov with two parameters; both overloads are listed under Tools.
    tools.AddFunction("mov", "mov( DATA ARRAY, PERIODS)", "?", "two", 2);

    struct Case {
        int row;
        const char* paste;
    };
    // Row 0 is Bare, with -1 parameters, and pastes its plain name; row 1 is the three-parameter
    // mov, pasting empty slots between commas; row 3 is name, with none, pasting empty
    // parentheses.
    for (const Case c : {Case{0, "Bare"}, Case{1, "mov( , , )"}, Case{3, "name()"}}) {
        const TFuncItem* chosen = nullptr;
        RunModal(
            [&] {
                chosen = TFuncCategoriesForm::Execute(catalogue);
                return 0;
            },
            [&](QDialog* d) {
                auto* categories = d->findChild<QListWidget*>("CategoryListBox");
                categories->setCurrentRow(2); // "Tools", after "All" and "Empty"
                auto* functions = d->findChild<QListWidget*>("FunctionListBox");
                EXPECT_EQ(ListTexts(functions), (QStringList{"Bare", "mov", "mov", "name"})); // overloads both
                functions->setCurrentRow(c.row);
                // Of the rows chosen here, only the three-parameter mov has a commentary.
                EXPECT_EQ(d->findChild<QPlainTextEdit*>("CommentaryMemo")->toPlainText().isEmpty(),
                          c.row != 1);
                Click(d, "OKButton");
            });
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->PasteText(), c.paste);
    }

    // With the empty category selected no function is chosen, so OK keeps the dialog open; Cancel
    // then returns null, replacing the preset pointer.
    bool stayedOpen = false;
    const TFuncItem* chosen = &tools.Item(0);
    RunModal(
        [&] {
            chosen = TFuncCategoriesForm::Execute(catalogue);
            return 0;
        },
        [&](QDialog* d) {
            d->findChild<QListWidget*>("CategoryListBox")->setCurrentRow(1); // "Empty"
            Click(d, "OKButton");
            stayedOpen = d->isVisible();
            Click(d, "CancelButton");
        });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(chosen, nullptr);
}
