#include "chart/SeriesItem.h"

#include "chart/ChartSymbols.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "script/DataContainers.h"

namespace korvane {

namespace {
// A bar paints from its view's group and lends no depots: it keeps no copy of them.
TChartObjectContext WithoutDepots(TChartObjectContext context) {
    context.Pen = nullptr;
    context.Brush = nullptr;
    return context;
}
} // namespace

TcAncestor::TcAncestor(const TChartObjectContext& context) : TBg(WithoutDepots(context)) {}

TcAncestor::~TcAncestor() = default;

std::vector<std::unique_ptr<TTSGrSymbol>>& TcAncestor::GetSymbols() {
    if (!symbols_)
        symbols_ = std::make_unique<std::vector<std::unique_ptr<TTSGrSymbol>>>();
    return *symbols_;
}

void TcAncestor::ClearSymbols() {
    if (symbols_)
        symbols_->clear();
}

void TcAncestor::PaintSymbols(TCanvas& canvas, const TPaintContext& context) {
    if (!symbols_)
        return;
    for (const auto& symbol : *symbols_) {
        if (Corrector())
            symbol->SetCorrector(Corrector());
        symbol->DrawText(canvas, context);
    }
}

void TcAncestor::SetComment(std::unique_ptr<TBg> comment) {
    Tgroup* comments = view_ ? view_->CommentGroup() : nullptr;
    if (!comments) {
        TBg::SetComment(std::move(comment));
        return;
    }
    // The view's comment group owns the bars' comments.
    TBg* old = GetComment();
    if (old && old != comment.get()) {
        comments->Remove(old, true);
        AttachComment(nullptr, false);
    }
    if (!comment)
        return;
    TBg* raw = comment.release();
    if (!comments->Contains(raw))
        comments->Add(raw);
    raw->SetCommentKey(GetCommentKey());
    AttachComment(raw, false);
}

void TcAncestor::AttachStoredComment(TBg* comment) {
    AttachComment(comment, false);
    if (!comment)
        return;
    if (Layer() && Layer()->Set())
        comment->SetLayer(Layer()->Set()->FindLayer("Comments"));
    comment->SetAxes(TimeAxis(), PriceAxis());
}

void TcAncestor::SetOwnLook(bool own) {
    if (paintGroup_)
        paintGroup_->SetOwnLook(own);
}

bool TcAncestor::GetOwnLook() const {
    return paintGroup_ ? paintGroup_->GetOwnLook() : false;
}

std::optional<TDateTime> TcAncestor::GetDataTime() const {
    if (!data_)
        return std::nullopt;
    return data_->AxisTime;
}

const Tcandle* TcAncestor::Candle() const {
    return dynamic_cast<const Tcandle*>(data_);
}

bool TcAncestor::GetCandleTimeValue(TDateTime& time) const {
    const Tcandle* c = Candle();
    if (c)
        time = c->Time;
    return c != nullptr;
}

bool TcAncestor::GetCandleX(double& x) const {
    const Tcandle* c = Candle();
    if (c)
        x = c->AxisTime;
    return c != nullptr;
}

bool TcAncestor::GetSymbolSpan(double& x, double& half) const {
    const Tcandle* c = Candle();
    if (!c)
        return false;
    x = c->AxisTime;
    half = (c->Duration == 0 ? 1.0 / 1440 : c->Duration) / 2;
    return true;
}

TColor TcAncestor::PaintColor(TColor color, const TPaintContext& context) const {
    if (OwnColorOn)
        color = OwnColor;
    if (context.Mode == TPenMode::Erase)
        color = context.Background;
    return Layer() ? Layer()->BlendColor(color) : color;
}

int TcAncestor::X(double value) const {
    return TimeAxis()->ValueToPixel(value);
}

int TcAncestor::Y(double price) const {
    return PriceAxis()->ValueToPixel(price);
}

TPoint TcAncestor::Snapped(TPoint p) const {
    return {X(TimeAxis()->PixelToValue(p.x)), Y(PriceAxis()->PixelToValue(p.y))};
}

} // namespace korvane
