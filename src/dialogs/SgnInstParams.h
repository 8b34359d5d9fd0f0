#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"
#include "script/SignalOutputs.h"
#include "script/SignalProperty.h"

#include <memory>
#include <string>

class QTabWidget;

namespace korvane {

class THorLFrame;
class TOutLPFrame;
class TSignal;
class TSignalCalcPropFrameNEW;
class TborderLayout;

// "Indicator Properties : <name>": the constants, the output lines' look and the horizontal
// levels of one indicator instance on a chart. It works on copies: OK writes levels, line looks
// and (when they differ) constants into the target; "Set as default" also makes them the
// defaults of the indicator's definition in the library and saves it. Created, shown and freed
// by ShowSgnInstParams; main thread.
class TSgnInstParams : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TSgnInstParams(QWidget* owner = nullptr);

    void SetHideConstants(bool hide) { hideConstants_ = hide; }
    // Whose levels and lines are shown, and whose name the caption carries.
    void SetSource(const TSignal& source);
    // Tells which constants are read-only; may be null.
    void SetDefinition(const TSignal* definition);
    void SetParameters(TSignalPropertyList& parameters);
    void SetTarget(TSignal& target) { target_ = &target; }
    int Execute();
    bool ParametersChanged() const { return parametersChanged_; }

    QTabWidget* ParamsPgControl = nullptr;
    TSignalCalcPropFrameNEW* SignalCalcPropFrame = nullptr;
    TOutLPFrame* OutLPFrame = nullptr;
    THorLFrame* HorLinesFrame = nullptr;
    TDialogButtons Buttons;

protected:
    // OK closes only once the constant being typed, the level and the line are accepted.
    void done(int result) override;

private:
    void Localize();
    bool CommitFrames();
    // Levels and line looks into the instance or definition.
    void ApplyLooks(TSignal& to) const;
    // The constants typed into the copy; true when the list then differs and takes them.
    bool ApplyConstants(TSignalPropertyList& to);
    void SetAsDefault();

    std::string sourceName_;
    std::string sourceId_;
    THRlist levels_;
    std::unique_ptr<TsignalPointDescriptorList> outputs_;
    TSignalPropertyList parameters_;
    TSignalPropertyList* callerParameters_ = nullptr;
    TSignal* target_ = nullptr;
    bool hideConstants_ = false;
    bool parametersChanged_ = false;
    TborderLayout* top_ = nullptr;
};

// The dialog over source and target; answers the modal result and whether the constants
// changed (the instance must then be computed again).
int ShowSgnInstParams(const TSignal& source, TSignal& target, const TSignal* definition,
                      TSignalPropertyList& parameters, bool hideConstants, bool& parametersChanged);

} // namespace korvane
