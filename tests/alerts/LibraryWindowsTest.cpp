// The trading-system and indicator library windows: clone, delete, edit, export and import.
#include "LibraryWindowsFixture.h"
#include "alerts/ui/TradingSystemsListEditor.h"

#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>

using namespace korvane;
using namespace korvane::test;

// "Breakout(2)" is taken, so the clone takes "Breakout(3)". Cloning a locked definition first asks
// for its password, which the queued answer types as "pw". The clone keeps the lock and the
// password, is not standard, is saved with a package, is selected and opens in an editor.
TEST_F(LibraryWindowsTest, CloneTakesTheNextFreeNameAndKeepsPasswordAndLock) {
    TSignalList& library = *TradingSystemLibrary();
    TSignal& breakout = AddDefinition(library, "Breakout", true);
    breakout.SetEditPassword("pw");
    library.SaveSignal(breakout);
    AddDefinition(library, "Breakout(2)");
    links.ShowLibraryWindow(TSignalLibraryKind::TradingSystems, &listener);
    TModelessTradingSystemsList& window = *GetModelessTradingSystemsList();
    EXPECT_EQ(window.windowTitle(), "Trading Systems");
    window.SelectById(breakout.ID);
    // A locked definition cannot be deleted, so its Delete button is disabled.
    EXPECT_FALSE(window.DeleteButton->isEnabled()) << "a locked definition";

    auto answering = AnswerModalsInTurn({[](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("PasswordEdit"))->setText("pw");
        d->accept();
    }});
    window.CloneButtonClick();
    int index = -1;
    ASSERT_TRUE(library.FindIndexByName("Breakout(3)", index));
    const TSignal& clone = library.GetItem(index);
    EXPECT_EQ(clone.SignalValueType, 254);
    EXPECT_TRUE(clone.Locked);
    EXPECT_TRUE(clone.CheckEditPassword("pw"));
    EXPECT_FALSE(clone.Standard);
    EXPECT_TRUE(std::filesystem::exists(PackagePath(clone)));
    EXPECT_EQ(SelectedRow(window), "Breakout(3)");
    EXPECT_NE(FindScriptEditorWindow(clone.ID), nullptr) << "the editor opens on the clone";
    QApplication::processEvents(); // message 1413
    // The list change arrives through the event queue, which is why events are processed before
    // counting.
    EXPECT_GE(listener.changed, 1);
}

TEST_F(LibraryWindowsTest, DeleteAsksNamesAndSelectsTheRowAbove) {
    TSignalList& library = *TradingSystemLibrary();
    TSignal& breakout = AddDefinition(library, "Breakout");
    links.ShowLibraryWindow(TSignalLibraryKind::TradingSystems, &listener);
    TModelessTradingSystemsList& window = *GetModelessTradingSystemsList();
    ASSERT_EQ(Rows(window), (QStringList{"Breakout", "S1", "S2", "S3"}));

    // Open in an editor: only the warning.
    OpenScriptEditor(1, breakout.ID);
    window.SelectById(breakout.ID);
    // The warning is answered with its first button, and the definition stays.
    auto answering = AnswerModalsInTurn(answered, {PressButton(0)});
    window.DeleteButtonClick();
    EXPECT_EQ(answered, std::vector<std::string>{
                            "Trade system is being currently editing. Close edit window before delete trade system."});
    EXPECT_NE(library.FindByID(breakout.ID), nullptr);
    CloseScriptEditors();

    // Cancel keeps it; OK removes file and row, the charts drop it and its instances go.
    const std::string id = breakout.ID;
    const std::string package = PackagePath(breakout);
    // This instance in the set must go along with its definition.
    TtradingSystemHolder& instance = set.AddHolder(5, 60, breakout, "B");
    (void)instance;
    answered.clear();
    // Two answers serve two clicks: Cancel for the first confirmation and OK for the second.
    answering = AnswerModalsInTurn(answered, {Modal(mrCancel), Modal(mrOk)});
    window.DeleteButtonClick();
    EXPECT_NE(library.FindByID(id), nullptr);
    window.DeleteButtonClick();
    EXPECT_EQ(answered.at(0), "Are you sure you want to delete the \"Breakout\" trading system?");
    EXPECT_EQ(library.FindByID(id), nullptr);
    EXPECT_FALSE(std::filesystem::exists(package));
    // The charts get exactly one trading-system notice, for this ID.
    EXPECT_EQ(charts.calls, std::vector<std::string>{"system " + id + " mode 0"});
    EXPECT_TRUE(set.ListByDefinitionId(id).empty());
    EXPECT_EQ(window.Result(), 1);
    EXPECT_EQ(Rows(window), (QStringList{"S1", "S2", "S3"}));
    EXPECT_EQ(SelectedRow(window), "S1") << "the first row went: the new top";

    // After RefreshList the new definition is listed. Deleting it checks that the selection moves
    // up when the bottom row goes.
    const TSignal& last = AddDefinition(library, "Zeta");
    window.RefreshList();
    window.SelectById(last.ID);
    answering = AnswerModalsInTurn({Modal(mrOk)});
    window.DeleteButtonClick();
    EXPECT_EQ(SelectedRow(window), "S3") << "the row above";
}

// While the definition's instance is stopped, Edit opens the script editor. Once the instance
// trades, Edit opens the modal list of attached systems showing that instance, and no editor.
TEST_F(LibraryWindowsTest, EditOfATradingInstanceOpensTheRunningList) {
    TtradingSystemHolder& instance = set.AddHolder(5, 60, *TradingSystemLibrary()->FindByID(HolderSystemId), "B");
    links.ShowLibraryWindow(TSignalLibraryKind::TradingSystems, nullptr);
    TModelessTradingSystemsList& window = *GetModelessTradingSystemsList();
    window.SelectById(HolderSystemId);

    // The list is modal: its title and single line are noted, then it is closed.
    std::vector<std::string> lists;
    const ITradingInstance* listed = nullptr;
    // The title and the instance are noted only when the list has exactly one line. The row's
    // UserRole data holds a pointer to a TSHrecord whose Holder is the instance. Every modal is
    // ended with 0.
    auto answering = AnswerModalsInTurn({[&](QDialog* d) {
        auto* list = qobject_cast<TfmTradingSystemsListEditor*>(d);
        if (list && list->ListView->topLevelItemCount() == 1) {
            lists.push_back(d->windowTitle().toStdString());
            listed = static_cast<const TSHrecord*>(
                         list->ListView->topLevelItem(0)->data(0, Qt::UserRole).value<void*>())
                         ->Holder.get();
        }
        d->done(0);
    }});
    window.EditButtonClick();
    EXPECT_TRUE(lists.empty()) << "a stopped instance";
    EXPECT_NE(FindScriptEditorWindow(HolderSystemId), nullptr);
    CloseScriptEditors();

    instance.SetTrading(true, false);
    // With the instance trading, Edit shows the list instead of the editor.
    window.EditButtonClick();
    EXPECT_EQ(lists, std::vector<std::string>{"Attached Trading systems"});
    EXPECT_EQ(listed, &instance);
    EXPECT_EQ(FindScriptEditorWindow(HolderSystemId), nullptr);
}

// "S1.radid" already exists, so Export asks whether to replace it. No reopens the save dialog, and
// Yes overwrites the file. Importing the same file then adds a copy named "S1(2)", since "S1" is
// still listed.
TEST_F(LibraryWindowsTest, ExportAsksAgainAfterNoAndImportIsSelected) {
    const std::string folder = MakeTempDir();
    std::filesystem::create_directories(folder);
    WriteFile(folder + "S1.radid", "old");
    links.ShowLibraryWindow(TSignalLibraryKind::TradingSystems, &listener);
    TModelessTradingSystemsList& window = *GetModelessTradingSystemsList();
    window.SelectById(HolderSystemId);
    int saveDialogs = 0;
    const auto choose = [&](const std::string& path) {
        // Each answer selects the path in a file dialog and accepts it through invokeMethod, which
        // reaches the slot by name. It also counts how many dialogs were opened in save mode.
        return [&saveDialogs, path](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            // An ASSERT here returns only from this lambda, not from the test.
            ASSERT_NE(files, nullptr);
            saveDialogs += files->acceptMode() == QFileDialog::AcceptSave;
            files->selectFile(QString::fromStdString(path));
            QMetaObject::invokeMethod(files, "accept");
        };
    };
    // Four answers in turn: the path, No to replacing, the path again, then Yes.
    auto answering = AnswerModalsInTurn(answered, {choose(folder + "S1.radid"), Modal(mrNo),
                                                   choose(folder + "S1.radid"), Modal(mrYes)});
    window.ExportBitBtnClick();
    EXPECT_EQ(saveDialogs, 2);
    ASSERT_EQ(answered.size(), 4u);
    EXPECT_EQ(answered[1], "Export trading system to file. " + folder +
                               "S1.radid is already exist. Do you want to replace them?");
    // The old file held 3 bytes, so a larger size shows the package took its place.
    EXPECT_GT(std::filesystem::file_size(folder + "S1.radid"), 3u) << "the package replaced the old file";

    // The package comes back as "S1(2)", selected, and 1413 is posted.
    listener.changed = 0;
    answering = AnswerModalsInTurn({choose(folder + "S1.radid")});
    window.ImportBitBtnClick();
    EXPECT_EQ(SelectedRow(window), "S1(2)");
    QApplication::processEvents();
    EXPECT_GE(listener.changed, 1);
}

TEST_F(LibraryWindowsTest, StandardAndChartShownIndicatorsAreGuarded) {
    TSignalList& library = *IndicatorLibrary();
    TSignal& standard = AddDefinition(library, "Std");
    standard.Standard = true;
    TSignal& rsi = AddDefinition(library, "RSI");
    links.ShowLibraryWindow(TSignalLibraryKind::Indicators, &listener);
    TModelessExpertListWindows& window = *GetModelessExpertList();
    EXPECT_EQ(window.windowTitle(), "Edit Studies");
    EXPECT_EQ(window.ExportBitBtn->text(), "Export");

    window.SelectById(standard.ID);
    // A standard indicator cannot be deleted. Delete only shows a message, which is answered with
    // OK.
    auto answering = AnswerModalsInTurn(answered, {Modal(mrOk)});
    window.DeleteButtonClick();
    EXPECT_EQ(answered, std::vector<std::string>{"You can't delete standard studies !"});

    // On a chart: asked a second time, captioned "Attention"; Cancel keeps everything.
    charts.onCharts = true;
    window.SelectById(rsi.ID);
    answered.clear();
    std::string caption;
    // The first answer confirms the usual question. The second records the caption and presses
    // button 1 of the on-chart warning, which keeps the indicator.
    answering = AnswerModalsInTurn(answered, {Modal(mrOk), [&caption](QDialog* d) {
                                                  caption = d->windowTitle().toStdString();
                                                  PressButton(1)(d);
                                              }});
    window.DeleteButtonClick();
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[0], "Are you sure you want to delete the \"RSI\" indicator?");
    EXPECT_EQ(answered[1], "This indicator (RSI) has linked orders ! Do you really want to delete it ?");
    EXPECT_EQ(caption, "Attention");
    EXPECT_NE(library.FindByID(rsi.ID), nullptr);
    // Declining sends nothing to the charts.
    EXPECT_TRUE(charts.calls.empty());

    // OK, then button 0 of the warning, deletes the indicator and tells the charts to remove it.
    answering = AnswerModalsInTurn({Modal(mrOk), PressButton(0)});
    window.DeleteButtonClick();
    int at = -1;
    EXPECT_FALSE(library.FindIndexByName("RSI", at));
    EXPECT_EQ(charts.calls, std::vector<std::string>{"remove RSI"});
}
