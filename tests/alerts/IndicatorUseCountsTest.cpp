// The use counts of "MRUList.dat", the quick-list window and the quick-list picker.
#include "alerts/IndicatorUseCounts.h"
#include "alerts/ui/QuickListForm.h"
#include "alerts/ui/StudiesWindow.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "support/DialogTestKit.h"
#include "support/TestHome.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <fstream>

using namespace korvane;
using namespace korvane::test;

namespace {

// Binary mode keeps the "\r\n" line ends exactly as given. The temporary stream flushes and closes
// at the end of the statement, so the file is complete before the next line reads it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Two user indicators, "Inside" in the quick list and "Outside" not.
void AddQuickListPair() {
    RegisterBuiltinFunctions();
    InitSignalLibraries();
    // A definition already found by ID is reused, so a second call, as after the OK round below,
    // adds no duplicate and only resets the flags.
    for (auto [id, name, flag] : {std::tuple{"{QlInside}", "Inside", true}, std::tuple{"{QlOutside}", "Outside", false}}) {
        TSignal* d = IndicatorLibrary()->FindByID(id);
        if (!d) {
            auto made = TSignal::CreateUser();
            made->ID = id;
            made->SigName = name;
            d = &IndicatorLibrary()->Add(std::move(made));
        }
        // The flag is set on every call, which puts the pair back in place after a window has
        // moved them.
        d->QuickListFlag = flag;
    }
}

// The match is exact and case-sensitive on the row text, so a partial name does not count as
// listed.
bool Listed(const QListWidget& list, const char* name) {
    return !list.findItems(QString::fromLatin1(name), Qt::MatchExactly).isEmpty();
}

} // namespace

// Load on a path with no file yields no lines instead of failing. Counting ignores the ID's case:
// "ind2" and then "IND2" make one line, counted 2, which keeps the spelling first counted. Save
// writes each line as ID=count with CRLF line ends.
TEST(IndicatorUseCounts, CountsAreSavedAsIdLinesAndReadBack) {
    const std::string file = MakeTempDir() + "/MRUList.dat";
    TIndicatorUseCounts counts(file);
    counts.Load();
    EXPECT_TRUE(counts.Lines().empty()) << "no file: no counts";
    for (int i = 0; i < 3; ++i)
        counts.CountUse("IND7");
    counts.CountUse("ind2");
    counts.CountUse("IND2"); // the same ID in other case
    counts.Save();
    EXPECT_EQ(ReadFile(file), "IND7=3\r\nind2=2\r\n");

    // A count that is not a number ("x") reads as 0. Lookup ignores case, so "a" finds "A".
    WriteText(file, "A=x\r\nB=12\r\n");
    TIndicatorUseCounts read(file);
    read.Load();
    EXPECT_EQ(read.UseCount("a"), 0) << "a damaged count reads 0";
    EXPECT_EQ(read.UseCount("B"), 12);
    // Counting onto the damaged entry starts from 0. The entry keeps its first place in Lines(),
    // now holding "1".
    read.CountUse("A");
    EXPECT_EQ(read.UseCount("A"), 1);
    EXPECT_EQ(read.Lines().front(), (std::pair<std::string, std::string>{"A", "1"}));
}

TEST(QuickListWindows, ClosePutsNothingBackAndOkMovesTheFlags) {
    AddQuickListPair();
    for (const bool ok : {false, true}) {
        TIndicatorsQuickListForm form(0);
        EXPECT_EQ(form.windowTitle().toStdString(), "Indicators quick list");
        ASSERT_TRUE(Listed(*form.RightListBox, "Inside"));
        ASSERT_TRUE(Listed(*form.LeftListBox, "Outside"));
        form.RightListBox->setCurrentItem(form.RightListBox->findItems("Inside", Qt::MatchExactly).front());
        Click(&form, "OutButton");
        form.LeftListBox->setCurrentItem(form.LeftListBox->findItems("Outside", Qt::MatchExactly).front());
        Click(&form, "InButton");
        EXPECT_TRUE(Listed(*form.LeftListBox, "Inside"));
        Click(&form, ok ? "OKButton" : "CloseButton");
        EXPECT_EQ(IndicatorLibrary()->FindByID("{QlInside}")->QuickListFlag, !ok);
        EXPECT_EQ(IndicatorLibrary()->FindByID("{QlOutside}")->QuickListFlag, ok);
        if (ok)
            AddQuickListPair();
    }
}

TEST(QuickListWindows, ThePickerListsQuickListIndicatorsOnly) {
    AddQuickListPair();
    TfmIndicatorSelect picker;
    EXPECT_TRUE(Listed(*picker.IndicatorsListBox, "Inside"));
    EXPECT_FALSE(Listed(*picker.IndicatorsListBox, "Outside"));
    picker.IndicatorsListBox->setCurrentRow(-1);
    picker.accept();
    EXPECT_EQ(picker.result(), QDialog::Rejected) << "no choice keeps the picker open";
}
