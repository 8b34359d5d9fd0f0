#pragma once
#include "chart/SignalHolder.h"

#include <string>
#include <vector>

namespace korvane {

// A chart pane's stand-in for a running trading system whose outputs it draws as indicator lines:
// copies of the outputs shown on that pane (name, VarName and look), the system's parameters,
// label mask and caption, and a definition made from itself. It computes nothing and has no data
// source: its rows come from the system's output view through its mirror view, which owns it.
// Main thread.
class TSHforIF final : public TSignalHolder {
public:
    // The system's outputs at those indices, in that order.
    TSHforIF(const TSignal& system, std::string instanceId, const std::vector<int>& outputs);

    bool IsTradingSystem() const override { return true; }
    // The running instance it mirrors.
    const std::string& MirroredInstanceId() const { return mirroredId_; }
    // After the system's parameters or looks were edited: its label mask, caption and parameters
    // again, the caption and parameter texts rebuilt, and the looks of its outputs of the same
    // VarName.
    void UpdateFromSystem(const TSignal& system);

private:
    void TakeTexts(const TSignal& system);

    std::string mirroredId_;
};

} // namespace korvane
