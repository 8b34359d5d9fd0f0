/*
 * Sorts a chart object into one of the trade-line classes by its exact type. TradeLinePrice relies
 * on that class to cast the object and read its price from its model or from its own level.
 * Objects of any other type give None and no price.
 */
#include "chartwin/TradeLineClass.h"

#include "chart/PositionLines.h"

#include <typeinfo>

namespace korvane {

TTradeLineClass TradeLineClassOf(const TBg& object) {
    // The code compares exact type_info, so a subclass of a listed class matches none of them and
    // falls to None.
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
    // Each static_cast below is chosen by the exact class found here.
    switch (TradeLineClassOf(line)) {
    case TTradeLineClass::Summary:
        // A missing summary model means no price.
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
        // Alerts and indicator orders have no model to read; both give the Price field they share
        // as TOrtLine.
        return static_cast<const TOrtLine&>(line).Price;
    default:
        return std::nullopt;
    }
}

} // namespace korvane
