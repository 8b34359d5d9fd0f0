#pragma once
#include "script/ScriptValue.h"

#include <cmath>
#include <cstdint>

namespace korvane {

// A history stream: an indexed series of script values (index 0 = oldest bar) with a cursor.
// Scripts read every series through it. Not reference counted: the owner frees it. Used only
// by the calculation thread of the script that holds it.
class IdataStream {
public:
    virtual ~IdataStream() = default;
    // Change counter of the underlying data; -1 when there is none.
    virtual int64_t GetStamp() = 0;
    // Index of the last value; -1 when empty.
    virtual int LastIndex() = 0;
    // Value at the cursor; undefined outside the data.
    virtual TScriptValue GetCurrent() = 0;
    // Value n positions before the cursor (n > 0), after it (n < 0) or at it; undefined outside.
    virtual TScriptValue GetRelative(int n) = 0;
    // Stores a value after the cursor, which then stands on it; streams over candles ignore it.
    virtual void Append(const TScriptValue& value) = 0;
    // Puts the cursor on an index and answers the index reached.
    virtual int SeekTo(int index) = 0;
    virtual void DropLast() = 0;
    virtual int CurrentIndex() = 0;
    // Asks the stream to keep at least n values.
    virtual IdataStream* RequestDepth(int n) = 0;
    virtual int Reserved() { return 0; }
    // The n values ending at the cursor, oldest first, NaN where undefined, when they lie in one
    // block of memory (null otherwise): windowed built-ins and whole-series computations read
    // them without a call per value.
    virtual const double* Back(int) { return nullptr; }
    virtual int RequestedDepth() = 0;
    // Appends the leading finite values of values[0 .. n) after the last one and answers how
    // many; the cursor then stands on the last value.
    virtual int AppendDefined(const double* values, int n) {
        int k = 0;
        for (; k < n && std::isfinite(values[k]); ++k) {
            SeekTo(LastIndex());
            Append(DefinedValue(values[k]));
        }
        return k;
    }
    // Appends values[0 .. n) after the last one, NaN as undefined; false, appending nothing,
    // when one is infinite (no stream holds one).
    virtual bool AppendColumn(const double* values, int n) {
        for (int k = 0; k < n; ++k)
            if (std::isinf(values[k]))
                return false;
        for (int k = 0; k < n; ++k) {
            SeekTo(LastIndex());
            Append(std::isnan(values[k]) ? TScriptValue{true, 0.0} : TScriptValue{false, values[k]});
        }
        return true;
    }
    // Makes the stream n values long with its contents unset and answers its block for the
    // caller to fill at once (NaN where undefined, never an infinity), the cursor on the last
    // value; null, changing nothing, when it keeps no such block.
    virtual double* Overwrite(int) { return nullptr; }
    // The same, keeping only the last `kept` values: answers the block of those for the caller to
    // fill; the values before them read as undefined. Null, changing nothing, when it cannot.
    virtual double* OverwriteTail(int, int) { return nullptr; }
    // Drops every value after index last (none below -1); the cursor is left on the last value.
    virtual void DropAfter(int last) {
        while (LastIndex() > last) {
            SeekTo(LastIndex());
            DropLast();
        }
    }
};

} // namespace korvane
