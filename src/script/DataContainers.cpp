#include "script/DataContainers.h"

#include "core/FloatText.h"

#include <algorithm>

namespace korvane {

double TData::GetDrawWidth() const {
    constexpr double kOneMinute = 1.0 / 1440.0;
    return (Duration == 0.0 ? kOneMinute : Duration) * 2.0 / 3.0;
}

Tcandle::Tcandle(TDateTime time) {
    SetTime(time);
}

double Tcandle::GetLow() const {
    return std::min({Open, Close, Low, High});
}
double Tcandle::GetHigh() const {
    return std::max({Open, Close, Low, High});
}

void Tcandle::CalcHeikinAshi() {
    const auto* prev = dynamic_cast<const Tcandle*>(Prev);
    HAOpen = prev ? prev->NextHAOpen() : (Open + Close) / 2.0;
}

double TCloseOpenData::GetLow() const {
    return std::min(Open, Close);
}
double TCloseOpenData::GetHigh() const {
    return std::max(Open, Close);
}

TSignalData::TSignalData(int outputCount)
    : Values(static_cast<size_t>(std::max(outputCount, 0)), 0.0),
      UndefinedFlags(static_cast<size_t>(std::max(outputCount, 0)), true) {}

bool TSignalData::IsUndefined() const {
    return std::all_of(UndefinedFlags.begin(), UndefinedFlags.end(), [](bool u) { return u; });
}

int TSignalData::Span() const {
    return std::min(GetHolderOutputCount(), static_cast<int>(Values.size()));
}

double TSignalData::GetLow() const {
    const int k = Span();
    if (k == 0)
        return Values.empty() ? 0.0 : Values.front();
    return *std::min_element(Values.begin(), Values.begin() + k);
}

double TSignalData::GetHigh() const {
    const int k = Span();
    if (k == 0)
        return Values.empty() ? 0.0 : Values.front();
    return *std::max_element(Values.begin(), Values.begin() + k);
}

TScriptValue TSignalData::GetLowValue() const {
    TScriptValue result = UndefinedValue();
    for (int i = 0; i < Span(); ++i)
        if (!UndefinedFlags[static_cast<size_t>(i)] &&
            (result.Undefined || Values[static_cast<size_t>(i)] < result.Value))
            result = DefinedValue(Values[static_cast<size_t>(i)]);
    return result;
}

TScriptValue TSignalData::GetHighValue() const {
    TScriptValue result = UndefinedValue();
    for (int i = 0; i < Span(); ++i)
        if (!UndefinedFlags[static_cast<size_t>(i)] &&
            (result.Undefined || Values[static_cast<size_t>(i)] > result.Value))
            result = DefinedValue(Values[static_cast<size_t>(i)]);
    return result;
}

int TDataList::Add(std::unique_ptr<TData> item) {
    items_.push_back(std::move(item));
    return Count() - 1;
}

double TBoxX0Column::GetLow() const {
    return std::min(LastPrice, FirstPrice) - BoxSize;
}
double TBoxX0Column::GetHigh() const {
    return std::max(LastPrice, FirstPrice) + BoxSize;
}

std::string TRenko::HighText() const {
    return FloatToStr(High);
}
std::string TRenko::LowText() const {
    return FloatToStr(Low);
}

std::unique_ptr<TDataList> SplitCandleIntoSteps(const Tcandle& candle, int n) {
    auto list = std::make_unique<TDataList>();
    const double o = candle.Open;
    const double c = candle.Close;
    for (int k = 1; k <= n; ++k) {
        auto step = std::make_unique<TCloseOpenData>();
        step->Open = o + (c - o) * k / n;
        step->Close = o + (c - o) * (k + 1) / n;
        list->Add(std::move(step));
    }
    return list;
}

} // namespace korvane
