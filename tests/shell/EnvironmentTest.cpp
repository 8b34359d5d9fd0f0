// Environment files: what an export writes (groups, member names, progress, refusals, cancel),
// what an import brings back (settings, desktops with duplicates, default desktop layers,
// members that would leave the settings folder) and the dialogs' refusals.
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/MessageBox.h"
#include "core/ZipArchive.h"
#include "script/Signal.h"
#include "script/SignalList.h"
#include "shell/DesktopManager.h"
#include "shell/EnvironmentFiles.h"
#include "shell/EnvironmentForms.h"
#include "shell/TestWindows.h"
#include "support/DialogTestKit.h"
#include "support/TestHome.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace korvane::test {
namespace {

// Each group owns the bit at its enum value, so a selection is an OR of Bit() values, such as
// Settings | Desktops.
constexpr unsigned Bit(EnvironmentGroup g) {
    return 1u << int(g);
}

// A desktop document whose chart pane carries `count` layers named L0, L1, ...
std::string DesktopWithLayers(int count, int visible = 0) {
    // Each layer element is named layer<i> and carries name L<i>, the given visibility and Clarity
    // 10. A test can then tell a list by its count and its first and last entries.
    std::string layers;
    for (int i = 0; i < count; ++i)
        layers += "<layer" + std::to_string(i) + " name=\"L" + std::to_string(i) + "\" visible=\"" +
                  std::to_string(visible) + "\" Clarity=\"10\"/>";
    return "<Desktop><WindowsList><Window WindowType=\"TGraphBase_Window\"><FrameList><Frames><Frame0>"
           "<Pane><UserObjects><layers>" +
           layers +
           "</layers></UserObjects></Pane></Frame0></Frames></FrameList></Window></WindowsList></Desktop>";
}

// Each test writes into the real program folder through Make, which remembers the paths for
// TearDown to remove; archives go to a temporary folder, and every message box text is collected
// in `boxes`.
class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = ProgramFolder();
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
        dir = MakeTempDir();
    }
    void TearDown() override {
        // The handler captures this fixture, so it is reset before the fixture goes away.
        SetMessageBoxHandler(nullptr);
        for (const std::string& path : created)
            fs::remove_all(path);
        WindowManager().Reset();
    }
    // Paths are registered for removal as soon as they are written, so they go even if the test
    // fails midway.
    void Make(const std::string& relative, const std::string& text) {
        WriteFile(root + relative, text);
        created.push_back(root + relative);
    }
    // Runs an export to the end; answers the member names.
    std::vector<std::string> Export(const std::string& target, unsigned selection,
                                    TProgressRec* last = nullptr) {
        // The finish callback runs on the export's own thread, hence the atomic; the loop waits up
        // to 5000 × 2 ms, about 10 seconds.
        std::atomic<bool> done{false};
        TEnvironmentExport run(target, selection, nullptr, [&] { done = true; });
        run.Start();
        for (int i = 0; i < 5000 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(done);
        run.Stop(); // it has ended: this only joins
        EXPECT_EQ(run.Error(), "");
        // Progress is read after Stop, once the run can no longer change it.
        if (last)
            *last = run.Progress();
        // The archive is reopened to list the member names that were actually written.
        TZipArchiveReader reader;
        EXPECT_TRUE(reader.Open(target));
        return reader.MemberNames();
    }

    std::string root, dir;
    std::vector<std::string> created;
    std::vector<std::string> boxes;
};

TEST_F(EnvironmentTest, ExportWritesOnlyTheSelectedGroupsUnderTheirStoredFolders) {
    Make("Desktops/EnvTrading.dsk", "<Desktop/>");
    Make("Settings/EnvTest/deep/inner.xml", "<a/>");
    Make("Settings/EnvTest/notes.txt", "text");
    Make("Settings/envtop.xml", "<b/>");

    TProgressRec progress;
    // Progress counts groups, not files: one selected group gives a maximum and final position of
    // 1.
    const std::vector<std::string> desktops =
        Export(dir + "d.daruz", Bit(EnvironmentGroup::Desktops), &progress);
    EXPECT_EQ(progress.Maximum, 1);
    EXPECT_EQ(progress.Position, 1);
    ASSERT_FALSE(desktops.empty());
    for (const std::string& m : desktops)
        EXPECT_EQ(m.rfind("Desktops\\Desktops\\", 0), 0u) << m;
    EXPECT_NE(std::find(desktops.begin(), desktops.end(), "Desktops\\Desktops\\EnvTrading.dsk"),
              desktops.end());

    // Settings: "*.xml" of every depth, sub-folders first; a missing group folder adds nothing but counts.
    fs::remove_all(root + "TradingSystem");
    const std::vector<std::string> settings = Export(
        dir + "s.daruz", Bit(EnvironmentGroup::Settings) | Bit(EnvironmentGroup::TradingSystems), &progress);
    EXPECT_EQ(progress.Maximum, 2);
    for (const std::string& m : settings) {
        EXPECT_EQ(m.rfind("Settings\\Settings\\", 0), 0u) << m;
        EXPECT_EQ(m.substr(m.size() - 4), ".xml") << m;
    }
    const auto at = [&](const std::string& m) { return std::find(settings.begin(), settings.end(), m); };
    ASSERT_NE(at("Settings\\Settings\\EnvTest\\deep\\inner.xml"), settings.end());
    ASSERT_NE(at("Settings\\Settings\\envtop.xml"), settings.end());
    // The file in a sub-folder is written before the one at the top of the folder.
    EXPECT_LT(at("Settings\\Settings\\EnvTest\\deep\\inner.xml"), at("Settings\\Settings\\envtop.xml"));
}

TEST_F(EnvironmentTest, ExistingTargetIsReplacedAndAStoppedExportLeavesNoFile) {
    Make("Desktops/EnvTrading.dsk", "<Desktop/>");
    const std::string target = dir + "env.daruz";
    // The target first holds text that is no archive; the export replaces it rather than failing.
    WriteFile(target, "old contents, no archive");
    EXPECT_FALSE(Export(target, Bit(EnvironmentGroup::Desktops)).empty());

    std::atomic<bool> finished{false};
    std::unique_ptr<TEnvironmentExport> run;
    // The callback given third requests a stop when the run calls it. The finish callback must
    // then never run, and the target left by the first export is gone too.
    run = std::make_unique<TEnvironmentExport>(
        target, Bit(EnvironmentGroup::Settings), [&] { run->RequestStop(); }, [&] { finished = true; });
    run->Start();
    // Stop waits for the run to end before the checks.
    run->Stop();
    EXPECT_FALSE(finished);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(EnvironmentTest, RoundTripBringsSettingsAndDesktopsBack) {
    CreateDesktopManager();
    Make("Desktops/EnvRound.dsk", "<Desktop name=\"round\"/>");
    Make("Settings/EnvTest/round.xml", "<round v=\"1\"/>");
    const std::string target = dir + "round.daruz";
    Export(target, Bit(EnvironmentGroup::Settings) | Bit(EnvironmentGroup::Desktops));
    // Both files are removed so the import alone must bring them back.
    fs::remove(root + "Desktops/EnvRound.dsk");
    fs::remove_all(root + "Settings/EnvTest"); // the missing folder is made again

    // An empty view: the import runs without progress callbacks.
    TEnvironmentImport import({});
    ASSERT_TRUE(import.Run(target, Bit(EnvironmentGroup::Settings) | Bit(EnvironmentGroup::Desktops),
                           TDuplicateMode::Skip))
        << import.Error();
    // A settings file came in, so SettingsImported is true; the desktop manager created above also
    // lists the restored desktop.
    EXPECT_TRUE(import.SettingsImported());
    EXPECT_EQ(ReadFile(root + "Settings/EnvTest/round.xml"), "<round v=\"1\"/>");
    EXPECT_EQ(ReadFile(root + "Desktops/EnvRound.dsk"), "<Desktop name=\"round\"/>");
    EXPECT_TRUE(DesktopManager().Exists("EnvRound"));
}

TEST_F(EnvironmentTest, DuplicateDesktopIsSkippedRenamedOrReplaced) {
    CreateDesktopManager();
    Make("Desktops/Trading.dsk", "<Desktop v=\"imported\"/>");
    // The Rename case creates Trading(2).dsk, so it is registered for removal too.
    created.push_back(root + "Desktops/Trading(2).dsk");
    const std::string target = dir + "dup.daruz";
    // The archive holds the "imported" version of Trading; each case then puts a "local" version
    // in its place before importing.
    Export(target, Bit(EnvironmentGroup::Desktops));
    DesktopManager().Scan();
    struct Case {
        TDuplicateMode mode;
        std::string local;
        bool renamed;
    };
    // Skip keeps the local file, and Rename keeps it while writing the imported one as Trading(2).
    // Replace overwrites it with the imported one.
    for (const Case& c : {Case{TDuplicateMode::Skip, "<Desktop v=\"local\"/>", false},
                          Case{TDuplicateMode::Rename, "<Desktop v=\"local\"/>", true},
                          Case{TDuplicateMode::Replace, "<Desktop v=\"imported\"/>", false}}) {
        WriteFile(root + "Desktops/Trading.dsk", "<Desktop v=\"local\"/>");
        // Removing Trading(2) and rescanning gives each case the same start, so Rename again picks
        // (2) and the other modes see no leftover.
        fs::remove(root + "Desktops/Trading(2).dsk");
        DesktopManager().Scan();
        TEnvironmentImport import({});
        ASSERT_TRUE(import.Run(target, Bit(EnvironmentGroup::Desktops), c.mode)) << import.Error();
        EXPECT_EQ(ReadFile(root + "Desktops/Trading.dsk"), c.local) << int(c.mode);
        EXPECT_EQ(fs::exists(root + "Desktops/Trading(2).dsk"), c.renamed) << int(c.mode);
    }
}

TEST_F(EnvironmentTest, DefaultDesktopsAfterTheLocalDefaultTakeItsLayers) {
    // The local default desktop has 28 layers with visible 0 and Clarity 10.
    Make("Settings/EnvLayers/defaultKO.xml", DesktopWithLayers(28, 0));
    created.push_back(root + "Settings/EnvLayers");
    // The archive: a default desktop before "\defaultKO.xml", the default desktop, one after it.
    const std::string source = dir + "src/";
    WriteFile(source + "a.xml", DesktopWithLayers(3));
    WriteFile(source + "b.xml", DesktopWithLayers(3));
    WriteFile(source + "c.xml", DesktopWithLayers(3));
    const std::string target = dir + "layers.daruz";
    // The member order in the archive decides which files come after the default desktop:
    // defaultKOarrange.xml precedes it and JustChart.xml follows.
    ZipFiles(target,
             {{"Settings\\Settings\\EnvLayers\\defaultKOarrange.xml", source + "a.xml"},
              {"Settings\\Settings\\EnvLayers\\defaultKO.xml", source + "b.xml"},
              {"Settings\\Settings\\EnvLayers\\JustChart.xml", source + "c.xml"}},
             0, nullptr, nullptr);
    TEnvironmentImport import({});
    ASSERT_TRUE(import.Run(target, Bit(EnvironmentGroup::Settings), TDuplicateMode::Skip)) << import.Error();

    // The imported default and the file after it both end with the local default's 28 layers, not
    // their own 3, with visible set to 1 and Clarity to 255.
    for (const char* rewritten : {"defaultKO.xml", "JustChart.xml"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((root + "Settings/EnvLayers/" + rewritten).c_str()));
        const pugi::xml_node list = TDesktopManager::FirstChartLayers(doc);
        ASSERT_EQ(std::distance(list.begin(), list.end()), 28) << rewritten;
        EXPECT_STREQ(list.first_child().attribute("name").value(), "L0");
        EXPECT_STREQ(list.last_child().name(), "layer27");
        EXPECT_EQ(list.last_child().attribute("visible").as_int(), 1);
        EXPECT_EQ(list.last_child().attribute("Clarity").as_int(), 255);
    }
    // The file before the default desktop keeps its own 3 layers.
    pugi::xml_document before;
    ASSERT_TRUE(before.load_file((root + "Settings/EnvLayers/defaultKOarrange.xml").c_str()));
    const pugi::xml_node kept = TDesktopManager::FirstChartLayers(before);
    EXPECT_EQ(std::distance(kept.begin(), kept.end()), 3);
}

TEST_F(EnvironmentTest, SettingsMembersOutsideTheSettingsFolderAreSkipped) {
    const std::string source = dir + "x.xml";
    WriteFile(source, "<evil/>");
    const std::string target = dir + "evil.daruz";
    // Each member tries a different way out. The first climbs from the Settings group to the
    // program folder and the second climbs twice from the settings folder. The third is not .xml,
    // and the last names a stored folder other than Settings.
    ZipFiles(target,
             {{"Settings\\..\\Korvane.xml", source},
              {"Settings\\Settings\\..\\..\\outside.xml", source},
              {"Settings\\Settings\\EnvTest\\notes.txt", source},
              {"Settings\\Desktops\\sneak.xml", source}},
             0, nullptr, nullptr);
    // Korvane.ini is read first so the check below can show the import left it exactly as it was.
    const std::string ini = ReadFile(root + "Korvane.ini");
    TEnvironmentImport import({});
    // Run still succeeds when every member is skipped; it only reports that no settings came in.
    EXPECT_TRUE(import.Run(target, Bit(EnvironmentGroup::Settings), TDuplicateMode::Replace));
    EXPECT_FALSE(import.SettingsImported());
    EXPECT_FALSE(fs::exists(root + "Korvane.xml"));
    EXPECT_FALSE(fs::exists(fs::path(root).parent_path().parent_path() / "outside.xml"));
    EXPECT_FALSE(fs::exists(root + "Settings/EnvTest/notes.txt"));
    EXPECT_FALSE(fs::exists(root + "Desktops/sneak.xml"));
    EXPECT_EQ(ReadFile(root + "Korvane.ini"), ini);
}

TEST_F(EnvironmentTest, ArchiveWithoutMembersOfAGroupStillAdvances) {
    const std::string source = dir + "x.dsk";
    WriteFile(source, "<Desktop/>");
    const std::string target = dir + "only.daruz";
    // The archive holds one desktop and no settings members.
    ZipFiles(target, {{"Desktops\\Desktops\\EnvOnly.dsk", source}}, 0, nullptr, nullptr);
    created.push_back(root + "Desktops/EnvOnly.dsk");
    CreateDesktopManager();
    std::vector<int> positions;
    TEnvironmentImport::View view;
    view.Position = [&](int p) { positions.push_back(p); };
    TEnvironmentImport import(view);
    ASSERT_TRUE(import.Run(target, Bit(EnvironmentGroup::Settings) | Bit(EnvironmentGroup::Desktops),
                           TDuplicateMode::Skip));
    // Position advances once per selected group, to 1 and then 2, even for the group with nothing
    // to import.
    EXPECT_EQ(positions, (std::vector<int>{1, 2}));
    EXPECT_FALSE(import.SettingsImported());
}

// ---- the dialogs ----

void ProcessEventsFor(const std::function<bool()>& done) {
    // Pumps Qt events in slices of up to 10 ms until `done` holds or 10 seconds pass, so the
    // dialog's export can finish and reach its widgets.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST_F(EnvironmentTest, ExportDialogRefusesAndReportsAFailedTarget) {
    TExportEnvirForm form({});
    form.show();
    // With every group cleared the first click is refused, and with Desktops checked but no file
    // name the second is too; the form stays on its options page.
    for (QCheckBox* box : form.GroupCheckBox)
        box->setChecked(false);
    Shot(&form, "export-options");
    Click(&form, "OKButton");
    form.GroupCheckBox[int(EnvironmentGroup::Desktops)]->setChecked(true);
    Click(&form, "OKButton");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Please select items to export.",
                                               "Please select Korvane environment file."}));
    EXPECT_FALSE(form.OnProgressPage());

    boxes.clear();
    Make("Desktops/EnvDialog.dsk", "<Desktop/>");
    // A plain file stands where the target's folder should be, so the export cannot write; the
    // dialog reports this in its label and in a box.
    WriteFile(dir + "plain", "a file, no folder");
    form.FileNameEdit->setText(QString::fromStdString(dir + "plain/env.daruz"));
    Click(&form, "OKButton");
    ProcessEventsFor([&] { return form.OKButton->isEnabled(); });
    EXPECT_EQ(form.ProgressInfoLabel->text().toStdString(), "Environment export failed.");
    EXPECT_EQ(boxes, std::vector<std::string>{"Environment export failed."});

    form.FileNameEdit->setText(QString::fromStdString(dir + "ok.daruz"));
    // The cancel button is enabled by hand so the click can take the form back to the options
    // page.
    form.CancelButton->setEnabled(true);
    Click(&form, "CancelButton"); // back to the options
    EXPECT_FALSE(form.OnProgressPage());
    Click(&form, "OKButton");
    ProcessEventsFor([&] { return form.OKButton->isEnabled(); });
    EXPECT_EQ(form.ProgressInfoLabel->text().toStdString(), "Environment export successfully complete.");
    // Only one group is selected, so the bar ends at 1.
    EXPECT_EQ(form.ProgressBar->value(), 1);
    Shot(&form, "export-finished");
    EXPECT_TRUE(fs::exists(dir + "ok.daruz"));
}

TEST_F(EnvironmentTest, ImportDialogRefusals) {
    // A chart with a running trading system makes Execute refuse with a box.
    TChartDouble chart;
    chart.tradingSystemRunning = true;
    chart.show();
    WindowManager().RegisterWindow(&chart);
    EXPECT_FALSE(TImportEnvirForm::Execute({}));
    EXPECT_EQ(boxes, std::vector<std::string>{"Please stop all running trading systems."});
    // The chart is a local of this test, so its registration is dropped before the next part.
    WindowManager().Reset();

    boxes.clear();
    TImportEnvirForm form;
    form.show();
    // The missing file is reported first, while every group is still checked; clearing the groups
    // then gives the second refusal.
    form.FileNameEdit->setText(QString::fromStdString(dir + "missing.daruz"));
    Click(&form, "OKButton");
    for (QCheckBox* box : form.GroupCheckBox)
        box->setChecked(false);
    Click(&form, "OKButton");
    EXPECT_EQ(boxes, (std::vector<std::string>{"File " + dir + "missing.daruz not found.",
                                               "Please select items to import."}));
    EXPECT_FALSE(form.OnProgressPage());
    Shot(&form, "import-options");
}

TEST_F(EnvironmentTest, ImportDialogRunsToTheFinishedPage) {
    CreateDesktopManager();
    Make("Desktops/EnvDialog.dsk", "<Desktop/>");
    const std::string target = dir + "dialog.daruz";
    Export(target, Bit(EnvironmentGroup::Desktops));
    TImportEnvirForm form;
    form.show();
    form.FileNameEdit->setText(QString::fromStdString(target));
    // Desktops and Settings are checked, but the archive holds only desktops, so the import
    // completes with no settings imported.
    for (QCheckBox* box : form.GroupCheckBox)
        box->setChecked(box == form.GroupCheckBox[int(EnvironmentGroup::Desktops)] ||
                        box == form.GroupCheckBox[int(EnvironmentGroup::Settings)]);
    Click(&form, "OKButton");
    // The import has finished by the time the click returns, so the form already shows its
    // finished page.
    EXPECT_TRUE(form.OnProgressPage());
    EXPECT_EQ(form.ProgressInfoLabel->text().toStdString(), "Environment import successfully complete.");
    EXPECT_EQ(form.ProgressBar->value(), form.ProgressBar->maximum());
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_FALSE(form.CancelButton->isEnabled());
    EXPECT_FALSE(form.SettingsImported());
    Shot(&form, "import-finished");
}

} // namespace
} // namespace korvane::test

namespace korvane::test {
namespace {

TEST_F(EnvironmentTest, SettingsImportReloadsTheTrayAndClosesTheWindows) {
    Make("Settings/EnvTest/reload.xml", "<reload/>");
    const std::string target = dir + "reload.daruz";
    Export(target, Bit(EnvironmentGroup::Settings));
    TListWindow positions("TOpenPositionsWindow");
    positions.show();
    WindowManager().RegisterWindow(&positions);
    std::vector<std::string> reloads;
    TEnvironmentLinks links;
    // Records whether the window is still visible at the moment the tray is reloaded.
    links.ReloadTrayMenu = [&] {
        reloads.push_back(positions.isVisible() ? "tray, windows open" : "tray, windows closed");
    };
    // RunModal opens Execute's dialog and the second function drives it. It chooses the archive,
    // keeps only the first group and starts, then closes the finished form with a second OK, so
    // Execute returns 1.
    const int result = RunModal([&] { return int(TImportEnvirForm::Execute(links)); },
                                [&](QDialog* d) {
                                    auto* form = static_cast<TImportEnvirForm*>(d);
                                    form->FileNameEdit->setText(QString::fromStdString(target));
                                    for (QCheckBox* box : form->GroupCheckBox)
                                        box->setChecked(box == form->GroupCheckBox[0]);
                                    Click(d, "OKButton");
                                    EXPECT_TRUE(form->SettingsImported());
                                    Click(d, "OKButton");
                                });
    EXPECT_EQ(result, 1);
    // The tray comes back before the windows close (and the options reload after them).
    EXPECT_EQ(reloads, std::vector<std::string>{"tray, windows open"});
    // The settings import closed the open window.
    EXPECT_FALSE(positions.isVisible());
}

} // namespace
} // namespace korvane::test

namespace korvane::test {
namespace {

TEST_F(EnvironmentTest, RoundTripBringsDefinitionsBack) {
    // The signal libraries are set up before IndicatorLibrary() is used.
    InitSignalLibraries();
    TSignalList& indicators = *IndicatorLibrary();
    auto made = TSignal::CreateUser();
    made->SigName = made->ShortName = "EnvRoundTrip";
    // Add takes the new definition and answers a reference to the stored one, which the later
    // edits use.
    TSignal& definition = indicators.Add(std::move(made));
    definition.Standard = false;
    definition.ScriptText = "a := C;";
    indicators.SaveSignal(definition);
    // The saved script is named from FileName plus ".zeded" in the indicator scripts folder, and
    // is registered for removal.
    const std::string file = IndicatorScriptsFolder() + definition.FileName + ".zeded";
    ASSERT_TRUE(fs::exists(file));
    created.push_back(file);
    const std::string target = dir + "definitions.daruz";
    const std::vector<std::string> members = Export(target, Bit(EnvironmentGroup::Indicators));
    EXPECT_NE(std::find(members.begin(), members.end(),
                        "Indicators\\IndicatorScripts\\" + definition.FileName + ".zeded"),
              members.end());

    // Both the file and the list entry are removed, so the import has to restore both.
    indicators.DeleteSignalFile(definition);
    indicators.Remove(definition);
    ASSERT_FALSE(fs::exists(file));
    TEnvironmentImport import({});
    ASSERT_TRUE(import.Run(target, Bit(EnvironmentGroup::Indicators), TDuplicateMode::Skip))
        << import.Error();
    int index = -1;
    // The definition is found by name again, and its file is back at the same path.
    EXPECT_TRUE(indicators.FindIndexByName("EnvRoundTrip", index));
    EXPECT_TRUE(fs::exists(file)) << "back under its own name";
}

} // namespace
} // namespace korvane::test
