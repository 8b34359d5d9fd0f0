#include "market/InstrumentContainer.h"

#include "core/FloatText.h"
#include "core/TextUtils.h"
#include "market/CurrencyList.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/RateFormat.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

struct PointSizeForm {
    const char* text;
    int digits;
};
constexpr PointSizeForm PointSizeForms[] = {{"0.1", 1},     {".1", 1},     {"0.01", 2},     {".01", 2},
                                            {"0.001", 3},   {".001", 3},   {"0.0001", 4},   {".0001", 4},
                                            {"0.00001", 5}, {".00001", 5}, {"0.000001", 6}, {".000001", 6}};

std::string TrimUpper(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return UpperCase(text.substr(first, last - first + 1));
}

} // namespace

TInstrumentModel::TInstrumentModel() {
    TXMLIntValidator::Create(binding_, &instrumentId_, "instrument_id");
    TXMLIntValidator::Create(binding_, &sortOrder_, "sort_order");
    TXMLStrValidator::Create(binding_, &ccy1_, "ccy1");
    TXMLStrValidator::Create(binding_, &ccy2_, "ccy2");
    TXMLStrValidator::Create(binding_, &pointSizeText_, "point_size");
    TXMLStrValidator::Create(binding_, &buyRateText_, "buy_rate");
    TXMLStrValidator::Create(binding_, &sellRateText_, "sell_rate");
}

void TInstrumentModel::LoadFromPair(const pugi::xml_node& node) {
    binding_.Apply(node);
    digits_ = 0;
    recognisedPointSize_.clear();
    for (const auto& form : PointSizeForms) {
        if (pointSizeText_ == form.text) {
            digits_ = form.digits;
            recognisedPointSize_ = pointSizeText_;
            break;
        }
    }
    name_ = ccy1_ + "/" + ccy2_;
    integerDigits_ = 4;
    upperBound_ = lowerBound_ = 0;

    double buy = 0, sell = 0, pointSize = 0;
    const bool buyOk = TryRateTextToFloat(buyRateText_, buy);
    const bool sellOk = TryRateTextToFloat(sellRateText_, sell);
    const bool pointOk = TryRateTextToFloat(pointSizeText_, pointSize);
    if (!buyOk)
        LogBadRate("pair " + name_ + " buy_rate", buyRateText_);
    if (!sellOk)
        LogBadRate("pair " + name_ + " sell_rate", sellRateText_);
    if (!pointOk)
        LogBadRate("pair " + name_ + " point_size", pointSizeText_);
    if (!buyOk || !sellOk || !pointOk)
        return; // no range: every rate counts as out of range
    const double upper = pointSize * 10'000 + sell;
    upperBound_ = upper;
    lowerBound_ = buy - pointSize * 10'000;
    if (upper < 10)
        integerDigits_ = 1;
    else if (upper < 100)
        integerDigits_ = 2;
    else if (upper < 1000)
        integerDigits_ = 3;
}

std::string TInstrumentModel::GetCcy1() const {
    return name_.substr(0, name_.find('/'));
}

std::string TInstrumentModel::GetCcy2() const {
    const auto slash = name_.find('/');
    if (slash == std::string::npos)
        return {};
    const auto next = name_.find('/', slash + 1);
    return name_.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
}

bool TInstrumentModel::IsRateInRange(double rate) const {
    return rate > 0 && rate <= upperBound_ && rate >= lowerBound_;
}

std::string TInstrumentModel::FormatRate(double rate) const {
    return FormatFixed(rate, 12, digits_);
}

std::string TInstrumentModel::FormatRate(double rate, double& shown) const {
    return FormatFixed(rate, 12, digits_, shown);
}

double TInstrumentModel::RoundToPips(double price) const {
    const double pip = PipSizeOfDigits(digits_);
    if (pip == 0 || !std::isfinite(price))
        return 0;
    double n = std::nearbyint(price / pip); // ties to even
    if (n < 1)
        n = 1;
    return n * pip;
}

void TInstrumentModel::SetChecked(bool checked) {
    marked_ = checked;
    CurrencyReferenceRatesContainer().NotifyChanged();
}

// ---- TInstrumentContainer

void TInstrumentContainer::Clear() {
    items_.clear();
    Reindex();
    CurrencyList().Clear();
}

void TInstrumentContainer::Reindex() {
    ++loads_;
    byId_.clear();
    byCurrencies_.Clear();
    byName_.Clear();
    byId_.reserve(items_.size());
    byCurrencies_.Reserve(items_.size());
    byName_.Reserve(items_.size());
    for (const auto& item : items_) {
        TInstrumentModel* model = item.get();
        byId_.try_emplace(model->InstrumentId(), model);
        byCurrencies_.AddLast({model->GetCcy1(), model->GetCcy2()}, model);
        byName_.AddFirst({TrimUpper(model->Name())}, model);
    }
}

void TInstrumentContainer::OpenFromXML(const pugi::xml_node& node) {
    errorFlag_ = false;
    if (std::string(node.name()) != "pairs")
        return;
    try {
        for (const pugi::xml_node& child : node.children("pair")) {
            auto model = std::make_unique<TInstrumentModel>();
            model->LoadFromPair(child);
            items_.push_back(std::move(model));
        }
    } catch (...) {
        errorFlag_ = true;
        Reindex(); // the instruments read before the bad one stay and can be found
        throw;
    }
    SortList(items_, [](const auto& a, const auto& b) { return a->SortOrder() - b->SortOrder(); });
    Reindex();
    CurrencyList().Rebuild();
}

TInstrumentModel* TInstrumentContainer::FindById(int32_t id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

TInstrumentModel* TInstrumentContainer::FindByCurrencies(std::string_view ccy1, std::string_view ccy2) const {
    return byCurrencies_.Find({ccy1, ccy2});
}

int32_t TInstrumentContainer::FindIdByName(std::string_view name) const {
    const TInstrumentModel* model = byName_.Find({TrimUpper(name)});
    return model ? model->InstrumentId() : -1;
}

TInstrumentContainer& InstrumentContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TInstrumentContainer* container = new TInstrumentContainer;
    return *container;
}

void CreateInstrumentContainers() {
    InstrumentContainer();
    CurrencyList();
}

} // namespace korvane
