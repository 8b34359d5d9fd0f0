#pragma once
#include "chart/CandleView.h"
#include "chart/SHforIF.h"

#include <memory>
#include <optional>
#include <string>

namespace korvane {

class TGraphicsScreen;

// A chart pane's copy of a running trading system's output view: the rows the system computes on
// its own bars, placed on the chart's time axis (the first row whose bar time the chart has fixes
// the offset between the two gap-free axes) and drawn as the indicator lines of its mirrored
// instance, which it owns. Outputs are matched by VarName. Registered with the source view, which
// hands it every later row; either may be freed first. Until the chart has a bar of a row's time
// rows are skipped, and everything is taken again when the chart's bars load (Rebuild). Never
// attached to the history. Main thread.
class TMirrorGraphicsView final : public TGraphicsView {
public:
    // On the chart model's instrument and interval; the chart model outlives the view.
    TMirrorGraphicsView(const TChartObjectContext& context, TGraphicsScreen& chart,
                        std::unique_ptr<TSHforIF> instance);

    // Takes every row the source holds and registers for later ones.
    void MirrorFrom(TBaseGraphicsView& source);
    // The rows and lines made again from the source (nothing when it is gone).
    void Rebuild();
    // Trading-system lines find their bars again on the bars just loaded.
    void ChartBarsLoaded() override { Rebuild(); }

    // The values of the target's outputs from the source's outputs of the same VarName.
    void CopyValues(TSignalData& target, const TSignalData& source) override;
    void AddSignalData(ISignalDataHolder* holder, const TSignalData& source) override;
    // The row at the source's place takes its values; a row past the last one is added.
    void UpdateSignalData(ISignalDataHolder* holder, const TSignalData& source) override;

    TSHforIF& Instance() const { return *instance_; }

    std::string InstanceId; // the mirrored instance's
    std::string FrameId;    // IndicatorFrameID of the outputs shown ("0": the price pane)

private:
    std::optional<double> ChartAxisTime(const TSignalData& source);
    // The own row at that axis position takes the source's values.
    void MirrorItem(const TSignalData& source, double axisTime);
    void AddItemGraphic(TSignalData& row);
    void ClearRows();
    void RefreshChart() const;

    TGraphicsScreen& chart_;
    std::unique_ptr<TSHforIF> instance_;
    std::optional<double> axisOffset_; // chart axis position - source axis position
    bool replaying_ = false;
};

} // namespace korvane
