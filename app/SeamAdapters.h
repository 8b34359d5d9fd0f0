#pragma once
#include "server/InformationNotices.h"
#include "settings/ui/SessionSwitches.h"
#include "trading/ActivityFile.h"
#include "trading/ChartRateFeed.h"

namespace korvane {

// Implementations of seams whose serving subsystem cannot see the interface (it sits in a library
// the server does not link, or below it): each forwards to that subsystem. The composition step
// owns them. Main thread unless a seam says otherwise.

// The information window shows the notices.
class TInformationWindowNotices final : public IInformationNotices {
public:
    void AddNotice(const std::string& text) override;
};

// The chart screens hear each quote and refresh their last values after a batch.
class TChartScreensRateFeed final : public IChartRateFeed {
public:
    void NewRate(int32_t instrumentId, const std::string& side, TDateTime time, double rate) override;
    void RefreshLastValues() override;
};

// Trading lines go to the process's activity log.
class TProcessActivityFile final : public IActivityFile {
public:
    void AddLine(const std::string& line) override;
};

// The general options' switches reach the running session, when there is one.
class TRunningSessionSwitches final : public ISessionSwitches {
public:
    void SetPlainFirst(bool on) override;
    void SetMessagingPeriod(int seconds) override;
};

} // namespace korvane
