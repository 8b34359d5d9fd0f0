#pragma once
#include "alerts/AlertQueue.h"

#include <stdexcept>
#include <vector>

namespace korvane::test {

// Keeps a copy of every batch it is handed (main thread); throws for the batches listed.
class TRecordingProcessor final : public TalertProcessor {
public:
    void ProcessEvents(const std::vector<TalertEventInfo>& batch) override {
        Batches.push_back(batch);
        if (static_cast<int>(Batches.size()) == ThrowOnBatch)
            throw std::runtime_error("processor failed");
    }

    std::vector<std::vector<TalertEventInfo>> Batches;
    int ThrowOnBatch = 0; // 1-based; 0 never
};

} // namespace korvane::test
