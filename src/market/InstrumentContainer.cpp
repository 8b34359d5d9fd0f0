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

std::string TrimUpper(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return UpperCase(std::string_view(text).substr(first, last - first + 1));
}

} // namespace

TInstrumentModel::TInstrumentModel() {
    TXMLIntValidator::Create(FBinding, &FInstrumentId, "instrument_id");
    TXMLIntValidator::Create(FBinding, &FSortOrder, "sort_order");
    TXMLStrValidator::Create(FBinding, &FCcy1, "ccy1");
    TXMLStrValidator::Create(FBinding, &FCcy2, "ccy2");
    TXMLStrValidator::Create(FBinding, &FPointSizeText, "point_size");
    TXMLStrValidator::Create(FBinding, &FBuyRateText, "buy_rate");
    TXMLStrValidator::Create(FBinding, &FSellRateText, "sell_rate");
}

void TInstrumentModel::LoadFromPair(const pugi::xml_node& node) {
    FBinding.Apply(node);
    FDigits = 0;
    FRecognisedPointSize.clear();
    for (const auto& form : PointSizeForms) {
        if (FPointSizeText == form.text) {
            FDigits = form.digits;
            FRecognisedPointSize = FPointSizeText;
            break;
        }
    }
    FName = FCcy1 + "/" + FCcy2;
    FIntegerDigits = 4;
    FUpperBound = FLowerBound = 0;

    double buy = 0, sell = 0, pointSize = 0;
    const bool buyOk = TryRateTextToFloat(FBuyRateText, buy);
    const bool sellOk = TryRateTextToFloat(FSellRateText, sell);
    const bool pointOk = TryRateTextToFloat(FPointSizeText, pointSize);
    if (!buyOk)
        LogBadRate("pair " + FName + " buy_rate", FBuyRateText);
    if (!sellOk)
        LogBadRate("pair " + FName + " sell_rate", FSellRateText);
    if (!pointOk)
        LogBadRate("pair " + FName + " point_size", FPointSizeText);
    if (!buyOk || !sellOk || !pointOk)
        return; // no range: every rate counts as out of range
    const double upper = pointSize * 10'000 + sell;
    FUpperBound = upper;
    FLowerBound = buy - pointSize * 10'000;
    if (upper < 10)
        FIntegerDigits = 1;
    else if (upper < 100)
        FIntegerDigits = 2;
    else if (upper < 1000)
        FIntegerDigits = 3;
}

std::string TInstrumentModel::GetCcy1() const {
    return FName.substr(0, FName.find('/'));
}

std::string TInstrumentModel::GetCcy2() const {
    const auto slash = FName.find('/');
    if (slash == std::string::npos)
        return {};
    const auto next = FName.find('/', slash + 1);
    return FName.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
}

bool TInstrumentModel::IsRateInRange(double rate) const {
    return rate > 0 && rate <= FUpperBound && rate >= FLowerBound;
}

std::string TInstrumentModel::FormatRate(double rate) const {
    return FormatFixed(rate, 12, FDigits);
}

double TInstrumentModel::RoundToPips(double price) const {
    const double pip = PipSizeOfDigits(FDigits);
    if (pip == 0 || !std::isfinite(price))
        return 0;
    double n = std::nearbyint(price / pip); // ties to even
    if (n < 1)
        n = 1;
    return n * pip;
}

void TInstrumentModel::SetChecked(bool checked) {
    FMarked = checked;
    CurrencyReferenceRatesContainer().NotifyChanged();
}

// ---- TInstrumentContainer

void TInstrumentContainer::Clear() {
    FItems.clear();
    CurrencyList().Clear();
}

void TInstrumentContainer::OpenFromXML(const pugi::xml_node& node) {
    FErrorFlag = false;
    if (std::string(node.name()) != "pairs")
        return;
    try {
        for (const pugi::xml_node& child : node.children("pair")) {
            auto model = std::make_unique<TInstrumentModel>();
            model->LoadFromPair(child);
            FItems.push_back(std::move(model));
        }
    } catch (...) {
        FErrorFlag = true;
        throw;
    }
    SortList(FItems, [](const auto& a, const auto& b) { return a->SortOrder() - b->SortOrder(); });
    CurrencyList().Rebuild();
}

TInstrumentModel* TInstrumentContainer::FindById(int32_t id) const {
    for (const auto& item : FItems)
        if (item->InstrumentId() == id)
            return item.get();
    return nullptr;
}

TInstrumentModel* TInstrumentContainer::FindByCurrencies(const std::string& ccy1,
                                                         const std::string& ccy2) const {
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if ((*it)->GetCcy1() == ccy1 && (*it)->GetCcy2() == ccy2)
            return it->get();
    return nullptr;
}

int32_t TInstrumentContainer::FindIdByName(const std::string& name) const {
    const std::string wanted = TrimUpper(name);
    for (const auto& item : FItems)
        if (TrimUpper(item->Name()) == wanted)
            return item->InstrumentId();
    return -1;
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
