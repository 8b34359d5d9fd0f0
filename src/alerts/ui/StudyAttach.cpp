/*
 * Creates new indicator instances on a chart, runs the dialogs for their settings and constants,
 * and checks edits that drop output variables. `AttachStudyToChart` works in a fixed order: count
 * the use, check the chart and definition, make the instance in the model's holders, run the
 * instance dialog, move it under a parent if one is given, compile, pick the pane, then show it.
 * Once the instance exists, each failure goes through `Discard`, which takes it out of whichever
 * owner holds it. Optional services come through `Seam`, with fallbacks when none is bound.
 */
#include "alerts/ui/StudyAttach.h"

#include "alerts/IndicatorOrderVarNames.h"
#include "alerts/IndicatorUseCounts.h"
#include "alerts/StudyInstanceDialog.h"
#include "alerts/StudyPlacement.h"
#include "alerts/ui/ConstantsWindow.h"
#include "alerts/ui/ReplAlertVarNames.h"
#include "alerts/ui/SelectFrameDialog.h"
#include "chart/GraphicsScreen.h"
#include "chart/SignalContainer.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "core/Dictionary.h"
#include "core/MessageBox.h"
#include "core/Seam.h"
#include "core/ui/InformationDialog.h"
#include "core/ui/QtText.h"
#include "script/CompileMessage.h"
#include "script/SignalList.h"

namespace korvane {

namespace {

// Stops the instance, then removes it from its parent if it has one (after reparenting), else from
// its container. The handle the removal returns is reset at once, so callers must not use the
// instance after this.
void Discard(TSignalHolder& instance) {
    try {
        instance.Stop();
        if (TSignalHolder* parent = instance.Parent())
            parent->RemoveChild(&instance).reset();
        else if (instance.Container)
            instance.Container->RemoveSignalHolder(&instance).reset();
    } catch (const std::exception&) {
        // Dropping an instance nobody sees: nothing to tell.
    }
}

} // namespace

int EditNewStudyInstance(TSignalHolder* instance) {
    if (!instance)
        return 2;
    IStudyInstanceDialog* dialog = Seam<IStudyInstanceDialog>();
    // Without a bound dialog service, the new instance counts as accepted (1).
    const int result = dialog ? dialog->EditNewInstance(*instance) : 1;
    if (result == 1)
        instance->MyDifferent = true;
    // Runs on cancel as well, before the caller discards the instance.
    instance->UpdateHintTexts();
    return result;
}

int EditStudyConstants(TSignalHolder* instance) {
    if (!instance)
        return 2;
    if (instance->Parameters.Count() == 0) {
        TInformationDialog dialog;
        dialog.ShowTextModal(ToQ(TranslateById(8622, "This indicator does not have parameters !")));
        return 2;
    }
    // The definition may be null; the window then gets null along with the parameters.
    const TSignal* definition = IndicatorLibrary() ? IndicatorLibrary()->FindByID(instance->GetID()) : nullptr;
    TSignalCalkPropWindow window(definition, instance->Parameters);
    return window.exec() == QDialog::Accepted ? 1 : 2;
}

bool AttachStudyToChart(TGraphBase_Window* window, const std::string& definitionId, TSignalHolder* parent,
                        const std::string& parentVarName) {
    // The use is counted before any check, so rejected attachments are counted too.
    IndicatorUseCounts().CountUse(definitionId);
    const TSignal* definition = IndicatorLibrary() ? IndicatorLibrary()->FindByID(definitionId) : nullptr;
    // No chart model or body: nothing is made, and the answer is true.
    if (!window || !window->ChartModel() || !window->Body())
        return true;
    // Callers take IDs from the library: another one attaches nothing.
    if (!definition)
        return false;
    TGraphicsScreen& model = *window->ChartModel();
    // An interval of 0 is taken as a tick chart; the user is warned and the answer is true, with
    // no instance made.
    if (!definition->TickCompatible && model.Interval() == 0) {
        ShowMessageBox("This signal uncompatible with tick chart.", "Warning", TMsgDlgType::mtWarning);
        return true;
    }
    // The first argument is true only for an instance without a parent.
    TSignalHolder* instance = model.SignalHolders.AddSignalHolder(parent == nullptr, definitionId,
                                                                  model.ActiveDataSource());
    if (!instance)
        return false;
    // A child instance starts from default parameters before the dialog shows them.
    if (parent)
        instance->Parameters.ApplyDefaults();
    if (EditNewStudyInstance(instance) != 1) {
        Discard(*instance);
        return false;
    }
    if (parent && instance->Container) {
        // Computed on the parent's output of that name, else its last one.
        instance->ParentVarName = parentVarName;
        // `AddChild` takes the handle that `RemoveSignalHolder` gives up, so the instance leaves
        // the container before compiling. A later `Discard` then finds it through `Parent()`.
        parent->AddChild(instance->Container->RemoveSignalHolder(instance));
    }
    // `CompileMessage` turns what `CompileScript` reports into text; an empty string means
    // success.
    const std::string error = CompileMessage([instance] { instance->CompileScript(); });
    if (!error.empty()) {
        TInformationDialog::AddMessage(StudiesCompilationErrorText(error));
        Discard(*instance);
        return false;
    }
    TGrFrameSet& body = *window->Body();
    TGrFrame* candidate = CandidatePane(body, *definition);
    TGrFrame* target = definition->Placement == 1 ? FirstPriceKindPane(body) : nullptr;
    // The user is asked when there is a candidate pane, placement 1 found no price pane, and
    // placement is not 2; a child instance is always asked. Example: placement 0 with a candidate
    // asks, while placement 1 with a price pane found goes straight to that pane.
    if ((candidate && !target && definition->Placement != 2) || parent) {
        TGrFrame* chosen = nullptr;
        if (TSelectFrameForSignal::Execute(body, *definition, chosen) != 1) {
            Discard(*instance);
            return false;
        }
        // A null choice means the user picked a new pane.
        target = chosen;
    }
    ShowInstanceOnChart(*window, *instance, *definition, target, parent);
    return true;
}

int CheckRemovedOutputVariables(const TSignal& stored, const TSignal& edited, QWidget* owner) {
    IIndicatorOrderVarNames* orders = Seam<IIndicatorOrderVarNames>();
    // With no order-variable service there is nothing to check, and the edit goes ahead with 1.
    if (!orders)
        return 1;
    std::vector<std::string> removed;
    edited.Outputs->CollectMissingNames(*stored.Outputs, removed); // the stored names the edit dropped
    if (!removed.empty())
        orders->ExcludeNonUsedVarNames(stored.ID, removed);
    // Tested again after `ExcludeNonUsedVarNames` has had `removed`; only names still in it reach
    // the correction dialog.
    if (removed.empty())
        return 1;
    return ShowReplaceOutputVariables(removed, edited, stored.ID, *orders, owner);
}

} // namespace korvane
