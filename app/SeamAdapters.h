#pragma once
#include "chartwin/ChartGridFrames.h"
#include "gridbase/TableDefaultsApplier.h"
#include "orders/ui/AccountsSelectionColours.h"
#include "server/ChartsStorage.h"
#include "server/InformationNotices.h"
#include "settings/ui/CommonParams.h"
#include "settings/ui/SessionSwitches.h"
#include "shell/NavigatorInterface.h"
#include "trading/ActivityFile.h"

namespace korvane {

class TListWindows;

// Implementations of seams whose serving subsystem cannot see the interface (it sits in a library
// the server does not link, or below it): each forwards to that subsystem. The composition step
// owns them. Main thread unless a seam says otherwise.

// The information window shows the notices.
class TInformationWindowNotices final : public IInformationNotices {
public:
    void AddNotice(const std::string& text) override;
};

// Start-up, login and shut-down reach the navigator window while it lives (the start-up sequence
// makes and frees it); without one these steps do nothing.
class TLiveNavigator final : public INavigator {
public:
    void ShowNavigator() override;
    void SetNavigatorEnabled(bool enabled) override;
    void LoginStateChanged(bool loggedIn) override;
    void HideAllManagedWindows() override;
    void ActivateCurrentWindow() override;
    bool LoadCurrentOrDefaultDesktop() override;
    void SaveCurrentDesktop() override;
    void SaveDesktopIndex() override;
    void FillTrayMenu(QMenu& menu, const std::vector<std::string>& itemNames) override;
};

// The session asks the tick and candle storage that start-up keeps, while there is one.
class TProgramChartsStorage final : public IChartsStorage {
public:
    bool IsActive() const override;
    void OnInitialData(const TKOCommandResultPtr& reply) override;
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

// The general properties dialog offers the market's intervals and the shared chart-type pictures.
class TMarketIntervalLists final : public ICommonParamsLists {
public:
    std::vector<Interval> Intervals() const override;
    QList<QPixmap> ChartTypePictures() const override;
};

// New grid defaults reach the open windows of that kind through the window manager.
class TWindowManagerTableDefaults final : public ITableDefaultsApplier {
public:
    void ApplyTableDefaults(const std::string& frameClassName) override;
};

// The order dialogs' amount grid takes the accounts window's selection colours, while it exists.
class TAccountsWindowSelection final : public IAccountsSelectionColours {
public:
    explicit TAccountsWindowSelection(const TListWindows& windows) : windows_(windows) {}
    std::optional<TSelectionColours> AccountsSelectionColours() override;

private:
    const TListWindows& windows_;
};

// A chart window's grid tabs are the terminal's grid frames, picked with "Select frames".
class TChartGridFrameMaker final : public IChartGridFrames {
public:
    TBaseGrFrame* MakeFrame(const std::string& tabName, QWidget* parent) override;
    void SaveFrame(TBaseGrFrame& frame, pugi::xml_node parent) override;
    void LoadFrame(TBaseGrFrame& frame, const pugi::xml_node& element) override;
    int SelectFrames(const std::vector<std::string>& offered, const std::vector<std::string>& shown,
                     std::vector<std::string>& chosen) override;
};

} // namespace korvane
