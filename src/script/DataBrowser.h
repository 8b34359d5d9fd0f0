#pragma once
#include "script/DataSource.h"
#include "script/DataStream.h"

#include <cstdint>

namespace korvane {

// A cursor over the items of a data source, addressed by bar index (0 = oldest); answers
// undefined outside the data. Reads go through the source's index, so every access is O(1).
// Used by the calculation thread of the script that holds it; the owner frees it.
class TDataBrowser : public IdataStream {
public:
    // Stands before the first item until First or SeekTo.
    explicit TDataBrowser(TDataSource* source) : source_(source) {}

    void First();
    void Last();
    // Switches the source and calls First.
    void SetSource(TDataSource* source);
    TDataSource* Source() const { return source_; }

    int64_t GetStamp() override { return -1; }
    int LastIndex() override { return source_ ? source_->Count() - 1 : -1; }
    TScriptValue GetCurrent() override;
    TScriptValue GetRelative(int n) override;
    void Append(const TScriptValue&) override {}
    // Empty: -1. Below 0: before the first item, answers 0. Beyond the last: on the last item,
    // past the end by the excess, answers the last index. Else on that item.
    int SeekTo(int index) override;
    // Deletes the source's last item; a cursor on it moves to the new last item.
    void DropLast() override;
    int CurrentIndex() override;
    IdataStream* RequestDepth(int) override { return this; }
    int RequestedDepth() override { return 0; }

    virtual bool IsMarked(int) const { return false; }

protected:
    virtual TScriptValue ExtractValue(const TData&) const { return UndefinedValue(); }
    TScriptValue ValueAt(int index) const;

    TDataSource* source_;
    int current_ = -1; // index of the current item; -1 for none
    bool pastEnd_ = true;
    bool beforeFirst_ = true;
    int beyond_ = 0;
};

// The price field of a candle that a browser exposes.
enum class TCandleField : uint32_t {
    Close = 0,
    High = 1,
    Low = 2,
    Open = 3,
    Volume = 4,
    DateParts = 5,
    HAOpen = 7,
    HAClose = 8,
    HAHigh = 9,
    HALow = 10,
};

// One price field of the candles of a data source. An item that is no candle, an undefined
// candle and an unknown field read undefined. The date field is the candle's start time.
class TCandleDataBrowser : public TDataBrowser {
public:
    TCandleDataBrowser(TDataSource* source, TCandleField field) : TDataBrowser(source), field_(field) {}
    // The change counter of a calculation data source; -1 for any other source.
    int64_t GetStamp() override;
    bool IsMarked(int index) const override;
    TCandleField Field() const { return field_; }

protected:
    TScriptValue ExtractValue(const TData& item) const override;

private:
    TCandleField field_;
};

} // namespace korvane
