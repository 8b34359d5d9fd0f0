#include "chartwin/TradeLineLooks.h"

#include "chart/GraphicsScreen.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLooks.h"
#include "chart/PositionLines.h"
#include "core/NumberText.h"

#include <typeinfo>

namespace korvane {

namespace {

// The trade or order id a line's look is kept under.
std::string LookId(const TBg& line) {
    switch (TradeLineClassOf(line)) {
    case TTradeLineClass::Summary: {
        const auto* model = static_cast<const TsummaryPosition&>(line).GetSummaryModel();
        return model ? model->TradeId : std::string();
    }
    case TTradeLineClass::PAMPosition: {
        const auto& model = static_cast<const TPAMPosition&>(line).GetPAMModel();
        return model ? model->TradeId() : std::string();
    }
    case TTradeLineClass::Position: {
        const auto& model = static_cast<const TPosition&>(line).GetPositionModel();
        return model ? model->TradeId : std::string();
    }
    case TTradeLineClass::PAMOrder: {
        const auto& model = static_cast<const TPAMOrder&>(line).GetPAMModel();
        return model ? model->OrderId() : std::string();
    }
    case TTradeLineClass::Order: {
        const auto& model = static_cast<const Torder&>(line).GetModel();
        return model ? model->OrderId() : std::string();
    }
    default:
        return {};
    }
}

TOrderPropertyList* ListOf(TGraphicsScreen& model, TTradeLineClass kind) {
    switch (kind) {
    case TTradeLineClass::Summary:
        return &model.SumPositionLooks;
    case TTradeLineClass::PAMPosition:
        return &model.PAMPositionLooks;
    case TTradeLineClass::Position:
        return &model.OpenPositionLooks;
    case TTradeLineClass::PAMOrder:
        return &model.PAMOrderLooks;
    case TTradeLineClass::Order:
        return &model.OrderLooks;
    default:
        return nullptr;
    }
}

bool IsPositionKind(TTradeLineClass kind) {
    return kind == TTradeLineClass::Summary || kind == TTradeLineClass::PAMPosition ||
           kind == TTradeLineClass::Position;
}

} // namespace

TTradeLineClass TradeLineClassOf(const TBg& object) {
    const std::type_info& type = typeid(object);
    if (type == typeid(TsummaryPosition))
        return TTradeLineClass::Summary;
    if (type == typeid(TPAMPosition))
        return TTradeLineClass::PAMPosition;
    if (type == typeid(TPosition))
        return TTradeLineClass::Position;
    if (type == typeid(TPAMOrder))
        return TTradeLineClass::PAMOrder;
    if (type == typeid(Torder))
        return TTradeLineClass::Order;
    if (type == typeid(TGrAlert))
        return TTradeLineClass::Alert;
    if (type == typeid(TGrIndicatorOrder))
        return TTradeLineClass::IndicatorOrder;
    return TTradeLineClass::None;
}

std::optional<double> TradeLinePrice(const TBg& line) {
    switch (TradeLineClassOf(line)) {
    case TTradeLineClass::Summary:
        if (const auto* model = static_cast<const TsummaryPosition&>(line).GetSummaryModel())
            return model->OpenRateValue;
        return std::nullopt;
    case TTradeLineClass::PAMPosition:
        if (const auto& model = static_cast<const TPAMPosition&>(line).GetPAMModel())
            return model->OpenRate();
        return std::nullopt;
    case TTradeLineClass::Position:
        if (const auto& model = static_cast<const TPosition&>(line).GetPositionModel())
            return model->OpenRateValue;
        return std::nullopt;
    case TTradeLineClass::PAMOrder:
        if (const auto& model = static_cast<const TPAMOrder&>(line).GetPAMModel())
            return model->Rate();
        return std::nullopt;
    case TTradeLineClass::Order:
        if (const auto& model = static_cast<const Torder&>(line).GetModel())
            return model->Rate();
        return std::nullopt;
    case TTradeLineClass::Alert:
    case TTradeLineClass::IndicatorOrder:
        return static_cast<const TOrtLine&>(line).Price;
    default:
        return std::nullopt;
    }
}

TOrderPropertyModel* TradeLineLookRecord(TGraphicsScreen& model, const TBg& line, bool create) {
    TOrderPropertyList* list = ListOf(model, TradeLineClassOf(line));
    int32_t id = 0;
    if (!list || !TryParseInt(LookId(line), id))
        return nullptr;
    if (create)
        return &list->GetOrAdd(id);
    TOrderPropertyModel* found = nullptr;
    for (int i = 0; i < list->Count(); ++i)
        if (list->Items(i).Id == id)
            found = &list->Items(i); // the last of that id, as GetOrAdd answers
    return found;
}

void StoreTradeLineLook(TlabeledOrtLine& line, TOrderPropertyModel& record) {
    const T_o_Label& label = line.Label();
    record.LabelRect = label.Rect;
    record.DefaultRect = label.DefaultPlace;
    record.LabelValue = label.PriceValue;
    record.LabelShift = label.PixelShift;
    record.LineColor = line.Color;
    record.LabelBackground = line.LabelColor;
    record.LineWidth = line.LineWidth;
    record.LabelTextColor = line.TextColor;
    record.Font = line.Font;
    record.OwnLook = line.GetOwnLook();
    if (IsPositionKind(TradeLineClassOf(line))) {
        record.LabelDownColor = line.LabelDownColor;
        record.LabelDownBackground = line.LabelDownBkColor;
    }
    // A comment the record still owns stays with it until a line takes it.
    if (line.GetComment() || !record.OwnsComment())
        record.ReferComment(line.GetComment());
}

void StoreTradeLineLooks(const Tgroup& objects, TGraphicsScreen& model) {
    for (TBg* object : objects.Members())
        if (TOrderPropertyModel* record = TradeLineLookRecord(model, *object, true))
            StoreTradeLineLook(static_cast<TlabeledOrtLine&>(*object), *record);
}

void ApplyTradeLineLook(TlabeledOrtLine& line, TOrderPropertyModel& record,
                        const TChartObjectContext& context) {
    T_o_Label& label = line.Label();
    label.Rect = record.LabelRect;
    label.DefaultPlace = record.DefaultRect;
    label.PriceValue = record.LabelValue;
    label.PixelShift = record.LabelShift;
    line.Color = record.LineColor;
    line.LabelColor = record.LabelBackground;
    line.LineWidth = record.LineWidth;
    line.TextColor = record.LabelTextColor;
    line.Font = record.Font;
    if (IsPositionKind(TradeLineClassOf(line))) {
        line.LabelDownColor = record.LabelDownColor;
        line.LabelDownBkColor = record.LabelDownBackground;
    }
    line.SetOwnLook(record.OwnLook);
    if (std::unique_ptr<TBg> comment = record.TakeComment()) {
        comment->SetAxes(context.TimeAxis, context.PriceAxis);
        if (context.Layers)
            if (Tlayer* layer = context.Layers->FindLayer("Comments"))
                comment->SetLayer(layer);
        line.SetComment(std::move(comment));
    }
}

void KeepCommentOfFreedLine(TGraphicsScreen& model, TBg& line) {
    TOrderPropertyModel* record = TradeLineLookRecord(model, line, false);
    if (!line.GetComment()) {
        // No reference to a comment may outlive the line that owned it.
        if (record && !record->OwnsComment())
            record->ReferComment(nullptr);
        return;
    }
    if (!record)
        record = TradeLineLookRecord(model, line, true);
    std::unique_ptr<TBg> comment = line.ReleaseComment();
    if (record)
        record->AdoptComment(std::move(comment));
}

} // namespace korvane
