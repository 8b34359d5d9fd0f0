/*
 * Keeps a series as numbers in one buffer, with NaN for undefined. A cursor, pos_, is moved by
 * SeekTo and Append, and the per-bar reads start from it. The bulk appends and overwrites take
 * whole ranges and leave the cursor at the end. A seek past the last value is recorded in beyond_,
 * which GetRelative and CurrentIndex take into account. firstKept_ hides from At, GetCurrent and
 * Back the prefix that OverwriteTail leaves unfilled.
 */
#include "script/PointStream.h"

#include <algorithm>
#include <cmath>

namespace korvane {

TstreamPointDataBrowser::TstreamPointDataBrowser(int capacity) {
    values_.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

void TstreamPointDataBrowser::Reserve(size_t n, bool keep) {
    if (n <= values_.capacity())
        return;
    // Without keep, the old values are dropped before growing, so the reallocation copies nothing;
    // Overwrite and OverwriteTail then rewrite the buffer.
    if (!keep)
        values_.clear(); // nothing to copy into the new block
    // Half as much again: pages of the headroom take memory only once values are written there.
    values_.reserve(n + std::max<size_t>(n / 2, 64));
}

namespace {

TScriptValue ScriptValueOf(double v) {
    // v == v is false only for NaN, the mark of an undefined value.
    return v == v ? DefinedValue(v) : UndefinedValue();
}

} // namespace

TScriptValue TstreamPointDataBrowser::At(int index) const {
    return index >= firstKept_ && index < static_cast<int>(values_.size())
               ? ScriptValueOf(values_[static_cast<size_t>(index)])
               : UndefinedValue();
}

TScriptValue TstreamPointDataBrowser::GetCurrent() {
    // pos_ <= firstKept_ covers both an empty cursor and a cursor standing on a value that
    // OverwriteTail did not keep.
    if (pastEnd_ || beforeFirst_ || pos_ <= firstKept_)
        return UndefinedValue();
    return ScriptValueOf(values_[static_cast<size_t>(pos_ - 1)]);
}

TScriptValue TstreamPointDataBrowser::GetRelative(int n) {
    // Past the end by beyond_, any bar fewer than beyond_ back lies beyond the data. Example: last
    // index 9 and SeekTo(12) give beyond_ 3, so GetRelative(2) (bar 10) is undefined, while
    // GetRelative(5) gives back 2 and reads bar 7.
    if (pastEnd_ && n < beyond_)
        return UndefinedValue();
    if (n == 0)
        return GetCurrent();
    const int current = pos_ - 1;
    if (n < 0)
        return current - n < static_cast<int>(values_.size()) ? At(current - n) : UndefinedValue();
    const int back = n - (pastEnd_ ? beyond_ : 0);
    return At(current - back);
}

void TstreamPointDataBrowser::Append(const TScriptValue& value) {
    const double v = value.Undefined ? NAN : CheckedNumber(value.Value);
    // Before the end, the slot after the cursor is overwritten and later values stay; at the end
    // the series grows.
    if (pos_ < static_cast<int>(values_.size()))
        values_[static_cast<size_t>(pos_)] = v;
    else
        values_.push_back(v);
    ++pos_;
    pastEnd_ = beforeFirst_ = false;
    beyond_ = 0;
}

int TstreamPointDataBrowser::AppendDefined(const double* values, int n) {
    int count = 0;
    // Only the leading run of finite values is taken: {1, 2, NaN, 4} appends 1 and 2 and answers
    // 2.
    while (count < n && std::isfinite(values[count]))
        ++count;
    Reserve(values_.size() + static_cast<size_t>(count), true);
    values_.insert(values_.end(), values, values + count);
    SeekEnd();
    return count;
}

bool TstreamPointDataBrowser::AppendColumn(const double* values, int n) {
    bool infinite = false;
    // NaN is allowed here and reads as undefined; any infinity refuses the whole column and leaves
    // the stream unchanged.
    for (int k = 0; k < n; ++k)
        infinite |= std::fabs(values[k]) == HUGE_VAL;
    if (infinite)
        return false;
    Reserve(values_.size() + static_cast<size_t>(std::max(n, 0)), true);
    values_.insert(values_.end(), values, values + std::max(n, 0));
    SeekEnd();
    return true;
}

double* TstreamPointDataBrowser::Overwrite(int n) {
    Reserve(static_cast<size_t>(std::max(n, 0)), false);
    // New slots are not zeroed, so the caller must write all n values; firstKept_ 0 makes every
    // one of them readable.
    values_.resize(static_cast<size_t>(std::max(n, 0)));
    firstKept_ = 0;
    SeekEnd();
    return values_.data();
}

double* TstreamPointDataBrowser::OverwriteTail(int n, int kept) {
    n = std::max(n, 0);
    // Grown without zeroing: the pages before the tail are never touched.
    Reserve(static_cast<size_t>(n), false);
    values_.resize(static_cast<size_t>(n));
    // Example: n 1000 and kept 50 give firstKept_ 950 and a pointer to values_[950]; the 950
    // earlier slots stay unwritten and read as undefined.
    firstKept_ = n - std::clamp(kept, 0, n);
    SeekEnd();
    return values_.data() + firstKept_;
}

void TstreamPointDataBrowser::DropAfter(int last) {
    // A last below -1 counts as -1 and empties the series.
    if (static_cast<int>(values_.size()) <= std::max(last, -1) + 1)
        return;
    values_.resize(static_cast<size_t>(std::max(last, -1) + 1));
    firstKept_ = std::min(firstKept_, static_cast<int>(values_.size()));
    SeekEnd();
}

int TstreamPointDataBrowser::SeekTo(int index) {
    beyond_ = 0;
    const int last = LastIndex();
    if (last < 0) {
        pastEnd_ = beforeFirst_ = true;
        return -1;
    }
    if (index < 0) {
        beforeFirst_ = true;
        pastEnd_ = false;
        return 0;
    }
    if (index > last) {
        pos_ = last + 1;
        pastEnd_ = true;
        beforeFirst_ = false;
        beyond_ = index - last;
        return last;
    }
    pos_ = index + 1;
    pastEnd_ = beforeFirst_ = false;
    return index;
}

void TstreamPointDataBrowser::DropLast() {
    if (pos_ < 1)
        return;
    --pos_;
    values_.resize(static_cast<size_t>(pos_));
    firstKept_ = std::min(firstKept_, pos_);
}

int TstreamPointDataBrowser::CurrentIndex() {
    const int index = pos_ - 1;
    // On the last value, the excess of a seek past the end is added back: after SeekTo(12) on last
    // index 9, this answers 12.
    return index == LastIndex() ? index + beyond_ : index;
}

IdataStream* TstreamPointDataBrowser::RequestDepth(int n) {
    if (n > requestedDepth_) {
        requestedDepth_ = n;
        // A script's look-back can be any number: keep the reservation to what a chart holds.
        values_.reserve(static_cast<size_t>(std::min(n, 1 << 16)));
    }
    return this;
}

void TstreamPointDataBrowser::Clear() {
    values_.clear();
    firstKept_ = 0;
    pos_ = 0;
    pastEnd_ = beforeFirst_ = false;
    beyond_ = 0;
}

void TstreamPointDataBrowser::SeekEnd() {
    pos_ = static_cast<int>(values_.size());
    pastEnd_ = beforeFirst_ = false;
    beyond_ = 0;
}

void TstreamPointDataBrowser::TrimUndefinedTail() {
    SeekEnd();
    // DropLast removes values_.back() here because SeekEnd put the cursor on it.
    while (!values_.empty() && std::isnan(values_.back()))
        DropLast();
}

IdataStream* TStreamPool::NewStream() {
    streams_.push_back(std::make_unique<TstreamPointDataBrowser>(capacity_));
    return streams_.back().get();
}

} // namespace korvane
