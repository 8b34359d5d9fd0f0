#include "chartwin/ChartWindow.h"

#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/SeriesItem.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/KOInternalMessageHolder.h"
#include "core/ServerClock.h"
#include "core/VarParser.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "shell/DesktopFile.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QLabel>
#include <QStackedLayout>

namespace korvane {

namespace {
const char* const WindowCaptionTemplate = "%cyr1%/%cyr2% %tinterval% %BIDASK% %rate% %time%";
const char* const TabCaptionTemplate = "%cyr1%/%cyr2% %tinterval% %rate% %time%";
} // namespace

TGraphBase_Window::TGraphBase_Window(QWidget* parent) : TBase_Window(ChartWindowType, parent) {
    // Charts lie side by side: a toolbar's hints show without clicking its window first.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    mainTabSheet_ = new QWidget(this);
    stack_ = new QStackedLayout(mainTabSheet_);
    stack_->setContentsMargins(0, 0, 0, 0);
    loadingLabel_ = new QLabel(mainTabSheet_);
    loadingLabel_->setObjectName("LoadingLabel");
    loadingLabel_->setAlignment(Qt::AlignCenter);
    loadingLabel_->setAutoFillBackground(true);
    QPalette palette = loadingLabel_->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 128));
    palette.setColor(QPalette::WindowText, Qt::white);
    loadingLabel_->setPalette(palette);
    QFont font(LoadingFontFamily("Impact"));
    font.setPixelSize(25);
    font.setBold(true);
    loadingLabel_->setFont(font);
    framePanel_ = new QWidget(mainTabSheet_);
    stack_->addWidget(loadingLabel_);
    stack_->addWidget(framePanel_);
    stack_->setCurrentWidget(loadingLabel_);
    setCentralWidget(mainTabSheet_);
    BuildStatusBar();
    pricePaneId_ = Now();
    // The Delete key: every pane's selection goes.
    if (QAction* del = Action("DelElementAction"))
        connect(del, &QAction::triggered, this, [this] {
            if (body_)
                body_->DeleteSelectedObjects();
        });
    KOInternalMessageHolder().RegisterTarget(MailboxTarget(), 0);
    ChartWindowList().Add(this, MailboxTarget());
}

TGraphBase_Window::~TGraphBase_Window() {
    // Off the list first: nothing is delivered once Remove has returned.
    ChartWindowList().Remove(this);
    delete body_; // the panes go before the chart model they show
    body_ = nullptr;
    model_.reset();
}

void TGraphBase_Window::FillCaptionVars(TVarParser& vars) const {
    vars.AddVar("cyr1", cur1_);
    vars.AddVar("cyr2", cur2_);
    vars.AddVar("tinterval", IntervalDisplayNameByIndex(IntervalIndexOfCode(interval_)));
    vars.AddVar("BIDASK", side_ == "B" ? "ASK" : "BID");
}

void TGraphBase_Window::InitChart(int32_t instrumentId, int32_t intervalCode, const std::string& side,
                                  int chartType) {
    KOInternalMessageHolder().MessageOf(MailboxTarget(), 0).Bind(instrumentId, intervalCode);
    instrumentId_ = instrumentId;
    chartType_ = chartType;
    interval_ = intervalCode;
    side_ = side;
    if (const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId)) {
        cur1_ = instrument->GetCcy1();
        cur2_ = instrument->GetCcy2();
        TVarParser vars;
        FillCaptionVars(vars);
        for (const char* name : {"rate", "time", "high", "low"})
            vars.AddVar(name, "");
        const std::string caption =
            vars.Substitute(Dictionary().GetText("CharWindowCaption", WindowCaptionTemplate));
        setWindowTitle(QString::fromStdString(caption));
        SetWindowCaption(caption);
        tabCaption_ = vars.Substitute(Dictionary().GetText("CharWindowTabCaption", TabCaptionTemplate));
    }

    const auto type = static_cast<TChartGraphType>(chartType);
    body_ = new TGrFrameSet(framePanel_, ChartBodyKind(type));
    body_->SetOwnerWindow(this);
    auto* frameLayout = new QStackedLayout(framePanel_);
    frameLayout->addWidget(body_);

    layers_.AddNew("USD/EUR", 100);
    model_ = GraphicsScreenContainer().CreateScreen(instrumentId, intervalCode, side, type,
                                                    layers_.LastLogicalLayer(), body_->Layers().FirstLayer(),
                                                    &body_->TimeAxis());
    model_->Window = MailboxTarget();
    // New bars and data repaint this window through its own mailbox, like every other producer.
    model_->OnDataLoaded = [this](TGraphicsScreen& model) {
        RemapVertLines(model);
        KOInternalMessageHolder().PostTo(chartflag::NewRates | chartflag::Relayout, MailboxTarget(), 0);
    };
    model_->OnAfterUpdate = [this](TGraphicsScreen&) {
        if (!ChartShown())
            loadingLabel_->setText(QStringLiteral("Loading.............no data"));
        KOInternalMessageHolder().PostTo(chartflag::NewRates, MailboxTarget(), 0);
    };
    model_->OnDataNotFound = [this](TGraphicsScreen&) {
        if (ChartShown())
            loadingLabel_->setText(QStringLiteral("Loading.............data not found!"));
    };
    // Every chart of the instrument checks its indicator orders and price alerts again.
    model_->OnObjectsChanged = [this](TGraphicsScreen& model) {
        RemapVertLines(model);
        PostToInstrumentWindows(chartflag::IndicatorOrders | chartflag::PriceAlerts);
    };
    body_->SetChartModel(model_.get());
    body_->RebuildToolbarMenus();

    auto contents = std::make_unique<TLogicalLayerSet>();
    contents->Layers = &layers_;
    contents->AddBorrowedGraphicsSet(&model_->MainSet());
    const TPriceKind kind = PricePaneKind(type);
    TGrFrame* pricePane = body_->AddPane(kind.Kind, kind.ValueType, std::move(contents), pricePaneId_);
    model_->MainSet().Contents().Flag = true;
    body_->SetActivePane(pricePane);
    ApplyStatusLineSetting();
    if (!loading_)
        pricePane->ToggleAutoSize();
}

void TGraphBase_Window::RemapVertLines(TGraphicsScreen& model) {
    try {
        body_->VertLines().RemapTimes(model.Corrector());
    } catch (const std::exception& e) {
        // The lines keep their old places; the chart goes on.
        WriteLog(std::string("TGraphBase_Window.RemapVertLines  ") + e.what(), "sysw", LogLevel::Always,
                 ServerNow());
    }
}

void TGraphBase_Window::SetListCaption() {
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId_);
    if (!instrument)
        return;
    SetWindowCaption(instrument->Name() + " " + IntervalDisplayNameByIndex(IntervalIndexOfCode(interval_)));
    setWindowTitle(QString::fromStdString(WindowCaption()));
}

void TGraphBase_Window::PostToInstrumentWindows(uint64_t flags) const {
    KOInternalMessageHolder().PostToBound(instrumentId_, flags);
}

void TGraphBase_Window::resizeEvent(QResizeEvent* event) {
    TBase_Window::resizeEvent(event);
    PostToInstrumentWindows(chartflag::NewRates | chartflag::Relayout | chartflag::PriceAlerts |
                            chartflag::IndicatorOrders);
}

void TGraphBase_Window::showEvent(QShowEvent* event) {
    const bool first = FirstShowPending();
    TBase_Window::showEvent(event);
    if (first) {
        QPalette palette = loadingLabel_->palette();
        palette.setColor(QPalette::Window, QColor(0, 96, 192));
        loadingLabel_->setPalette(palette);
        if (body_)
            SetLoadingStyle(errorStyle_);
    }
    if (body_)
        body_->GrPanelResize();
}

std::string TGraphBase_Window::LoadingText() const {
    return loadingLabel_->text().toStdString();
}

bool TGraphBase_Window::ChartShown() const {
    return stack_->currentWidget() == framePanel_;
}

TGraphBase_Window* NewChartWindow(int32_t instrumentId, int32_t intervalCode, const std::string& side,
                                  int chartType) {
    auto* window = new TGraphBase_Window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->InitChart(instrumentId, intervalCode, side, chartType);
    window->ChartModel()->RebuildViews();
    return window;
}

void ForEachChartBody(const std::function<void(TGrFrameSet&)>& action) {
    TWindowManager& windows = WindowManager();
    for (int i = 0; i < windows.WindowCount(); ++i)
        if (auto* chart = dynamic_cast<TGraphBase_Window*>(windows.GetWindow(i)); chart && chart->Body())
            action(*chart->Body());
}

TGraphBase_Window* ChartWindowFromNode(const pugi::xml_node& node) {
    auto window = std::make_unique<TGraphBase_Window>();
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (node)
        window->LoadPlacementFromXML(node);
    return window.release();
}

} // namespace korvane
