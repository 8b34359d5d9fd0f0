#pragma once
#include "services/NewsAddress.h"
#include "services/NewsHistory.h"
#include "settings/ui/NewsRefresh.h"
#include "shell/BaseWindow.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QActionGroup;
class QProgressBar;
class QTextBrowser;
class QToolBar;

namespace korvane {

class TNewsPageLoad;

// The news pages of the broker's news service. On its first show after creation or a close it asks
// the trading server where the service is and builds the page address from the reply and the
// chosen topics; the page is fetched again on every refresh tick unless frozen. Created once;
// closing hides it. Main thread.
class TfmReutersNews final : public TBase_Window, public INewsRefresh {
public:
    TfmReutersNews();
    ~TfmReutersNews() override;

    // Fetches a page on a worker thread: answers its HTML or throws. Tests replace it.
    using PageLoader = std::function<std::string(const std::string& url)>;
    void SetPageLoader(PageLoader loader) { loader_ = std::move(loader); }

    void OnNewsReply(const pugi::xml_node& root);
    void SetRefreshMinutes(int minutes);
    void SetNewsRefreshMinutes(int minutes) override { SetRefreshMinutes(minutes); }
    // Follows a link of the page (a new history entry).
    void FollowLink(const std::string& url);
    void GoBack();
    void GoForward();
    void RefreshPage();
    void SetFrozen(bool on);
    void SetTextSize(int size);
    // The settings dialog on the topics; on OK the address follows.
    void EditSettings();

    bool Configured() const { return reply_.has_value(); }
    const std::string& HomeAddress() const { return home_; }
    const std::string& CurrentAddress() const { return current_; }
    const std::vector<std::string>& Topics() const { return topics_; }
    void SetTopics(std::vector<std::string> topics) { topics_ = std::move(topics); }
    int TextSize() const { return textSize_; }
    const TNewsHistory& History() const { return history_; }
    int RefreshInterval() const { return timer_.interval(); }
    bool RefreshRunning() const { return timer_.isActive(); }
    QTextBrowser* Browser() const { return browser_; }
    QToolBar* ToolBar() const { return toolBar_; }
    // The last address the browser was asked for.
    const std::string& LastNavigation() const { return lastNavigation_; }

    pugi::xml_node SavePlacementToXML(pugi::xml_node parent) override;
    void LoadPlacementFromXML(const pugi::xml_node& node) override;
    void Localize() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildActions();
    void BuildRequestUrl();
    void Navigate();
    void NavigateTo(const std::string& url);
    void PageLoaded(int load, const std::string& url, const std::string& html, const std::string& error);
    void TimerTick();
    void UpdateButtons();
    void ApplyTextSize();

    QTextBrowser* browser_;
    QToolBar* toolBar_;
    QProgressBar* progress_;
    QActionGroup* sizes_;
    TNewsHistory history_;
    std::optional<TNewsReply> reply_;
    std::string current_, home_, lastNavigation_;
    std::vector<std::string> topics_;
    int textSize_ = DefaultNewsTextSize;
    int appliedZoom_ = 0;
    bool requestNeeded_ = true;
    QTimer timer_;
    PageLoader loader_;
    std::unique_ptr<TNewsPageLoad> load_;
    int loadNumber_ = 0;
};

// The topic settings dialog on a list of topic codes: its modal result; on OK the list holds the
// chosen codes (none for all news).
int ShowNewsSettings(std::vector<std::string>& topics);

} // namespace korvane
