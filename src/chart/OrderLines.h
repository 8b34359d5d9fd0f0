#pragma once
#include "chart/LabeledLines.h"
#include "chart/MinMaxContainer.h"
#include "market/OrderListModel.h"

#include <vector>

namespace korvane {

// One pending order of the chart's instrument as a labelled line at the order's current rate,
// in the look of its condition type; the base of the position lines. Rebuilt from the order
// list, never saved, never part of rubber-banding (drawn only in copy mode) and not moved by
// the mouse (the drag line does that). Main thread.
class Torder : public TlabeledOrtLine {
public:
    Torder(const TChartObjectContext& context, double time, double price);

    TChartObjectKind Kind() const override { return TChartObjectKind::OrderLine; }
    bool Is(TChartObjectKind kind) const override {
        return kind == TChartObjectKind::OrderLine || TlabeledOrtLine::Is(kind);
    }
    // Silver, then the options of the order's condition type ("S" stop, "L" limit, others the
    // entry orders').
    void ApplyDefaults() override;
    std::optional<TLabelSelect> HitTestLabel(TPoint p) override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void MoveHandle(int, TPoint) override {}
    TBg* HitTest(TPoint p) override;
    void MoveByPixels(TFPoint, TFPoint) override {}
    void SaveToXML(pugi::xml_node, IPrimitivProtertyCorrector*) override {}

    void SetLabelPrice(double price) override;
    std::string GetListCaption() const override;
    std::string GetCaption() const override;
    std::string GetModelId() const override;
    std::string GetInfoText() const override;
    // A stop's or limit's trade or entry-order line (on a shown layer): plain and consolidated
    // order lines only.
    const TlabeledOrtLine* ConnectorTarget() const override;
    double LineStartTime() const override { return StartTime; }

    // Takes the side, the entry flag ("EL", "ES"), the stop/limit kind ("S" 2, "L" 1, others
    // keep it) and the label price from the order.
    void SetModel(IOrderListModelPtr model);
    IOrderListModelPtr GetModel() const { return model_; }
    // "ES", "EL", "S" or "L" (or whatever the server sent); empty without a model.
    virtual std::string GetOrderType() const;
    bool IsStopOrLimit() const;

    bool Buy = false;
    bool EntryOrder = true;
    int32_t StopLimitKind = 0; // 0 none, 1 limit, 2 stop
    double StartTime = 0;      // time-axis value the line starts at; 0 the left edge
    // Set by the pane's trade-line pass: how a stop or limit hangs on its line (0 an entry
    // order's, 1 a trade's, 2 a consolidated line's), that line, and the stacking number.
    int32_t LinkKind = -1;
    Torder* LinkedLine = nullptr;
    int32_t StackNumber = 0;

    double PriceCopy1 = 0, PriceCopy2 = 0; // the label price, kept for the position lines
    int LabelBoxWidth = 0, LabelBoxHeight = 0;

protected:
    // Only a line of this class answers its order's id; the descendants answer "#".
    virtual bool AnswersOrderId() const { return true; }
    void BindOrderValues(TTradeSide side, const std::string& type, double rate);
    // The look of the order type: one-letter types their own ("S", "L", "I", "T", "R", "C",
    // "F", "M"), any other the entry orders'.
    void ApplyOrderTypeLook(const std::string& type);

private:
    IOrderListModelPtr model_;
};

// The line of a view's current price, or the step line of past periods' highs or lows. Its
// label colours and line look are given by the chart window before each paint. Never saved.
class TlastPay : public Torder {
public:
    enum class TMode : uint8_t { CurrentPrice = 0, Periods = 1 };

    TlastPay(const TChartObjectContext& context, double time, double price);

    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    std::string GetCaption() const override { return LabelText; }
    std::string GetSideCaption(int, bool) const override { return LabelText; }
    // With records: the last record's level for side 1, else the first's.
    int GetLabelY(int side) const override;
    int GetLineYAt(double time) const override;
    bool DrawsMarker() const override { return false; }
    const TlabeledOrtLine* ConnectorTarget() const override { return nullptr; }

    const TGrMinMaxContainer* Records = nullptr; // borrowed
    bool Highs = false;                          // series: highs (true) or lows
    bool LabelHidden = false;
    TMode Mode = TMode::CurrentPrice;
    std::string LabelText;
    int32_t PriceDecimals = 4;
    bool PriceSet = false;
    TPenStyle LineStyle = TPenStyle::Solid; // the look the window gives
    TColor LineColor = clBlack;
    int LineWidthSetting = 1;

protected:
    bool AnswersOrderId() const override { return false; }

private:
    double Level(const TGrMinMaxModel& r) const { return Highs ? r.High : r.Low; }
};

} // namespace korvane
