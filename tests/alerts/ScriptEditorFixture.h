#pragma once
// A script editor frame over a user's indicator, opened as its host window opens it, with the
// program options that give the editor its looks.
#include "alerts/EditorOptions.h"
#include "alerts/ui/ExprLexer.h"
#include "alerts/ui/ScriptEditorFrame.h"
#include "core/FontSubstituting.h"
#include "script/BuiltinCatalogue.h"
#include "script/Signal.h"
#include "script/SignalProperty.h"
#include "settings/ProgramOptions.h"

#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane::test {

inline std::function<void(QDialog*)> Answer(int result) {
    return [result](QDialog* d) { d->done(result); };
}

inline std::unique_ptr<TSignal> NewIndicator(const char* script) {
    RegisterBuiltinFunctions();
    auto d = TSignal::CreateUser();
    d->SigName = "Fast line";
    d->ShortName = "FastLine";
    d->ScriptText = script;
    auto period = std::make_unique<TBoundIntegerSP>(14, 2, 50);
    period->Name = "Period";
    period->DisplayName = "Period";
    d->Parameters.Add(std::move(period));
    TsignalPointDescriptor& out = d->Outputs->AddOutput("");
    out.VarName = "Line";
    out.Width = 2;
    return d;
}

// The program loads the substitutions of its language before it builds its options.
inline bool FontSubstitutionsLoaded() {
    LoadFontSubstitutions("ENU");
    return true;
}

struct ScriptEditorFrameFixture : ::testing::Test {
    bool substituted = FontSubstitutionsLoaded();
    // The test makes no program-wide options (they would outlive it): the editor gets the looks
    // of fresh ones, as the running program's frame does.
    TProgramOptions programOptions{nullptr};
    std::vector<std::string> answered;
    std::unique_ptr<QTimer> answering; // answers the message windows the test expects
    TScriptEditorFrame frame{nullptr};

    void Open(TSignal& definition, bool tradingSystem = false) {
        frame.SetTradingSystemMode(tradingSystem);
        frame.Localize();
        frame.PrepareLayout();
        TEditorOptions looks;
        looks.Load(programOptions.OptionTree());
        ApplyEditorOptions(looks, *frame.ScriptEditor);
        frame.LoadDefinition(&definition);
        frame.resize(640, 420);
    }
    struct Saved {
        bool maySave;
        bool scriptFailed;
    };
    Saved Save() {
        bool maySave = true;
        bool scriptFailed = false;
        frame.Validate(maySave, scriptFailed);
        return {maySave, scriptFailed};
    }
    QStringList VisibleTabs() const {
        QStringList tabs;
        for (int i = 0; i < frame.ParamsPgControl->count(); ++i)
            if (frame.ParamsPgControl->isTabVisible(i))
                tabs << frame.ParamsPgControl->tabText(i);
        return tabs;
    }
    bool Shown(const char* labelName) const {
        return !frame.findChild<QLabel*>(QLatin1String(labelName))->isHidden();
    }
};

} // namespace korvane::test
