#pragma once
#include "script/DataStream.h"

#include <memory>
#include <utility>
#include <vector>

namespace korvane {

// A growable series of script values kept in memory in one contiguous buffer of numbers (NaN
// where undefined): the histories of statements, call nodes and built-in state. Reads and writes
// at any index are O(1); whole-series computations read and write the numbers directly. A
// defined value that is not finite is refused (EScriptMathError) so no stream ever holds one.
// A state series a full calculation filled through OverwriteTail keeps its last values only; the
// bars before them read as undefined until the stream is cut back below them.
class TstreamPointDataBrowser : public IdataStream {
public:
    explicit TstreamPointDataBrowser(int capacity = 0);

    int64_t GetStamp() override { return -1; }
    int LastIndex() override { return static_cast<int>(values_.size()) - 1; }
    TScriptValue GetCurrent() override;
    TScriptValue GetRelative(int n) override;
    // Writes at the cursor (overwriting and cutting nothing after it unless at the end).
    void Append(const TScriptValue& value) override;
    // Empty: -1. Below 0: before the first value, answers 0. Beyond the last: stands past the
    // end by the excess, answers the last index. Else stands on the index.
    int SeekTo(int index) override;
    // The value before the cursor becomes the last one (everything after it is gone).
    void DropLast() override;
    int CurrentIndex() override;
    IdataStream* RequestDepth(int n) override;
    const double* Back(int n) override {
        return pastEnd_ || beforeFirst_ || n < 1 || pos_ - n < firstKept_ ? nullptr
                                                                          : values_.data() + (pos_ - n);
    }
    int RequestedDepth() override { return requestedDepth_; }
    int AppendDefined(const double* values, int n) override;
    bool AppendColumn(const double* values, int n) override;
    double* Overwrite(int n) override;
    double* OverwriteTail(int n, int kept) override;
    void DropAfter(int last) override;

    void Clear();
    void SeekEnd();
    // SeekEnd, then drops undefined values from the end.
    void TrimUndefinedTail();
    // Value at an absolute index; undefined outside the data.
    TScriptValue At(int index) const;

private:
    // Makes room for n values with headroom beyond them, so the bars appended one by one after a
    // full calculation (or a whole column) do not move the series each time it runs out of room.
    // Keeps the values when keep is set.
    void Reserve(size_t n, bool keep);

    // Grows without zeroing what Overwrite hands out to be filled.
    template <class T> struct Uninitialised : std::allocator<T> {
        template <class U> struct rebind { using other = Uninitialised<U>; };
        template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <class U, class... A> void construct(U* p, A&&... a) {
            ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
        }
    };

    std::vector<double, Uninitialised<double>> values_; // values_[0 .. end) are valid; NaN: undefined
    int pos_ = 0;                      // values before the cursor; the cursor stands on pos_ - 1
    int firstKept_ = 0;                // values_[0 .. firstKept_) are not kept (OverwriteTail)
    bool pastEnd_ = true;
    bool beforeFirst_ = true;
    int beyond_ = 0;
    int requestedDepth_ = 0;
};

// Hands out new history streams and keeps them: a compiled script frees all of its streams
// together with its factory.
class IStreamFactory {
public:
    virtual IdataStream* NewStream() = 0;

protected:
    ~IStreamFactory() = default;
};

class TStreamPool final : public IStreamFactory {
public:
    explicit TStreamPool(int capacity = 0) : capacity_(capacity) {}
    IdataStream* NewStream() override;
    int Count() const { return static_cast<int>(streams_.size()); }
    TstreamPointDataBrowser& Stream(int index) const { return *streams_.at(static_cast<size_t>(index)); }

private:
    int capacity_;
    std::vector<std::unique_ptr<TstreamPointDataBrowser>> streams_;
};

} // namespace korvane
