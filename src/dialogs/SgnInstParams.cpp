/*
 * Runs the "Indicator Properties" dialog, which has tabs for an indicator instance's constants,
 * output line looks and horizontal levels. The frames in those tabs edit copies owned by the
 * dialog: SetSource copies levels and outputs, and SetParameters copies the constants. On OK,
 * done() commits each frame and writes the looks into the target, and changed constants into the
 * caller's list. SetAsDefault also writes them into the library definition found by the source's
 * id, saves it and pushes it to the charts. ShowSgnInstParams calls the setters in the order they
 * need and reports whether the constants changed.
 */
#include "dialogs/SgnInstParams.h"

#include "core/ui/BorderLayout.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/SelfSizingControls.h"
#include "core/ui/PageControlLayout.h"
#include "core/ui/QtText.h"
#include "alerts/ui/ConstantsFrame.h"
#include "dialogs/DialogPages.h"
#include "alerts/ui/LevelsFrame.h"
#include "dialogs/OutputLinesFrame.h"
#include "script/Signal.h"
#include "script/SignalList.h"
#include "shell/WindowManager.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace korvane {

namespace {

// A tab whose one frame fills it.
template <class Frame> Frame* AddFramePage(TLayoutDialog& dialog, QTabWidget& tabs, TPageControlayout& pages,
                                           const char* name) {
    // The tab's caption is left empty here and set by Localize.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    tabs.addTab(page, QString());
    auto* frame = new Frame(page);
    frame->resize(frame->sizeHint());
    // The frame fills its tab whatever size the largest tab gives the page control.
    auto* fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(frame);
    // Each page's border layout is registered with the page control layout, which sizes the tabs
    // together.
    auto* layout = new TborderLayout(&dialog);
    layout->Host = &pages;
    layout->SetRegion(TborderLayout::CentreRegion, frame, nullptr);
    pages.AddPage(&pages, layout);
    return frame;
}

} // namespace

TSgnInstParams::TSgnInstParams(QWidget* owner) : TLayoutDialog(owner) {
    setObjectName(QStringLiteral("SgnInstParams"));
    // NewParamsPages must set ParamsPgControl, because the calls below dereference it.
    auto* pages = NewParamsPages(*this, ParamsPgControl);
    // The order of these calls fixes tab indices 0, 1 and 2, which Localize and SetParameters use.
    SignalCalcPropFrame = AddFramePage<TSignalCalcPropFrameNEW>(*this, *ParamsPgControl, *pages, "VarsTabSheet");
    OutLPFrame = AddFramePage<TOutLPFrame>(*this, *ParamsPgControl, *pages, "styleTabSheet");
    HorLinesFrame = AddFramePage<THorLFrame>(*this, *ParamsPgControl, *pages, "HLTabSheet");
    Buttons = BuildDialogButtons(*this);
    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });
    top_ = BuildTopLayout(*this, ParamsPgControl, pages, Buttons);
    Localize();
    FinishLayout(top_);
}

void TSgnInstParams::SetSource(const TSignal& source) {
    sourceName_ = source.GetName();
    sourceId_ = source.GetID();
    // The frames edit these copies only; nothing reaches a signal until ApplyLooks.
    levels_.AssignFrom(source.Levels);
    outputs_ = source.CreatePointDescriptorList();
    outputs_->AssignFrom(*source.Outputs);
    OutLPFrame->SetOutputs(outputs_.get());
    HorLinesFrame->SetLevels(&levels_);
}

void TSgnInstParams::SetDefinition(const TSignal* definition) {
    SignalCalcPropFrame->SetDefinition(definition);
}

void TSgnInstParams::SetParameters(TSignalPropertyList& parameters) {
    // The caller's list is remembered for OK; the constants frame edits the copy in parameters_.
    callerParameters_ = &parameters;
    parameters_.AssignFrom(parameters);
    SignalCalcPropFrame->SetProperties(&parameters_);
    // With no constants, or constants hidden, the first tab is hidden and the dialog opens on
    // Color/Style (index 1).
    const bool shown = parameters_.Count() > 0 && !hideConstants_;
    ParamsPgControl->setTabVisible(0, shown);
    ParamsPgControl->setCurrentIndex(shown ? 0 : 1);
}

void TSgnInstParams::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    ParamsPgControl->setTabText(0, Term(90143, "Indicator constatnt's"));
    ParamsPgControl->setTabText(1, Term(90142, "Color/Style"));
    ParamsPgControl->setTabText(2, Term(90139, "Horizontal line"));
    // The caption uses sourceName_, so SetSource must run before Execute; the Localize call in the
    // constructor still has an empty name.
    setWindowTitle(Term("SgnParams.Caption", "Indicator Properties") + QStringLiteral(" : ") + ToQ(sourceName_));
    HorLinesFrame->Localize();
    OutLPFrame->Localize();
    SignalCalcPropFrame->LoadTexts();
}

int TSgnInstParams::Execute() {
    // The default button is shown only when constants are not hidden.
    ShowDefaultButton(Buttons, !hideConstants_);
    Localize();
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

bool TSgnInstParams::CommitFrames() {
    // Evaluation stops early: when the level frame refuses, the line frame is not committed.
    return HorLinesFrame->CommitCurrent() && OutLPFrame->CommitCurrent();
}

void TSgnInstParams::ApplyLooks(TSignal& to) const {
    to.Levels.AssignFrom(levels_);
    to.Outputs->ApplyAppearanceFrom(*outputs_);
}

bool TSgnInstParams::ApplyConstants(TSignalPropertyList& to) {
    // Typed rows are pulled into parameters_ before the comparison; when the values are the same,
    // `to` is left untouched and the call returns false.
    SignalCalcPropFrame->ReadInstrumentRows();
    if (parameters_.SameValues(to))
        return false;
    to.AssignFrom(parameters_);
    return true;
}

void TSgnInstParams::done(int result) {
    if (result == mrOk) {
        // A refused edit or commit returns without closing, so the user can correct it.
        if (!SignalCalcPropFrame->EndEdit() || !CommitFrames())
            return;
        if (target_) {
            ApplyLooks(*target_);
            // Constants reach the caller only when they are shown and differ; only then does
            // ParametersChanged() become true.
            if (!hideConstants_ && callerParameters_ && ApplyConstants(*callerParameters_))
                parametersChanged_ = true;
        }
    }
    TLayoutDialog::done(result);
}

void TSgnInstParams::SetAsDefault() {
    // Declining the confirmation leaves everything unchanged; the typed constant is ended before
    // the question is asked.
    if (!SignalCalcPropFrame->EndEdit() || !ConfirmNewDefaults(this) || !CommitFrames())
        return;
    // The target gets the looks even when no definition is found below.
    if (target_)
        ApplyLooks(*target_);
    // The definition is looked up by sourceId_; without a library or a match, only the target has
    // changed.
    TSignal* definition = IndicatorLibrary() ? IndicatorLibrary()->FindByID(sourceId_) : nullptr;
    if (!definition)
        return;
    ApplyLooks(*definition);
    // The definition's constants take the typed values regardless of hideConstants_, which only
    // hides the button that leads here.
    if (ApplyConstants(definition->Parameters))
        parametersChanged_ = true;
    // The definition is saved, applied to the open charts, and then announced with its type name
    // and ID.
    IndicatorLibrary()->SaveSignal(*definition);
    WindowManager().ApplySignalPropertiesOnCharts(*definition);
    WindowManager().NotifyDefaultsChanged("TGrSignal", definition->ID);
}

int ShowSgnInstParams(const TSignal& source, TSignal& target, const TSignal* definition,
                      TSignalPropertyList& parameters, bool hideConstants, bool& parametersChanged) {
    TSgnInstParams dialog;
    // The hide flag must be set before SetParameters, which reads it, and SetSource before
    // Execute, for the caption.
    dialog.SetHideConstants(hideConstants);
    dialog.SetSource(source);
    dialog.SetDefinition(definition);
    dialog.SetParameters(parameters);
    dialog.SetTarget(target);
    const int result = dialog.Execute();
    // Read after the modal loop, so it covers both OK and any Set as default.
    parametersChanged = dialog.ParametersChanged();
    return result;
}

} // namespace korvane
