#include "shell/WebToolsWindow.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/MainThread.h"
#include "core/UrlOpener.h"
#include "core/XMLUtils.h"
#include "server/HttpClient.h"
#include "server/Services.h"
#include "server/TradingSession.h"
#include "shell/DesktopFile.h"
#include "shell/WindowManager.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextBrowser>
#include <QUrl>

#include <vector>

namespace korvane {

namespace {

// Pages larger than this are refused rather than shown.
constexpr size_t MaxPageBytes = 4 * 1024 * 1024;

// One slot per tool, by its index in the tools service's lists.
std::vector<TWebToolsWindow*>& Table() {
    static std::vector<TWebToolsWindow*> table;
    return table;
}

TToolsService* Tools() {
    TTradingSession* session = TradingSession();
    return session && session->Tools().HasTools ? &session->Tools() : nullptr;
}

} // namespace

TWebToolsWindow::TWebToolsWindow(std::string title, int index)
    : TBase_Window(WebToolsWindowType), toolTitle_(std::move(title)), toolIndex_(index) {
    resize(665, 685);
    status_ = new QStatusBar(this);
    status_->setObjectName("StatusBar1");
    status_->showMessage("Press F5 to refresh page");
    setStatusBar(status_);
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refresh->setContext(Qt::WindowShortcut);
    connect(refresh, &QShortcut::activated, this, [this] { Reload(); });
    Localize();
}

TWebToolsWindow::~TWebToolsWindow() {
    StopFetch();
    auto& table = Table();
    for (TWebToolsWindow*& slot : table)
        if (slot == this)
            slot = nullptr;
}

TWebToolsWindow* TWebToolsWindow::GetToolWindow(const std::string& title) {
    TToolsService* tools = Tools();
    if (!tools)
        return nullptr;
    int index = -1;
    for (size_t i = 0; i < tools->Titles.size(); ++i)
        if (tools->Titles[i] == title) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0)
        return nullptr;
    auto& table = Table();
    if (table.size() < tools->Titles.size())
        table.resize(tools->Titles.size(), nullptr);
    TWebToolsWindow*& slot = table[static_cast<size_t>(index)];
    if (!slot) {
        slot = new TWebToolsWindow(title, index);
        slot->move(WindowManager().WorkAreaLeft(), slot->y()); // right of the navigator
        const auto [width, height] = tools->Sizes[static_cast<size_t>(index)];
        if (width != 0 && height != 0)
            slot->resize(width, height);
    }
    return slot;
}

void TWebToolsWindow::FreeAll() {
    std::vector<TWebToolsWindow*> windows;
    windows.swap(Table());
    for (TWebToolsWindow* w : windows)
        delete w;
}

void TWebToolsWindow::RegisterWithWindowManager() {
    TWindowManager& manager = WindowManager();
    manager.SetWindowFactory(WebToolsWindowType, [](const pugi::xml_node& node) -> IManagedWindow* {
        try {
            if (TWebToolsWindow* window = GetToolWindow(node.attribute("ServiceName").value())) {
                window->LoadPlacementFromXML(node);
                window->Localize();
            }
        } catch (const std::exception& e) {
            LogFailure("Restore web tool window", e);
        }
        return nullptr;
    });
    manager.AddCloseAllHook([] { FreeAll(); });
}

void TWebToolsWindow::Localize() {
    TBase_Window::Localize();
    loadingText_ = Dictionary().GetText("ForexToolsWLoadingLabel", "Loading...");
    readyText_ = Dictionary().GetText("ForexToolsWStatusText", "Press F5 To Refresh Page");
    captionText_ = Dictionary().GetText("ForexToolsWCaption", "Forex Resources");
}

pugi::xml_node TWebToolsWindow::SavePlacementToXML(pugi::xml_node parent) {
    pugi::xml_node node = TBase_Window::SavePlacementToXML(parent);
    WriteAttr(node, "ServiceName", toolTitle_);
    return node;
}

void TWebToolsWindow::showEvent(QShowEvent* event) {
    TBase_Window::showEvent(event);
    if (!event->spontaneous())
        OpenTool();
}

void TWebToolsWindow::OpenTool() {
    StopFetch();
    delete browser_;
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("WebBrowser");
    browser_->setContextMenuPolicy(Qt::NoContextMenu);
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl target = QUrl(QString::fromStdString(url_)).resolved(link);
        if (target.scheme() == "http" || target.scheme() == "https")
            OpenUrlInBrowser(target.toString().toStdString());
    });
    setCentralWidget(browser_);
    TToolsService* tools = Tools();
    if (!tools || toolIndex_ < 0 || static_cast<size_t>(toolIndex_) >= tools->Urls.size())
        return;
    SetWindowCaption(captionText_ + ": " + toolTitle_);
    url_ = tools->Urls[static_cast<size_t>(toolIndex_)];
    Fetch(url_);
}

void TWebToolsWindow::Reload() {
    if (browser_ && !url_.empty())
        Fetch(url_);
}

void TWebToolsWindow::StopFetch() {
    if (client_)
        client_->Interrupt();
    if (fetcher_.joinable())
        fetcher_.join();
    client_.reset();
}

void TWebToolsWindow::Fetch(const std::string& url) {
    StopFetch();
    status_->showMessage(QString::fromStdString(loadingText_));
    const int generation = ++generation_;
    client_ = std::make_shared<THttpClient>();
    client_->SetMaxTransferredData(MaxPageBytes);
    if (TTradingSession* session = TradingSession(); session && session->Proxy())
        session->Proxy()->ApplyTo(url, *client_);
    QPointer<TWebToolsWindow> self(this);
    fetcher_ = std::thread([client = client_, url, generation, self] {
        bool ok = false;
        std::string body, error;
        try {
            client->Get(url);
            ok = true;
            body = client->TransferredData();
        } catch (const std::exception& e) {
            error = e.what();
        }
        PostToMainThread([self, generation, ok, body = std::move(body), error = std::move(error)] {
            if (self)
                self->PageArrived(generation, ok, body, error);
        });
    });
}

void TWebToolsWindow::PageArrived(int generation, bool ok, const std::string& body,
                                  const std::string& error) {
    if (generation != generation_ || !browser_)
        return;
    if (ok) {
        browser_->setHtml(QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())));
    } else {
        LogLevelMessage("Page of " + toolTitle_ + " not loaded: " + error, LogName::ServerError,
                        LogLevel::Warn);
        browser_->setPlainText(QString::fromStdString(error));
    }
    status_->showMessage(QString::fromStdString(readyText_));
    ++fetchesDone_;
}

} // namespace korvane
