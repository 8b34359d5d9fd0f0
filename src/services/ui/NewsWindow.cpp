#include "services/ui/NewsWindow.h"

#include "core/Dictionary.h"
#include "core/MainThread.h"
#include "core/ui/QtText.h"
#include "server/CommandResult.h"
#include "server/HttpClient.h"
#include "server/KOCommand.h"
#include "server/TradingSession.h"
#include "services/ui/NewsSettingsDialog.h"
#include "settings/ProgramOptions.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>

#include <pugixml.hpp>

#include <thread>

namespace korvane {

// One page fetch on its own thread; a newer fetch or the window's end interrupts it.
class TNewsPageLoad {
public:
    std::thread Thread;
    THttpClient Client;

    ~TNewsPageLoad() {
        Client.Interrupt();
        if (Thread.joinable())
            Thread.join();
    }
};

namespace {

struct TSizeItem {
    int Term;
    const char* Name;
};
// Smallest first; the position is the size.
const TSizeItem SizeItems[NewsTextSizes] = {
    {88018, "Smallest"}, {88017, "Smaller"}, {88016, "Medium"}, {88015, "Larger"}, {88014, "Largest"}};

QString NewsTerm(int id, const char* def) { return ToQ(Dictionary().TextById(id, def)); }

int NewsRefreshOption() {
    TProgramOptions* options = ProgramOptions();
    const int minutes = options ? options->GetInt("newsrefresh") : 1;
    return std::clamp(minutes, 1, 60);
}

} // namespace

TfmReutersNews::TfmReutersNews() : TBase_Window("TfmReutersNews") {
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    // Links go through the window so that the history and the fetch thread see them.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QUrl target = QUrl(ToQ(current_)).resolved(url);
        FollowLink(target.toString().toStdString());
    });
    setCentralWidget(browser_);
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setMaximumHeight(14);
    statusBar()->addWidget(progress_, 1);
    timer_.setSingleShot(false);
    timer_.setInterval(60 * 1000);
    connect(&timer_, &QTimer::timeout, this, [this] { TimerTick(); });
    BuildActions();
    resize(640, 480);
    Localize();
    UpdateButtons();
}

TfmReutersNews::~TfmReutersNews() = default;

void TfmReutersNews::BuildActions() {
    auto make = [this](const char* name) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        return a;
    };
    QAction* back = make("BackAction");
    QAction* forward = make("ForwardAction");
    QAction* stop = make("StopAction");
    QAction* refresh = make("RefreshAction");
    QAction* freeze = make("AutoRefreshAction");
    freeze->setCheckable(true);
    connect(back, &QAction::triggered, this, [this] { GoBack(); });
    connect(forward, &QAction::triggered, this, [this] { GoForward(); });
    connect(stop, &QAction::triggered, this, [this, stop] {
        load_.reset();
        progress_->setValue(0);
        stop->setEnabled(false);
    });
    connect(refresh, &QAction::triggered, this, [this] { RefreshPage(); });
    connect(freeze, &QAction::toggled, this, [this](bool on) { SetFrozen(on); });
    stop->setEnabled(false);
    for (QAction* a : {back, forward, stop, refresh, freeze})
        toolBar_->addAction(a);
    // Alt+arrows act only while their button is enabled (a disabled action takes no shortcut).
    back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));

    QMenu* file = menuBar()->addMenu(QString());
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction* settings = file->addAction(QString());
    settings->setObjectName(QStringLiteral("SettingsItem"));
    connect(settings, &QAction::triggered, this, [this] { EditSettings(); });
    QAction* exit = file->addAction(QString());
    exit->setObjectName(QStringLiteral("ExitItem"));
    connect(exit, &QAction::triggered, this, [this] { close(); });

    QMenu* view = menuBar()->addMenu(QString());
    view->setObjectName(QStringLiteral("ViewMenu"));
    QAction* toolBarItem = view->addAction(QString());
    toolBarItem->setObjectName(QStringLiteral("ToolbarItem"));
    toolBarItem->setCheckable(true);
    toolBarItem->setChecked(true);
    connect(toolBarItem, &QAction::toggled, toolBar_, &QWidget::setVisible);
    QAction* statusItem = view->addAction(QString());
    statusItem->setObjectName(QStringLiteral("StatusBarItem"));
    statusItem->setCheckable(true);
    statusItem->setChecked(true);
    connect(statusItem, &QAction::toggled, statusBar(), &QWidget::setVisible);
    view->addSeparator();
    view->addActions({stop, refresh, freeze});

    QMenu* go = menuBar()->addMenu(QString());
    go->setObjectName(QStringLiteral("GoMenu"));
    go->addActions({back, forward});

    QMenu* size = menuBar()->addMenu(QString());
    size->setObjectName(QStringLiteral("SizeMenu"));
    sizes_ = new QActionGroup(this);
    for (int i = NewsTextSizes - 1; i >= 0; --i) {
        QAction* item = size->addAction(QString());
        item->setObjectName(QString::fromLatin1(SizeItems[i].Name) + QStringLiteral("Item"));
        item->setCheckable(true);
        item->setData(i);
        sizes_->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { SetTextSize(i); });
    }
    sizes_->actions()[NewsTextSizes - 1 - DefaultNewsTextSize]->setChecked(true);
}

void TfmReutersNews::Localize() {
    SetWindowCaption(Dictionary().TextById(88000, "Reuters news"));
    auto set = [this](const char* name, int id, const char* def) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            a->setText(NewsTerm(id, def));
            a->setToolTip(NewsTerm(id, def));
        }
    };
    set("BackAction", 88001, "Back");
    set("ForwardAction", 88002, "Forward");
    set("StopAction", 88003, "Stop");
    set("RefreshAction", 88004, "Refresh");
    QAction* freeze = findChild<QAction*>(QStringLiteral("AutoRefreshAction"));
    freeze->setText(freeze->isChecked() ? NewsTerm(88006, "Unfreeze") : NewsTerm(88005, "Freeze"));
    freeze->setToolTip(freeze->text());
    findChild<QMenu*>(QStringLiteral("FileMenu"))->setTitle(NewsTerm(88007, "File"));
    findChild<QMenu*>(QStringLiteral("ViewMenu"))->setTitle(NewsTerm(88008, "View"));
    findChild<QMenu*>(QStringLiteral("GoMenu"))->setTitle(NewsTerm(88009, "Go"));
    findChild<QMenu*>(QStringLiteral("SizeMenu"))->setTitle(NewsTerm(88013, "Size"));
    set("ExitItem", 88010, "Exit");
    set("ToolbarItem", 88011, "Toolbar");
    set("StatusBarItem", 88012, "Statusbar");
    findChild<QAction*>(QStringLiteral("SettingsItem"))->setText(QStringLiteral("Settings"));
    for (int i = 0; i < NewsTextSizes; ++i)
        set((std::string(SizeItems[i].Name) + "Item").c_str(), SizeItems[i].Term, SizeItems[i].Name);
}

void TfmReutersNews::showEvent(QShowEvent* event) {
    TBase_Window::showEvent(event);
    if (!requestNeeded_)
        return;
    requestNeeded_ = false;
    if (TTradingSession* session = TradingSession()) {
        session->SetNewsHandler([this](const TKOCommandResultPtr& result) {
            if (result && result->XmlParsed)
                OnNewsReply(result->Document.document_element());
        });
        session->RequestNews();
    }
}

void TfmReutersNews::closeEvent(QCloseEvent* event) {
    TBase_Window::closeEvent(event);
    timer_.stop();
    requestNeeded_ = true;
    event->ignore();
    hide();
}

void TfmReutersNews::OnNewsReply(const pugi::xml_node& root) {
    std::optional<TNewsReply> reply = ReadNewsReply(root);
    if (!reply)
        return;
    reply_ = std::move(reply);
    BuildRequestUrl();
    SetRefreshMinutes(NewsRefreshOption());
}

void TfmReutersNews::BuildRequestUrl() {
    const std::string url = BuildNewsUrl(*reply_, BuildTopicsQuery(topics_, reply_->Req));
    if (url.empty()) {
        // A server that is no host leaves the window without an address.
        reply_.reset();
        current_.clear();
        home_.clear();
        return;
    }
    current_ = home_ = url;
}

void TfmReutersNews::SetRefreshMinutes(int minutes) {
    Navigate();
    timer_.start(std::clamp(minutes, 1, 60) * 60 * 1000);
    if (findChild<QAction*>(QStringLiteral("AutoRefreshAction"))->isChecked())
        timer_.stop();
}

void TfmReutersNews::TimerTick() {
    timer_.stop();
    if (findChild<QAction*>(QStringLiteral("AutoRefreshAction"))->isChecked())
        return;
    current_ = home_;
    Navigate();
    timer_.start();
}

void TfmReutersNews::SetFrozen(bool on) {
    QAction* freeze = findChild<QAction*>(QStringLiteral("AutoRefreshAction"));
    if (freeze->isChecked() != on) {
        freeze->setChecked(on); // comes back here through its signal
        return;
    }
    freeze->setText(on ? NewsTerm(88006, "Unfreeze") : NewsTerm(88005, "Freeze"));
    freeze->setToolTip(freeze->text());
    if (on) {
        timer_.stop();
        return;
    }
    current_ = home_;
    Navigate();
    timer_.start();
}

void TfmReutersNews::Navigate() {
    if (isVisible() && !current_.empty())
        NavigateTo(current_);
}

void TfmReutersNews::NavigateTo(const std::string& url) {
    history_.Navigating(url);
    current_ = url;
    lastNavigation_ = url;
    UpdateButtons();
    const int number = ++loadNumber_;
    load_ = std::make_unique<TNewsPageLoad>();
    progress_->setRange(0, 0);
    findChild<QAction*>(QStringLiteral("StopAction"))->setEnabled(true);
    TNewsPageLoad* load = load_.get();
    load->Thread = std::thread([this, load, number, url, loader = loader_] {
        std::string html, error;
        try {
            if (loader) {
                html = loader(url);
            } else {
                load->Client.SetUserAgent("Korvane_" + std::to_string(RequestBuildNumber));
                load->Client.SetTimeout(30);
                load->Client.SetMaxTransferredData(8 << 20);
                load->Client.Get(url);
                html = load->Client.TransferredData();
            }
        } catch (const std::exception& e) {
            error = e.what();
        }
        PostToMainThread([window = QPointer<TfmReutersNews>(this), number, url, html, error] {
            if (window)
                window->PageLoaded(number, url, html, error);
        });
    });
}

void TfmReutersNews::PageLoaded(int load, const std::string& url, const std::string& html, const std::string& error) {
    if (load != loadNumber_)
        return;
    progress_->setRange(0, 1);
    progress_->setValue(error.empty() ? 1 : 0);
    findChild<QAction*>(QStringLiteral("StopAction"))->setEnabled(false);
    if (!error.empty()) {
        browser_->setPlainText(ToQ(url + "\n\n" + error));
        return;
    }
    browser_->setHtml(QString::fromUtf8(html.data(), qsizetype(html.size())));
    ApplyTextSize();
}

void TfmReutersNews::FollowLink(const std::string& url) {
    NavigateTo(url);
}

void TfmReutersNews::GoBack() {
    if (!history_.CanGoBack())
        return;
    NavigateTo(history_.Back());
}

void TfmReutersNews::GoForward() {
    if (!history_.CanGoForward())
        return;
    NavigateTo(history_.Forward());
}

void TfmReutersNews::RefreshPage() {
    const std::string url = history_.Refresh(current_);
    if (!url.empty())
        NavigateTo(url);
}

void TfmReutersNews::UpdateButtons() {
    findChild<QAction*>(QStringLiteral("BackAction"))->setEnabled(history_.CanGoBack());
    findChild<QAction*>(QStringLiteral("ForwardAction"))->setEnabled(history_.CanGoForward());
}

void TfmReutersNews::SetTextSize(int size) {
    textSize_ = std::clamp(size, 0, NewsTextSizes - 1);
    sizes_->actions()[NewsTextSizes - 1 - textSize_]->setChecked(true);
    ApplyTextSize();
}

// The sizes are zoom steps around the browser's own font.
void TfmReutersNews::ApplyTextSize() {
    const int zoom = textSize_ - DefaultNewsTextSize;
    if (zoom == appliedZoom_)
        return;
    browser_->zoomIn(zoom - appliedZoom_);
    appliedZoom_ = zoom;
}

void TfmReutersNews::EditSettings() {
    if (ShowNewsSettings(topics_) == QDialog::Accepted && reply_) {
        BuildRequestUrl();
        Navigate();
    }
}

pugi::xml_node TfmReutersNews::SavePlacementToXML(pugi::xml_node parent) {
    pugi::xml_node node = TBase_Window::SavePlacementToXML(parent);
    node.append_attribute("ToolBarEnabled") = toolBar_->isVisibleTo(this) ? 1 : 0;
    node.append_attribute("StatusBarEnabled") = statusBar()->isVisibleTo(this) ? 1 : 0;
    node.append_attribute("FontSize") = textSize_;
    pugi::xml_node topics = node.append_child("NewsSettings").append_child("Topics");
    for (const std::string& code : topics_)
        topics.append_child("Topic").text() = code.c_str();
    return node;
}

void TfmReutersNews::LoadPlacementFromXML(const pugi::xml_node& node) {
    TBase_Window::LoadPlacementFromXML(node);
    const bool toolBar = node.attribute("ToolBarEnabled").as_bool(true);
    const bool statusBarShown = node.attribute("StatusBarEnabled").as_bool(true);
    findChild<QAction*>(QStringLiteral("ToolbarItem"))->setChecked(toolBar);
    toolBar_->setVisible(toolBar);
    findChild<QAction*>(QStringLiteral("StatusBarItem"))->setChecked(statusBarShown);
    statusBar()->setVisible(statusBarShown);
    SetTextSize(ParseNewsTextSize(node.attribute("FontSize").as_string()));
    topics_.clear();
    for (pugi::xml_node topic : node.child("NewsSettings").child("Topics").children("Topic")) {
        if (int(topics_.size()) >= MaxNewsTopics)
            break;
        topics_.emplace_back(topic.text().get());
    }
}

} // namespace korvane
