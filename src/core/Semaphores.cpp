#include "core/Semaphores.h"

#include "core/DetailedLog.h"

#include <system_error>

namespace korvane {

bool TBoolSemaphore::TryAcquire() {
    std::lock_guard lock(m_lock);
    if (m_busy)
        return false;
    m_busy = true;
    return true;
}

void TBoolSemaphore::Release() {
    std::lock_guard lock(m_lock);
    m_busy = false;
}

bool TBoolSemaphore::IsSet() const {
    std::lock_guard lock(m_lock);
    return m_busy;
}

bool TBoolValSemaphore::GetValue() const {
    std::lock_guard lock(m_lock);
    return m_value;
}

void TBoolValSemaphore::SetValue(bool value) {
    std::lock_guard lock(m_lock);
    m_value = value;
}

int32_t TIntSemaphore::GetValue() const {
    try {
        std::lock_guard lock(m_lock);
        return m_value;
    } catch (const std::system_error&) {
        return 0;
    }
}

void TIntSemaphore::Increment() {
    try {
        std::lock_guard lock(m_lock);
        ++m_value;
    } catch (const std::system_error& e) {
        LogFailure("TIntSemaphore.Increment", e);
    }
}

void TIntSemaphore::Decrement() {
    try {
        std::lock_guard lock(m_lock);
        --m_value;
    } catch (const std::system_error& e) {
        LogFailure("TIntSemaphore.Decrement", e);
    }
}

void TDTSemaphore::SetValue(TDateTime value) {
    try {
        std::lock_guard lock(m_lock);
        m_value = value;
    } catch (const std::system_error& e) {
        LogFailure("TDTSemaphore.SetValue", e);
    }
}

void TDTSemaphore::Clear() {
    SetValue(0);
}

} // namespace korvane
