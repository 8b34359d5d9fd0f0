#pragma once
#include "chart/OrderLines.h"
#include "market/OpenPositionModel.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "market/SummaryOpenPositionContainer.h"

namespace korvane {

// One open trade as a line at its open rate, from its start column (the whole width without
// one) to the right edge; its label turns to the loss colours while the trade loses. Drawn
// only in copy mode; rebuilt by the pane from the trades, never saved. Main thread.
class TPosition : public Torder {
public:
    using Torder::Torder;

    void ApplyDefaults() override;
    std::optional<TLabelSelect> HitTestLabel(TPoint) override { return std::nullopt; }
    // The line, then its label and comment.
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    // The line alone: a rate leaves it where it is.
    void PaintLine(TCanvas& canvas, const TPaintContext& context);
    // What PaintLine draws: one horizontal stroke, in pixels.
    struct TStroke {
        int Y = 0, From = 0, To = 0, Width = 1;
        TColor Color = 0;
        bool operator==(const TStroke&) const = default;
    };
    // The stroke PaintLine would draw now (taking the shown rate as it does); none when the line
    // shows nothing or lies off the canvas.
    std::optional<TStroke> LineStroke(TCanvas& canvas, const TPaintContext& context);
    // Draws a stroke in copy mode, leaving the canvas's pen and brush as they were.
    static void DrawStroke(TCanvas& canvas, const TStroke& stroke);
    // The label, whose profit and colours follow the rates, then the comment.
    void PaintLabelAndComment(TCanvas& canvas, const TPaintContext& context);
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    std::string GetListCaption() const override;
    std::string GetCaption() const override;
    std::string GetInfoText() const override;
    const TlabeledOrtLine* ConnectorTarget() const override { return nullptr; }

    void SetModel(TOpenPositionPtr model) { position_ = std::move(model); }
    const TOpenPositionPtr& GetPositionModel() const { return position_; }
    // The label's loss colours apply while this is false; true without a model.
    virtual bool IsInProfit() const { return !position_ || position_->GrossPL > 0; }
    // The pass of the pane that made this line (lines without it are left alone).
    bool PassMark = false;

protected:
    // The open rate the line and its label sit at; nullopt draws nothing.
    virtual std::optional<double> ShownRate() const;
    // The line's start column on the time axis, 0 without a start time.
    int StartColumn() const;
    // Takes the rate to draw at and the shared look; false when nothing is drawn.
    bool TakeShownRate(const TPaintContext& context);
    bool AnswersOrderId() const override { return false; }

    // The class defaults: option slots of the colour, width, label background, font, label,
    // label-down and label-down background.
    struct TLookSlots {
        int Color, Width, TextColor, Font, Label, Down, DownBk;
    };
    void ApplyLook(const TLookSlots& slots);

private:
    TOpenPositionPtr position_;
};

// The summary of the open trades of one pair. The summary container owns the model.
class TsummaryPosition : public TPosition {
public:
    using TPosition::TPosition;

    void ApplyDefaults() override;
    std::string GetCaption() const override;
    std::string GetInfoText() const override;
    std::string GetListCaption() const override { return {}; }
    bool IsInProfit() const override { return !summary_ || summary_->GrossPL > 0; }

    void SetModel(TSummaryOpenPositionModel* model) { summary_ = model; }
    TSummaryOpenPositionModel* GetSummaryModel() const { return summary_; }

protected:
    std::optional<double> ShownRate() const override;

private:
    TSummaryOpenPositionModel* summary_ = nullptr;
};

// A consolidated position over several accounts: its first trade's rate, its texts, and the
// loss colours while that trade loses.
class TPAMPosition : public TPosition {
public:
    using TPosition::TPosition;

    void ApplyDefaults() override;
    std::string GetListCaption() const override;
    std::string GetCaption() const override;
    std::string GetInfoText() const override;
    // In loss while its first trade loses.
    bool IsInProfit() const override;

    void SetModel(TPAMOpenPositionPtr model) { pam_ = std::move(model); }
    const TPAMOpenPositionPtr& GetPAMModel() const { return pam_; }

protected:
    std::optional<double> ShownRate() const override;

private:
    TPAMOpenPositionPtr pam_;
};

// A consolidated pending order: the values of its first order, the look of its type.
class TPAMOrder : public Torder {
public:
    using Torder::Torder;

    void ApplyDefaults() override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    std::string GetListCaption() const override { return "Consolidated order: "; }
    std::string GetCaption() const override;
    std::string GetInfoText() const override;

    void SetModel(TPAMOrderListPtr model);
    const TPAMOrderListPtr& GetPAMModel() const { return pam_; }
    std::string GetOrderType() const override { return pam_ ? pam_->CondType() : std::string(); }

protected:
    bool AnswersOrderId() const override { return false; }

private:
    TPAMOrderListPtr pam_;
};

} // namespace korvane
