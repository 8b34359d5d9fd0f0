#include "core/Semaphores.h"

#include "core/DetailedLog.h"

#include <system_error>

namespace korvane {

bool TBoolSemaphore::TryAcquire() {
    std::lock_guard lock(lock_);
    if (busy_)
        return false;
    busy_ = true;
    return true;
}

void TBoolSemaphore::Release() {
    std::lock_guard lock(lock_);
    busy_ = false;
}

bool TBoolSemaphore::IsSet() const {
    std::lock_guard lock(lock_);
    return busy_;
}

bool TBoolValSemaphore::GetValue() const {
    std::lock_guard lock(lock_);
    return value_;
}

void TBoolValSemaphore::SetValue(bool value) {
    std::lock_guard lock(lock_);
    value_ = value;
}

int32_t TIntSemaphore::GetValue() const {
    try {
        std::lock_guard lock(lock_);
        return value_;
    } catch (const std::system_error&) {
        return 0;
    }
}

void TIntSemaphore::Increment() {
    try {
        std::lock_guard lock(lock_);
        ++value_;
    } catch (const std::system_error& e) {
        LogFailure("TIntSemaphore.Increment", e);
    }
}

void TIntSemaphore::Decrement() {
    try {
        std::lock_guard lock(lock_);
        --value_;
    } catch (const std::system_error& e) {
        LogFailure("TIntSemaphore.Decrement", e);
    }
}

void TDTSemaphore::SetValue(TDateTime value) {
    try {
        std::lock_guard lock(lock_);
        value_ = value;
    } catch (const std::system_error& e) {
        LogFailure("TDTSemaphore.SetValue", e);
    }
}

void TDTSemaphore::Clear() {
    SetValue(0);
}

} // namespace korvane
