#pragma once
#include "shell/BaseWindow.h"

#include <memory>
#include <string>
#include <thread>

class QStatusBar;
class QTextBrowser;

namespace korvane {

class THttpClient;

// A broker's web tool (a page the session's tools service lists) in its own managed window: the
// page is fetched with the program's HTTP client and shown as rich text, so nothing in it runs;
// links open in the system browser; F5 fetches it again. At most one window per tool, kept in a
// table that GetToolWindow fills and FreeAll empties. Main thread; the fetch runs on a thread
// of its own and hands the page back through the main-thread queue.
class TWebToolsWindow : public TBase_Window {
    Q_OBJECT
public:
    ~TWebToolsWindow() override;

    // The tool's window, created on first use; null for a title the tools service does not list.
    static TWebToolsWindow* GetToolWindow(const std::string& title);
    // Frees every tool window (the window manager closed all windows).
    static void FreeAll();
    // The desktop factory of "TWebToolsWindow" nodes and the close-all hook.
    static void RegisterWithWindowManager();

    // Run on every show: a fresh page view, the caption and the fetch of the tool's address.
    void OpenTool();
    // F5: fetches the current page again.
    void Reload();

    void Localize() override;
    pugi::xml_node SavePlacementToXML(pugi::xml_node parent) override;

    const std::string& ToolTitle() const { return toolTitle_; }
    QTextBrowser* Browser() const { return browser_; }
    QStatusBar* Status() const { return status_; }
    // How many fetches have ended (a page shown or a failure told); tests wait on it.
    int FetchesDone() const { return fetchesDone_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWebToolsWindow(std::string title, int index);
    void Fetch(const std::string& url);
    void PageArrived(int generation, bool ok, const std::string& body, const std::string& error);
    void StopFetch();

    std::string toolTitle_;
    int toolIndex_ = -1;
    std::string url_;
    std::string loadingText_ = "Loading...";
    std::string readyText_ = "Press F5 To Refresh Page";
    std::string captionText_ = "Forex Resources";
    QTextBrowser* browser_ = nullptr;
    QStatusBar* status_ = nullptr;
    std::shared_ptr<THttpClient> client_;
    std::thread fetcher_;
    int generation_ = 0;
    int fetchesDone_ = 0;
};

} // namespace korvane
