#include "SeamAdapters.h"

#include "chart/GraphicsScreen.h"
#include "core/ActivityLog.h"
#include "core/ui/InformationDialog.h"

namespace korvane {

void TInformationWindowNotices::AddNotice(const std::string& text) {
    TInformationDialog::AddMessage(text);
}

void TChartScreensRateFeed::NewRate(int32_t instrumentId, const std::string& side, TDateTime time, double rate) {
    GraphicsScreenContainer().NewRate(instrumentId, side, time, rate);
}

void TChartScreensRateFeed::RefreshLastValues() {
    GraphicsScreenContainer().RefreshLastValues();
}

void TProcessActivityFile::AddLine(const std::string& line) {
    ActivityLog().Add(line);
}

} // namespace korvane
