#include "chart/SHforIF.h"

namespace korvane {

TSHforIF::TSHforIF(const TSignal& system, std::string instanceId, const std::vector<int>& outputs)
    : TSignalHolder(nullptr), mirroredId_(std::move(instanceId)) {
    DefPos = true; // its label starts at the default place: no place of its own is ever saved
    ID = system.ID;
    SigName = system.SigName;
    ShortName = system.ShortName;
    TickCompatible = system.TickCompatible;
    SignalValueType = system.SignalValueType;
    for (int index : outputs) {
        const TsignalPointDescriptor& from = system.GetOutput(index);
        TsignalPointDescriptor& to = Outputs->AddOutput(from.PointText);
        to.DisplayName = from.DisplayName;
        to.VarName = from.VarName;
        to.Color = from.Color;
        to.Style = from.Style;
        to.Width = from.Width;
    }
    TakeTexts(system);
    SetDefinition(this);
}

void TSHforIF::TakeTexts(const TSignal& system) {
    Parameters.AssignFrom(system.Parameters);
    LabelMask = system.LabelMask;
    CaptionText = system.CaptionText;
    // A label mask that names nothing the system has leaves a blank caption: the label shows the
    // system's name then, as a definition's hint texts do, never an empty box.
    if (CaptionText.find_first_not_of(' ') == std::string::npos)
        CaptionText = SigName;
}

void TSHforIF::UpdateFromSystem(const TSignal& system) {
    TakeTexts(system);
    UpdateHintTexts();
    for (int i = 0; i < GetOutputCount(); ++i) {
        TsignalPointDescriptor& to = GetOutput(i);
        if (const TsignalPointDescriptor* from = system.Outputs->FindByVarName(to.VarName)) {
            to.Color = from->Color;
            to.Style = from->Style;
            to.Width = from->Width;
        }
    }
    // Its lines and label read the definition made from it: made again.
    SetDefinition(this);
}

} // namespace korvane
