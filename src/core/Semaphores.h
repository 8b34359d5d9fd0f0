#pragma once
#include "core/DateTime.h"

#include <cstdint>
#include <mutex>

namespace korvane {

// Single values shared between worker threads and the main thread, each guarded by its
// holder's one lock and never exposed except through an operation that takes it. A holder
// belongs to the object that created it; any thread may call any operation; operations are
// short and call out to nothing while holding the lock.
class TSemaphore {
public:
    TSemaphore() = default;
    TSemaphore(const TSemaphore&) = delete;
    TSemaphore& operator=(const TSemaphore&) = delete;

protected:
    mutable std::mutex lock_;
};

// Busy flag used as a non-blocking try-lock: a periodic job skips a run while the previous
// one still holds it.
class TBoolSemaphore : public TSemaphore {
public:
    // Test-and-set: true (and the flag set) when it was clear, false and no change when set.
    bool TryAcquire();
    void Release();
    bool IsSet() const;

private:
    bool busy_ = false;
};

// A boolean set by one thread and polled by another.
class TBoolValSemaphore : public TSemaphore {
public:
    bool GetValue() const;
    void SetValue(bool value);

private:
    bool value_ = false;
};

// A signed counter of slots in use; it may go below 0.
class TIntSemaphore : public TSemaphore {
public:
    // 0 when the lock cannot be taken.
    int32_t GetValue() const;
    void Increment();
    void Decrement();

private:
    int32_t value_ = 0;
};

// A date-time stamp; its owners only stamp and clear it.
class TDTSemaphore : public TSemaphore {
public:
    void SetValue(TDateTime value);
    void Clear();

private:
    TDateTime value_ = 0;
};

} // namespace korvane
