#pragma once
#include "core/DateTime.h"
#include "script/ExprArg.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TGrRenko;
class TGrKagi;

// The part of an indicator instance that its computed bar items ask for. The chart's
// indicator instance implements it.
class ISignalDataHolder {
public:
    virtual int GetOutputCount() const = 0;

protected:
    ~ISignalDataHolder() = default;
};

// Base of every chart data item: the undefined flag.
class TBaseData {
public:
    virtual ~TBaseData() = default;
    virtual bool IsUndefined() const { return Undefined; }
    virtual void SetUndefined(bool undefined) { Undefined = undefined; }

    bool Undefined = false;
};

// One bar (or derived chart element) of a series. Built and changed by its view on the main
// thread; drawn by the bar objects; read by scripts through the data browsers. No lock.
class TData : public TBaseData {
public:
    TData() { SetUndefined(false); }

    virtual double GetLow() const = 0;
    virtual double GetHigh() const = 0;
    virtual double GetAuxValue1() const = 0;
    virtual double GetAuxValue2() const = 0;
    virtual TScriptValue GetLowValue() const { return DefinedValue(GetLow()); }
    virtual TScriptValue GetHighValue() const { return DefinedValue(GetHigh()); }

    // Two thirds of the duration (of one minute when the duration is 0), in days.
    double GetDrawWidth() const;

    // The two codes first and last fill the padding after the base's flag and before the
    // derived bar's flags: a chart holds one item per bar.
    uint32_t InstrumentId = 0;
    TData* Next = nullptr; // neighbours in the series, not owned
    TData* Prev = nullptr;
    TDateTime Time = 0.0;
    double Duration = 0.0;
    double AxisTime = 0.0; // position on the chart's gap-free time axis
    uint32_t IntervalCode = 0;
};

// A price bar with its Heikin-Ashi values and decoded date parts.
class Tcandle : public TData {
public:
    explicit Tcandle(TDateTime time = 0.0);

    double GetLow() const override;
    double GetHigh() const override;
    double GetAuxValue1() const override { return 0.0; }
    double GetAuxValue2() const override { return 0.0; }

    void SetTime(TDateTime time) { Time = time; }
    // The time's calendar parts, decoded on demand.
    TKODateTime DateParts() const { return TKODateTime(Time); }
    // Takes the Heikin-Ashi open from the previous bar (without one, from the open and close).
    void CalcHeikinAshi();
    // The same after a previous bar whose NextHAOpen was given.
    void CalcHeikinAshiAfter(double previousNextHAOpen) { HAOpen = previousNextHAOpen; }
    // The other Heikin-Ashi values follow from the open and the prices: not stored per bar.
    double HAClose() const { return (Open + Close + Low + High) / 4.0; }
    double HAHigh() const { return std::max({HAOpen, High, HAClose()}); }
    double HALow() const { return std::min({HAOpen, Low, HAClose()}); }
    // The Heikin-Ashi open the following bar takes over.
    double NextHAOpen() const { return (HAOpen + HAClose()) / 2.0; }

    bool FirstFlag = false;   // set by the view that creates the bar
    bool CreatedFlag = false; // as the view's caller passes it
    bool Marked = false;
    double Open = 0.0, Close = 0.0, Low = 0.0, High = 0.0;
    double Volume = 0.0; // tick count for a bar made of ticks
    TDateTime LastTickTime = 0.0;
    double HAOpen = 0.0;
};

// The open and close of one step of a candle.
class TCloseOpenData : public TData {
public:
    double GetLow() const override;
    double GetHigh() const override;
    double GetAuxValue1() const override { return 0.0; }
    double GetAuxValue2() const override { return 0.0; }

    double Close = 0.0;
    double Open = 0.0;
};

// The computed values of one bar of one indicator instance, one per output.
class TSignalData : public TData {
public:
    explicit TSignalData(int outputCount);

    // True only when every output is undefined (and for an item without outputs).
    bool IsUndefined() const override;
    // Over the holder's first outputs, undefined entries counted with their stored number;
    // without a holder, the first entry.
    double GetLow() const override;
    double GetHigh() const override;
    double GetAuxValue1() const override { return 0.0; }
    double GetAuxValue2() const override { return 0.0; }
    // Over the holder's first outputs that are defined; undefined (0) when there is none.
    TScriptValue GetLowValue() const override;
    TScriptValue GetHighValue() const override;

    ISignalDataHolder* GetHolder() const { return Holder; }
    void SetHolder(ISignalDataHolder* holder) { Holder = holder; }
    int GetHolderOutputCount() const { return Holder ? Holder->GetOutputCount() : 0; }

    ISignalDataHolder* Holder = nullptr; // the owning indicator instance, not owned
    std::vector<double> Values;
    std::vector<bool> UndefinedFlags;

private:
    int Span() const;
};

// An ordered list of items that owns them.
class TDataList {
public:
    int Add(std::unique_ptr<TData> item);
    int Count() const { return static_cast<int>(items_.size()); }
    TData* GetItem(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

private:
    std::vector<std::unique_ptr<TData>> items_;
};

// One box of a point & figure column.
struct TBoxDetail {
    TDateTime Time = 0.0;
    double Price = 0.0;
};

// One point & figure column: an X column when rising, an O column when falling.
class TBoxX0Column : public TData {
public:
    double GetLow() const override;
    double GetHigh() const override;
    double GetAuxValue1() const override { return 0.0; }
    double GetAuxValue2() const override { return 0.0; }

    int DetailCount() const { return static_cast<int>(Boxes.size()); }
    const TBoxDetail& GetDetail(int index) const { return Boxes.at(static_cast<size_t>(index)); }
    void AddDetail(double price, TDateTime time) { Boxes.push_back({time, price}); }
    void ClearDetails() { Boxes.clear(); }

    std::vector<TBoxDetail> Boxes; // bottom-up when rising, top-down when falling
    int32_t BoxCount = 0;
    bool Rising = false;
    double BoxSize = 0.0;
    double FirstPrice = 0.0, LastPrice = 0.0;
    bool Stale = true;
};

// One Renko brick.
class TRenko : public TData {
public:
    double GetLow() const override { return Low; }
    double GetHigh() const override { return High; }
    double GetAuxValue1() const override { return 0.0; }
    double GetAuxValue2() const override { return 0.0; }
    // High and Low in the general float format, for the chart's data display.
    std::string HighText() const;
    std::string LowText() const;

    int32_t Index = 0;
    double Low = 0.0, High = 0.0;
    bool Falling = false;
    TGrRenko* Graphic = nullptr; // not owned
};

// One vertex of a Kagi line.
struct TKagiDetail {
    TDateTime Time = 0.0;
    double Price = 0.0;
};

// One Kagi segment group.
class TKagi : public TData {
public:
    double GetLow() const override { return Low; }
    double GetHigh() const override { return High; }
    double GetAuxValue1() const override { return 0.0; }
    double GetAuxValue2() const override { return 0.0; }
    void AddDetail(double price, TDateTime time) { Vertices.push_back({time, price}); }
    void ClearDetails() { Vertices.clear(); }

    std::vector<TKagiDetail> Vertices;
    double Low = 0.0, High = 0.0;
    TGrKagi* Graphic = nullptr; // not owned
    bool Rising = false;
    uint8_t Thickness = 0; // 0 thick, 2 thin, 1 thick down to the switch price and thin below
    double SwitchPrice = 0.0;
};

// n open/close steps of a candle for the candle painter: step k (1..n) opens at
// O + (C - O) k / n and closes at O + (C - O) (k + 1) / n. Empty for n <= 0.
std::unique_ptr<TDataList> SplitCandleIntoSteps(const Tcandle& candle, int n);

} // namespace korvane
