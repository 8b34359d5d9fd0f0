#pragma once
// A charts storage that is always active and drops the open candles, so that a session's charts
// service follows the server alone.
#include "core/Seam.h"
#include "server/ChartsStorage.h"

namespace korvane::test {

struct TActiveChartsStorage final : IChartsStorage {
    bool IsActive() const override { return true; }
    void OnInitialData(const TKOCommandResultPtr&) override {}
};

} // namespace korvane::test
