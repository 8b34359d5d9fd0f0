// The script editor window: one window a definition, saving into the libraries, the close
// question and the desktop node.
#include "LibraryWindowsFixture.h"
#include "ScriptEditorFixture.h"
#include "alerts/IndicatorOrderVarNames.h"
#include "alerts/ui/ReplAlertVarNames.h"
#include "alerts/ui/ScriptEditorFrame.h"
#include "script/BuiltinCatalogue.h"
#include "script/FuncCategories.h"
#include "shell/WindowManager.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QRadioButton>

using namespace korvane;
using namespace korvane::test;

namespace {

// Orders use every output variable they are asked about.
struct TOrdersOnEveryOutput : IIndicatorOrderVarNames {
    // ExcludeNonUsedVarNames removes no name, so every name it is asked about counts as used.
    // asked keeps those names and is mutable because that method is const.
    mutable std::vector<std::string> asked;
    void replaceForIndicatorVarName(const std::string&, const std::string&, const std::string&) override {}
    void removeForIndicatorVarName(const std::string&, const std::string&) override {}
    void ExcludeNonUsedVarNames(const std::string&, std::vector<std::string>& names) const override {
        asked.insert(asked.end(), names.begin(), names.end());
    }
};

class ScriptEditorWindowTest : public LibraryWindowsTest {
protected:
    // The editor's working copy as the user would have typed it, shown again by the frame.
    static void Retype(TScriprEditorWindow& editor, const std::function<void(TSignal&)>& edit) {
        // The frame is reloaded after the edit so that its fields match the working copy before a
        // save.
        edit(*editor.WorkingCopy());
        editor.Frame()->LoadDefinition(editor.WorkingCopy());
    }
    static void AddOutput(TSignal& d, const char* name) { d.Outputs->AddOutput("").VarName = name; }
};

} // namespace

// Opening the same definition again returns the first window. The library's EditedIDs lists the
// definition while a window edits it and is empty once that window is deleted.
TEST_F(ScriptEditorWindowTest, OneWindowADefinitionAndItsDesktopNode) {
    TScriprEditorWindow* first = OpenScriptEditor(1, HolderSystemId);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OpenScriptEditor(1, HolderSystemId), first);
    EXPECT_EQ(first->windowTitle(), "S1");
    EXPECT_EQ(TradingSystemLibrary()->EditedIDs, std::vector<std::string>{HolderSystemId});

    // The placement node records the window type, the trading-system flag and the model id.
    // Restoring from it reopens the definition, and a model id no longer in the library restores
    // nothing.
    pugi::xml_document doc;
    const pugi::xml_node node = first->SavePlacementToXML(doc.append_child("Windows"));
    EXPECT_STREQ(node.attribute("WindowType").value(), "TScriprEditorWindow");
    EXPECT_STREQ(node.attribute("FTradingSystemFlag").value(), "1");
    EXPECT_EQ(node.attribute("FmodelID").value(), HolderSystemId);
    delete first;
    EXPECT_TRUE(TradingSystemLibrary()->EditedIDs.empty());

    std::unique_ptr<TScriprEditorWindow> restored(RestoreScriptEditor(node));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->TradingSystemFlag());
    EXPECT_EQ(restored->WorkingCopy()->SigName, "S1");
    restored.reset();
    node.attribute("FmodelID").set_value("{gone}");
    EXPECT_EQ(RestoreScriptEditor(node), nullptr);
}

// Osc already exists, so saving a new definition named Osc takes Osc(2). The window then takes the
// saved ID and title and stops being new.
TEST_F(ScriptEditorWindowTest, NewIndicatorTakesAFreeNameAndACatalogueEntry) {
    TSignalList& library = *IndicatorLibrary();
    AddDefinition(library, "Osc");
    TScriprEditorWindow& editor = *OpenScriptEditor(0, "");
    EXPECT_EQ(editor.windowTitle(), "New Indicator");
    Retype(editor, [](TSignal& d) {
        d.SigName = "Osc";
        d.ShortName = "Osc2";
        d.ScriptText = "Main := Src + Len;";
        auto len = std::make_unique<TIntegerSP>();
        len->Name = len->DisplayName = "Len";
        len->Value = 9;
        d.Parameters.Add(std::move(len));
        auto src = TIntegerInListSP::CreateWithItems("price", {"Close", "Open"});
        src->Name = src->DisplayName = "Src";
        d.Parameters.Add(std::move(src));
        AddOutput(d, "Main");
    });
    ASSERT_TRUE(editor.SaveScript());
    int at = -1;
    ASSERT_TRUE(library.FindIndexByName("Osc(2)", at));
    const TSignal& saved = library.GetItem(at);
    EXPECT_EQ(saved.SignalValueType, 254);
    EXPECT_EQ(editor.ModelId(), saved.ID);
    EXPECT_EQ(editor.windowTitle(), "Osc(2)");
    EXPECT_FALSE(editor.NewDefinition());
    // The save also lists the short name under User's Indicators. Len is shown as NUMBER, the
    // item-list parameter Src as DATA ARRAY, and the output Main follows the arrow.
    const TFuncCategory* users = FunctionCatalogue().GetCategory("User's Indicators");
    ASSERT_NE(users, nullptr);
    const TFuncItem* entry = users->GetFunction("Osc2");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->LongName, "Osc2(Len : NUMBER,Src : DATA ARRAY) => Main");
    EXPECT_EQ(entry->ParamCount, 2);
}

// A parameter and an output both named Len clash in the label mask. Answering the question with
// button 1 refuses the save, so the library keeps its count and the window stays new.
TEST_F(ScriptEditorWindowTest, LabelMaskClashAsksAndNoSavesNothing) {
    TScriprEditorWindow& editor = *OpenScriptEditor(0, "");
    Retype(editor, [](TSignal& d) {
        d.ScriptText = "Len := C;";
        d.LabelMask = "%Len%";
        auto len = std::make_unique<TIntegerSP>();
        len->Name = len->DisplayName = "Len";
        d.Parameters.Add(std::move(len));
        AddOutput(d, "Len");
    });
    const int before = IndicatorLibrary()->Count();
    auto answering = AnswerModalsInTurn(answered, {PressButton(1)});
    EXPECT_FALSE(editor.SaveScript());
    EXPECT_EQ(answered, std::vector<std::string>{"Indicator have input and output variables with same name \"Len\". "
                                                 "Only input value will be used in Label Mask. Are you sure you "
                                                 "want to save?"});
    EXPECT_EQ(IndicatorLibrary()->Count(), before);
    EXPECT_TRUE(editor.NewDefinition());
}

// Removing the output Sig makes the save ask the orders which removed names they use. This fake
// claims every name, so the correction dialog opens, and its Cancel refuses the save with no chart
// call.
TEST_F(ScriptEditorWindowTest, RemovedOutputOfOrdersAsksAndUnchangedSaveOnlyAppliesProperties) {
    TSignalList& library = *IndicatorLibrary();
    TSignal& macd = AddDefinition(library, "Wave");
    macd.ScriptText = "Line := C; Sig := O;";
    AddOutput(macd, "Line");
    AddOutput(macd, "Sig");
    library.SaveSignal(macd);
    TOrdersOnEveryOutput orders;
    // The seam puts the fake in place of the orders service until ordersSeam goes out of scope.
    ScopedSeam<IIndicatorOrderVarNames> ordersSeam{&orders};
    TScriprEditorWindow& editor = *OpenScriptEditor(0, macd.ID);

    Retype(editor, [](TSignal& d) {
        d.ScriptText = "Line := C;";
        d.Outputs->Delete(1);
    });
    auto answering = AnswerModalsInTurn({[](QDialog* d) {
        auto* correction = qobject_cast<TReplAlertVarNames*>(d);
        ASSERT_NE(correction, nullptr);
        correction->CancelButton->click(); // "Cancel Indicator editing"
    }});
    EXPECT_FALSE(editor.SaveScript());
    EXPECT_EQ(orders.asked, std::vector<std::string>{"Sig"});
    EXPECT_EQ(macd.GetOutputCount(), 2) << "nothing saved";
    EXPECT_TRUE(charts.calls.empty());

    // A second editor on the unchanged definition: written, properties applied only.
    delete &editor;
    // The first window is deleted so a new one can open on the same definition. With nothing
    // changed the save still succeeds and only asks the charts to apply the properties.
    TScriprEditorWindow& unchanged = *OpenScriptEditor(0, macd.ID);
    ASSERT_FALSE(unchanged.Frame()->Modified());
    EXPECT_TRUE(unchanged.SaveScript());
    EXPECT_EQ(charts.calls, std::vector<std::string>{"apply Wave"});
}

// With unsaved changes a plain close offers Save, Don't Save and Cancel. Cancel, at index 2, keeps
// the window open and close returns false.
TEST_F(ScriptEditorWindowTest, CloseQuestionOffersCancelExceptDuringCloseAll) {
    TSignal& trend = AddDefinition(*TradingSystemLibrary(), "Trend");
    TScriprEditorWindow* editor = OpenScriptEditor(1, trend.ID);
    editor->Frame()->MarkModified();
    std::vector<QStringList> buttons;
    const auto press = [&buttons](int index) {
        return [&buttons, index](QDialog* d) {
            QStringList texts;
            for (const auto* b : qobject_cast<TButtonListDialog*>(d)->Buttons())
                texts << b->text();
            buttons.push_back(texts);
            PressButton(index)(d);
        };
    };
    auto answering = AnswerModalsInTurn(answered, {press(2)});
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(answered, std::vector<std::string>{"Script \"Trend\" not saved!"});
    EXPECT_EQ(buttons.at(0), (QStringList{"Save", "Don't Save", "Cancel"}));
    EXPECT_TRUE(editor->isVisible());

    // During CloseAll the question drops Cancel, and Don't Save at index 1 lets the window go.
    answering = AnswerModalsInTurn({press(1)});
    WindowManager().CloseAll();
    EXPECT_EQ(buttons.at(1), (QStringList{"Save", "Don't Save"}));
    // The window goes through deferred deletion, so posted DeferredDelete events are delivered
    // before the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindScriptEditorWindow(trend.ID), nullptr);
}

// A script saved with its error (the trader answered OK) and then mended by typing: Save is
// offered again, and that save clears the error the first one showed.
TEST_F(ScriptEditorWindowTest, AScriptMendedAfterASaveWithItsErrorSavesAndClearsTheError) {
    TScriprEditorWindow& editor = *OpenScriptEditor(0, "");
    TScriptEditorFrame& frame = *editor.Frame();
    Retype(editor, [](TSignal& d) {
        d.ScriptText = "Main := C;\r\nx := FOO + 1;";
        AddOutput(d, "Main");
    });
    frame.MarkModified();
    {
        // The error question is answered OK. The block ends this answerer before the typing below.
        const auto answering = AnswerModalsInTurn({Answer(mrOk)});
        ASSERT_TRUE(editor.SaveScript());
    }
    ASSERT_EQ(frame.errorPane->count(), 1);
    EXPECT_EQ(frame.errorPane->item(0)->text(), "Undeclared identifier FOO");
    int line = -1, column = -1;
    frame.ScriptEditor->getCursorPosition(&line, &column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 5);
    // A successful save disables Save until the script changes again.
    EXPECT_FALSE(frame.SaveTBItem->isEnabled());

    // The trader types the mend.
    frame.ScriptEditor->setSelection(1, 5, 1, 8);
    frame.ScriptEditor->replaceSelectedText("C");
    EXPECT_TRUE(frame.SaveTBItem->isEnabled());
    frame.SaveTBItem->trigger();
    EXPECT_EQ(frame.errorPane->count(), 0);
    EXPECT_EQ(editor.WorkingCopy()->ScriptText, "Main := C;\r\nx := C + 1;");
    EXPECT_FALSE(frame.SaveTBItem->isEnabled());
}
