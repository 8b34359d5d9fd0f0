/*
 * Sets up the library-window tests on top of the trading-system library fixture. SetUp loads the
 * market, creates the candle storage and links the windows to the fixture's trading-systems set,
 * and TearDown undoes these steps in reverse, closing editors first. Chart notifications reach a
 * recorder that logs each call as a line of text, and a listener counts list changes and closes.
 * PressButton and Modal build answers for modal windows that tests queue before clicking.
 */
#pragma once
// The library windows' and script editors' surroundings: the trading-system library fixture with
// EUR/USD, a trading-systems set, the windows' links, recorded chart broadcasts and listeners.
#include "TradingSystemLibraryFixture.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/LibraryWindows.h"
#include "alerts/ui/ScriptEditorWindow.h"
#include "core/ui/LayoutDialog.h"
#include "market/TicCandleStorage.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "support/DialogTestKit.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane::test {

// The counters let a test process events and then check that at least one change arrived.
struct TRecordedListWindowListener : IListWindowListener {
    int changed = 0;
    int closed = 0;
    void ListChanged() override { ++changed; }
    void ListWindowClosed() override { ++closed; }
};

// Each notification appends "verb name-or-id" to calls, and RebuildStudyMenus is not recorded.
// IsSignalOnCharts returns onCharts, which a test sets to drive the on-chart branch of a delete.
struct TRecordedLibraryCharts : ISignalChartNotifier {
    std::vector<std::string> calls;
    bool onCharts = false;
    void ReloadSignalOnCharts(TSignal& d) override { calls.push_back("reload " + d.SigName); }
    void RemoveSignalFromCharts(TSignal& d) override { calls.push_back("remove " + d.SigName); }
    bool IsSignalOnCharts(const TSignal&) const override { return onCharts; }
    void RebuildStudyMenus() override {}
    void ApplySignalPropertiesOnCharts(TSignal& d) override { calls.push_back("apply " + d.SigName); }
    void NotifyTradingSystemOnCharts(bool, const std::vector<std::string>& ids, TTradingSystemChange change,
                                     const std::string&) override {
        // Only the first ID and the change's integer value are recorded. at(0) throws if the list
        // is empty.
        calls.push_back("system " + ids.at(0) + " mode " + std::to_string(static_cast<int>(change)));
    }
    void UpdateTradingSystemOnCharts(const std::string& id) override { calls.push_back("update " + id); }
};

// Presses a button of the program's question windows by its place.
inline std::function<void(QDialog*)> PressButton(int index) {
    // A TButtonListDialog is answered by clicking its button at index, so the button's own handler
    // runs. Any other dialog is ended with index as its result. at() throws when index is past the
    // last button.
    return [index](QDialog* d) {
        if (auto* q = qobject_cast<TButtonListDialog*>(d))
            q->Buttons().at(static_cast<size_t>(index))->click();
        else
            d->done(index);
    };
}

inline std::function<void(QDialog*)> Modal(int result) {
    // Ends the dialog with the given result code, such as mrOk or mrCancel.
    return [result](QDialog* d) { d->done(result); };
}


class LibraryWindowsTest : public TradingSystemLibraryTest {
protected:
    void SetUp() override {
        TradingSystemLibraryTest::SetUp();
        LoadMarket();
        CreateTicCandleStorage(); // the instances' views
        // The set is linked before any window opens, so a delete can drop that set's instances.
        links.SetTradingSystems(&set);
    }
    void TearDown() override {
        // TearDown runs SetUp's steps in reverse: editors close before the set is cleared and the
        // storage is freed.
        CloseScriptEditors();
        set.Clear();
        FreeTicCandleStorage();
        TradingSystemLibraryTest::TearDown();
    }
    // Builds a definition, adds it and saves it, so it gets a package file on disk. The short name
    // is "D" plus the count before adding, for example "D3" when three are listed. The
    // trading-systems library gets a "Buy" script and any other library an indicator script.
    static TSignal& AddDefinition(TSignalList& library, const std::string& name, bool locked = false) {
        std::unique_ptr<TSignal> d = library.CreateItem();
        d->SigName = name;
        d->ShortName = "D" + std::to_string(library.Count());
        d->ScriptText = library.Kind() == TSignalLibraryKind::TradingSystems ? "Buy := C;" : "x := C;";
        d->Locked = locked;
        TSignal& added = library.Add(std::move(d));
        library.SaveSignal(added);
        return added;
    }
    static std::string PackagePath(const TSignal& d) {
        // The package path is the definition's folder, then its file name, then the list's
        // extension.
        return TSignalList::FolderOf(d) + d.FileName + "." + d.OwnerList->Extension();
    }
    static QStringList Rows(const TDefinitionLibraryWindow& w) {
        QStringList rows;
        for (int i = 0; i < w.ExpertsListBox->topLevelItemCount(); ++i)
            rows << w.ExpertsListBox->topLevelItem(i)->text(1);
        return rows;
    }
    static QString SelectedRow(const TDefinitionLibraryWindow& w) {
        // An empty string means nothing is selected.
        return w.Selected() ? QString::fromStdString(w.Selected()->SigName) : QString();
    }

    TTradingSystemsSet set;
    TLibraryWindows links;
    TRecordedLibraryCharts charts;
    ScopedSeam<ISignalChartNotifier> chartsSeam{&charts};
    TRecordedListWindowListener listener;
    std::vector<std::string> answered;
};

} // namespace korvane::test
