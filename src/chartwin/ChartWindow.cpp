/*
 * Builds and drives one chart window. The window shows a tab page in which a loading label is
 * stacked over the frame panel that holds the chart body with its panes, and the body is bound to
 * a graphics screen model for one instrument, interval, quote side and chart type. The model's
 * callbacks do not repaint directly: they post update flags to the window's own mailbox.
 * WMChartUpdate picks the label's status text from those flags and hands them to
 * UpdateCaptionAndBoard, which switches to the chart once the active view has bars, then rebuilds
 * the captions and rate boxes and passes the flags on to the body. body_ is made only by
 * InitChart, so most methods check it before use; the free functions make chart windows and visit
 * every chart body.
 */
#include "chartwin/ChartWindow.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/SeriesItem.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartBodyRoles.h"
#include "chartwin/ChartGridTabs.h"
#include "chartwin/ChartStatusBar.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/ToolSelector.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/FontSubstituting.h"
#include "core/KOInternalMessageHolder.h"
#include "core/Seam.h"
#include "core/ServerClock.h"
#include "core/VarParser.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "settings/DrawingGlobals.h"
#include "shell/DesktopFile.h"
#include "shell/ShellFlags.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QLabel>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

namespace korvane {

namespace {
// The captions as the chart opens; once its bars are in, the window's caption names the high and low too.
const char* const WindowCaptionTemplate = "%cyr1%/%cyr2% %tinterval% %BIDASK% %rate% %time%";
const char* const LiveCaptionTemplate =
    "%cyr1%/%cyr2% %tinterval% %BIDASK% %rate% %time% High %high% Low %low%";
// Unlike the window caption, the tab caption has no side and no high or low.
const char* const TabCaptionTemplate = "%cyr1%/%cyr2% %tinterval% %rate% %time%";

// Turns a rate's direction mark into a box direction by its sign only: a positive mark gives 0, a
// negative one 1 and zero 2, so both -3 and -1 give 1.
int DirectionOfMark(int32_t mark) {
    return mark > 0 ? 0 : mark < 0 ? 1 : 2;
}
} // namespace

// Only the page structure, the status bar and the mailbox registration are made here; the chart
// body and its model wait for InitChart.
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
    // Teal until the first show, when showEvent turns it blue and, if a body exists, applies the
    // chart's loading colours and fonts.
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
    // The label stays the current page until UpdateCaptionAndBoard finds bars in the active view;
    // ChartShown tests this choice.
    stack_->setCurrentWidget(loadingLabel_);
    // The chart is the first page; grid tabs join it on demand.
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("MainCenterPageControl"));
    pageControl_->setDocumentMode(true);
    mainTabSheet_->setObjectName(QStringLiteral("MainTabSheet"));
    pageControl_->addTab(mainTabSheet_, QString());
    setCentralWidget(pageControl_);
    gridTabs_ = std::make_unique<TChartGridTabs>(*pageControl_, *mainTabSheet_);
    // The navigator's chart buttons follow the page shown.
    connect(pageControl_, &QTabWidget::currentChanged, this, [] {
        if (INavigatorPlacement* navigator = WindowManager().Navigator())
            navigator->UpdateActions();
    });
    BuildStatusBar();
    // The price pane's unique id is taken from the clock when the window is made, and InitChart
    // passes it to AddPane.
    pricePaneId_ = Now();
    // The Delete key: every pane's selection goes.
    if (QAction* del = Action("DelElementAction"))
        connect(del, &QAction::triggered, this, [this] {
            if (body_)
                body_->DeleteSelectedObjects();
        });
    BindActions();
    // Mailbox slot 0 receives the flags that the model callbacks and PostToInstrumentWindows post;
    // InitChart binds it to an instrument.
    KOInternalMessageHolder().RegisterTarget(MailboxTarget(), 0);
    ChartWindowList().Add(this, MailboxTarget());
}

TGraphBase_Window::~TGraphBase_Window() {
    // Off the list first: nothing is delivered once Remove has returned.
    ChartWindowList().Remove(this);
    gridTabs_.reset();
    delete body_; // the panes go before the chart model they show
    body_ = nullptr;
    model_.reset();
    // Last: a window made later at this address must not find this one's bits.
    KOInternalMessageHolder().RemoveTarget(MailboxTarget(), 0);
}

// Fills the four variables that all three caption templates share; callers add rate, time, high
// and low themselves. Any side other than Ask is shown as BID.
void TGraphBase_Window::FillCaptionVars(TVarParser& vars) const {
    vars.AddVar("cyr1", cur1_);
    vars.AddVar("cyr2", cur2_);
    vars.AddVar("tinterval", IntervalDisplayNameByIndex(IntervalIndexOfCode(interval_)));
    vars.AddVar("BIDASK", side_ == TQuoteSide::Ask ? "ASK" : "BID");
}

// Must run once, before the window is used as a chart: it makes body_ and model_, which the other
// methods depend on.
void TGraphBase_Window::InitChart(int32_t instrumentId, int32_t intervalCode, TQuoteSide side,
                                  int chartType) {
    // Binding to the instrument is what lets PostToBound for that instrument reach this window.
    KOInternalMessageHolder().MessageOf(MailboxTarget(), 0).Bind(instrumentId, intervalCode);
    instrumentId_ = instrumentId;
    chartType_ = chartType;
    interval_ = intervalCode;
    side_ = side;
    // With an unknown instrument the currencies and captions stay unset, but the chart is still
    // built.
    if (const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId)) {
        cur1_ = instrument->GetCcy1();
        cur2_ = instrument->GetCcy2();
        TVarParser vars;
        FillCaptionVars(vars);
        // Until bars arrive these parts of the caption are empty; UpdateCaptionAndBoard fills them
        // later.
        for (const char* name : {"rate", "time", "high", "low"})
            vars.AddVar(name, "");
        const std::string caption =
            vars.Substitute(Dictionary().GetText("CharWindowCaption", WindowCaptionTemplate));
        setWindowTitle(QString::fromStdString(caption));
        SetWindowCaption(caption);
        tabCaption_ = vars.Substitute(Dictionary().GetText("CharWindowTabCaption", TabCaptionTemplate));
        pageControl_->setTabText(0, QString::fromStdString(tabCaption_));
    }

    const auto type = static_cast<TChartGraphType>(chartType);
    body_ = new TGrFrameSet(framePanel_, ChartBodyKind(type));
    body_->SetOwnerWindow(this);
    InstallBodyRoles(*body_);
    auto* frameLayout = new QStackedLayout(framePanel_);
    frameLayout->addWidget(body_);

    // The screen draws into the last logical layer of layers_, which is taken right after this
    // layer is added.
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
    // Until the chart page is shown, the label tells that the update brought no data.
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
    body_->SetInstrument(instrumentId);

    // The price pane's layer set borrows the model's main graphics set rather than owning it; the
    // model outlives the body, as the destructor's order keeps.
    auto contents = std::make_unique<TLogicalLayerSet>();
    contents->Layers = &layers_;
    contents->AddBorrowedGraphicsSet(&model_->MainSet());
    const TPriceKind kind = PricePaneKind(type);
    TGrFrame* pricePane = body_->AddPane(kind.Kind, kind.ValueType, std::move(contents), pricePaneId_);
    model_->MainSet().Contents().Flag = true;
    body_->SetActivePane(pricePane);
    ApplyStatusLineSetting();
    // A window loaded from a layout leaves the price pane's auto size as it is.
    if (!loading_)
        pricePane->ToggleAutoSize();
    body_->ApplyWindowInterval(intervalCode);
}

// Any exception from the remap is written to the log and swallowed, so a data callback never fails
// because of the lines.
void TGraphBase_Window::RemapVertLines(TGraphicsScreen& model) {
    try {
        body_->VertLines().RemapTimes(model.Corrector());
    } catch (const std::exception& e) {
        // The lines keep their old places; the chart goes on.
        WriteLog(std::string("TGraphBase_Window.RemapVertLines  ") + e.what(), "sysw", LogLevel::Always,
                 ServerNow());
    }
}

// Sets every rate box of every pane. A box is hidden when either the instrument or its dealing
// rates cannot be found; otherwise it takes the instrument's name and digits and both rates with
// their directions.
void TGraphBase_Window::FillRateBoxes() {
    if (!body_)
        return;
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId_);
    const TDealingRatesModel* rates = DealingRatesContainer().FindByCurrencies(cur1_, cur2_);
    for (int i = 0; i < body_->GetPaneCount(); ++i) {
        TGrFrame* pane = body_->GetPane(i);
        for (int b = 0; b < pane->RateBoxes().Count(); ++b) {
            TchartWND& box = pane->RateBoxes().Item(b);
            box.Shown = rates != nullptr && instrument != nullptr;
            if (!box.Shown)
                continue;
            box.Title = instrument->Name();
            box.Digits = instrument->Digits();
            box.SellRate = rates->SellRate;
            box.BuyRate = rates->BuyRate;
            box.SellDirection = DirectionOfMark(rates->SellDirection);
            box.BuyDirection = DirectionOfMark(rates->BuyDirection);
        }
    }
}

// The first running trading system in attach order, or empty when none runs or the trading
// systems' seam is unbound.
std::string TGraphBase_Window::RunningTradingSystem() const {
    const IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    const std::vector<std::string> names = systems ? systems->RunningTradingSystems(*this) : std::vector<std::string>{};
    return names.empty() ? std::string() : names.front();
}

// The caption becomes the instrument's name and the interval's display name; with an unknown
// instrument it is left unchanged.
void TGraphBase_Window::SetListCaption() {
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId_);
    if (!instrument)
        return;
    SetWindowCaption(instrument->Name() + " " + IntervalDisplayNameByIndex(IntervalIndexOfCode(interval_)));
    setWindowTitle(QString::fromStdString(WindowCaption()));
}

// Reaches every window bound to this instrument, this one included.
void TGraphBase_Window::PostToInstrumentWindows(uint64_t flags) const {
    KOInternalMessageHolder().PostToBound(instrumentId_, flags);
}

// A resize makes every chart of the instrument redraw and check its price alerts and indicator
// orders again, not just this one.
void TGraphBase_Window::resizeEvent(QResizeEvent* event) {
    TBase_Window::resizeEvent(event);
    PostToInstrumentWindows(chartflag::NewRates | chartflag::Relayout | chartflag::PriceAlerts |
                            chartflag::IndicatorOrders);
}

// The first-show state is read before the base handler runs; only on that first show is the label
// recoloured and the loading style applied again.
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

// False until UpdateCaptionAndBoard has found bars and switched from the loading label.
bool TGraphBase_Window::ChartShown() const {
    return stack_->currentWidget() == framePanel_;
}

// Builds the window in order: chart and model, then the model's views, then the default add-on
// frames. The window deletes itself when closed.
TGraphBase_Window* NewChartWindow(int32_t instrumentId, int32_t intervalCode, TQuoteSide side,
                                  int chartType) {
    auto* window = new TGraphBase_Window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->InitChart(instrumentId, intervalCode, side, chartType);
    window->ChartModel()->RebuildViews();
    window->ShowDefaultAddonFrames();
    return window;
}

// Windows that are not charts, or that have no body yet, are skipped.
void ForEachChartBody(const std::function<void(TGrFrameSet&)>& action) {
    TWindowManager& windows = WindowManager();
    for (int i = 0; i < windows.WindowCount(); ++i)
        if (auto* chart = dynamic_cast<TGraphBase_Window*>(windows.GetWindow(i)); chart && chart->Body())
            action(*chart->Body());
}

// The unique_ptr frees the window if loading its placement throws. A null node leaves the default
// placement, and no chart is built here.
TGraphBase_Window* ChartWindowFromNode(const pugi::xml_node& node) {
    auto window = std::make_unique<TGraphBase_Window>();
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (node)
        window->LoadPlacementFromXML(node);
    return window.release();
}

namespace {
// One candidate text for the loading label, chosen when its flag is set in an update.
struct TStatusText {
    uint64_t Flag;
    const char* Term; // null: by number
    // Read only when Term is null, as a dictionary id.
    int32_t TermId;
    const char* Default;
    // Error texts use the error style and still show after the active view has loaded.
    bool Error;
};
// In priority order: the first flag present wins.
constexpr TStatusText StatusTexts[] = {
    {chartflag::HistoryFileNotFound, "OfflineHistoryNotFound", 0, "History File Not Found!", true},
    {chartflag::HistoryFileReadError, "OfflineHistoryReadError", 0, "Error Reading History File!", true},
    {chartflag::WaitingForUpdate, "ChartWindow.Waiting", 0, "Waiting For Update . . .", false},
    {chartflag::Loading, "ChartWindow.Loading", 0, "Loading . . .", false},
    {chartflag::Processing, "ChartWindow.Processing", 0, "Processing . . .", false},
    {chartflag::ErrorLoadingData, "xxx", 0, "Error Loading Data!", true},
    {chartflag::ErrorProcessingData, "xxx", 0, "Error Processing Data!", true},
    {chartflag::ChartingUnavailable, nullptr, 8504, "Charting Service Unavailible", false},
};

// Indices into the chart properties' colours, one for a normal loading state and one for an error.
constexpr int LoadingColor = 107, LoadingErrorColor = 108; // chart colours
} // namespace

// Font names of the settings are logical where the language maps them ("Impact" and friends).
QString LoadingFontFamily(const std::string& name) {
    // A substitute of "System" means no mapping, so the logical name is kept.
    const std::string substitute = FontSubstitutingHolder().GetFontName(name);
    return QString::fromStdString(substitute == "System" ? name : substitute);
}

// The flag is stored even without a body, so showEvent can apply it later. Font slot 39 with
// colour 108 is used for errors and 38 with 107 otherwise; a font size below 1 is raised to 1.
void TGraphBase_Window::SetLoadingStyle(bool error) {
    errorStyle_ = error;
    if (!body_)
        return;
    const TChartsPropertyHolder& p = body_->Properties();
    const TFontDesc& font = p.Fonts[error ? 39 : 38];
    QPalette palette = loadingLabel_->palette();
    palette.setColor(QPalette::Window, ChartQColor(p.Colors[error ? LoadingErrorColor : LoadingColor]));
    palette.setColor(QPalette::WindowText, ChartQColor(font.Color));
    loadingLabel_->setPalette(palette);
    QFont f(LoadingFontFamily(font.Name));
    f.setPointSize(std::max(1, font.Size));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    loadingLabel_->setFont(f);
}

void TGraphBase_Window::ApplyClassDefaults(const std::string& className, const std::string& data) {
    if (body_)
        body_->ApplyClassDefaults(className, data);
}

// Scans StatusTexts in priority order. With Loading and ArrangeSystemPanes both set, Loading wins
// and the panes are not arranged; the arranging runs only in updates that carry no status flag at
// all.
void TGraphBase_Window::WMChartUpdate(uint64_t flags) {
    const TStatusText* status = nullptr;
    for (const TStatusText& s : StatusTexts)
        if (flags & s.Flag) {
            status = &s;
            break;
        }
    if (!status && (flags & chartflag::ArrangeSystemPanes) && body_)
        body_->ArrangeTradingSystemPanes();
    if ((flags & chartflag::SyncSystemPanes) && body_)
        body_->SyncTradingSystemPanes();
    // The update thread may hand over a waiting, loading or processing state after the history has
    // come back: the view's own word on its data ("no data") stands; errors still show.
    if (status && !status->Error && model_ && model_->ActiveView() && model_->ActiveView()->Loaded)
        status = nullptr;
    // The label reads: the online or offline prefix (left out when empty), the status text and the
    // tab caption, each on its own line.
    if (status) {
        const std::string text = status->Term ? Dictionary().GetText(status->Term, status->Default)
                                              : Dictionary().TextById(status->TermId, status->Default);
        const std::string prefix = ShellFlags().LoggedIn ? Dictionary().GetText("Online_CAP_TION", "")
                                                         : Dictionary().GetText("Offline_CAP", "OFFLINE");
        SetLoadingStyle(status->Error);
        const std::string caption = (prefix.empty() ? "" : prefix + "\r\n") + text + "\r\n" + tabCaption_;
        loadingLabel_->setText(QString::fromStdString(caption));
    }
    // Runs on every update, whether or not a status was shown.
    UpdateCaptionAndBoard(flags);
}

// RefreshLastValues runs even before a model exists. A window without a model or body stops there.
void TGraphBase_Window::UpdateCaptionAndBoard(uint64_t flags) {
    if (flags & chartflag::RecomputeModels)
        GraphicsScreenContainer().RefreshLastValues();
    if (!model_ || !body_)
        return;
    TSSGraphicsView* view = model_->ActiveView();
    // An active view with no bars leaves the label up. With no active view at all, the code goes
    // on with an empty time and rate.
    if (view && view->CandleCount() <= 0)
        return;
    // The first time bars arrive the frame panel replaces the label, and the panes are sized with
    // their proportions kept from then on.
    if (!ChartShown()) {
        stack_->setCurrentWidget(framePanel_);
        body_->ResizePanePanel();
        body_->KeepProportions = true;
    }
    if (body_->isHidden())
        body_->show();

    TVarParser vars;
    const std::optional<TGraphicsView::TLastBar> last = view ? view->LastBar() : std::nullopt;
    vars.AddVar("time", last ? FormatDateTime("hh:nn:ss", last->Time) : "");
    std::string high, low;
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId_);
    if (instrument) {
        if (const TCurrencyReferenceRatesModel* ref =
                CurrencyReferenceRatesContainer().FindByCurrencies(cur1_, cur2_)) {
            // An Ask chart shows the buy high and low; every other side shows the sell ones. An
            // empty shown rate gives an empty text.
            const TShownRate& h = side_ == TQuoteSide::Ask ? ref->HighBuy : ref->HighSell;
            const TShownRate& l = side_ == TQuoteSide::Ask ? ref->LowBuy : ref->LowSell;
            high = h.Empty() ? "" : instrument->FormatRate(h.Value());
            low = l.Empty() ? "" : instrument->FormatRate(l.Value());
        }
    }
    vars.AddVar("high", high);
    vars.AddVar("low", low);
    FillCaptionVars(vars);
    // The current value is formatted with width 10 and the instrument's digits, or left empty
    // without a view or an instrument.
    vars.AddVar("rate",
                view && instrument ? FormatFixed(view->CurrentValue(), 10, instrument->Digits()) : "");

    std::string caption = vars.Substitute(Dictionary().GetText("CharWindowCaption", LiveCaptionTemplate));
    // One running trading system is enough to add the marker to the caption.
    if (!RunningTradingSystem().empty())
        caption += " (" + Dictionary().TextById(8651, "Trading system running") + ")";
    // The title is set only when the text changed, because this runs on every update.
    if (caption != WindowCaption()) {
        setWindowTitle(QString::fromStdString(caption));
        SetWindowCaption(caption);
    }
    tabCaption_ = vars.Substitute(Dictionary().GetText("CharWindowTabCaption", TabCaptionTemplate));
    if (const QString tab = QString::fromStdString(tabCaption_); pageControl_->tabText(0) != tab) {
        // The tab widget lays out and repaints the whole window on a new tab text; with the tabs
        // hidden the bar keeps the text for when they show (showing lays the bar out again).
        if (pageControl_->tabBar()->isHidden())
            pageControl_->tabBar()->setTabText(0, tab);
        else
            pageControl_->setTabText(0, tab);
    }
    // The print header takes the full live caption, marker included.
    body_->PrintHeader = caption;
    // The rate boxes and the body's flags come last, after the captions are current.
    FillRateBoxes();
    body_->ApplyUpdateFlags(flags);
}

// With no body or no current tool, the plain selection pointer is reported.
std::string TGraphBase_Window::MouseToolName() const {
    if (!body_ || body_->ToolsContainer().Current().empty())
        return "Selection";
    return body_->ToolsContainer().Current();
}

// The price pane's index among the body's panes, or -1 with no body or no price pane.
int TGraphBase_Window::PricePanePosition() const {
    if (!body_)
        return -1;
    TGrFrame* price = body_->GetPricePane();
    for (int i = 0; price && i < body_->GetPaneCount(); ++i)
        if (body_->GetPane(i) == price)
            return i;
    return -1;
}

int TGraphBase_Window::PaneCount() const {
    return body_ ? body_->GetPaneCount() : 0;
}

// Deletable only when another pane remains and the price pane's kind is not a price kind.
bool TGraphBase_Window::PricePaneDeletable() const {
    const TGrFrame* price = body_ ? body_->GetPricePane() : nullptr;
    return price && body_->GetPaneCount() > 1 && !IsPriceKind(price->Kind());
}

bool TGraphBase_Window::PricePaneAutoSize() const {
    const TGrFrame* price = body_ ? body_->GetPricePane() : nullptr;
    return price && price->IsAutoSize();
}

bool TGraphBase_Window::PricePaneGrid() const {
    return body_ && body_->GetPricePane() && body_->ShowGrid;
}

bool TGraphBase_Window::CrossHairOn() const {
    return body_ && body_->CrossHairOn();
}

// Print preview and print go straight to the body. Every other command triggers the body's action
// named like its toolbar item; if no such action exists, nothing happens.
void TGraphBase_Window::RunChartCommand(TChartToolbarCommand command) {
    if (body_ && command == TChartToolbarCommand::PrintPreview)
        return body_->ShowPrintPreview();
    if (body_ && command == TChartToolbarCommand::Print)
        return body_->PrintChart();
    static const std::pair<TChartToolbarCommand, const char*> items[] = {
        {TChartToolbarCommand::ZoomInTime, "ZoomIn_TTBItemEh"},
        {TChartToolbarCommand::ZoomOutTime, "ZoomOut_TTBItemEh"},
        {TChartToolbarCommand::ZoomInPrice, "VzoomIn_TTBItemEh"},
        {TChartToolbarCommand::ZoomOutPrice, "VzoomOut_TTBItemEh"},
        {TChartToolbarCommand::UndoZoom, "UndoZoom_TTBItemEh"},
        {TChartToolbarCommand::AutoScroll, "AutoSCroll_TTBItemEh"},
        {TChartToolbarCommand::FitToY, "AutoZoomV_TTBItemEh"},
        {TChartToolbarCommand::Grid, "ShowGridTBItem"},
        {TChartToolbarCommand::CrossHair, "ShowCrossHairTBItem"},
    };
    for (const auto& [which, item] : items)
        if (which == command && body_)
            if (QAction* action = body_->findChild<QAction*>(QString::fromLatin1(item)))
                action->trigger();
}

// An unknown tool, or a tool without a menu item, does nothing.
void TGraphBase_Window::StartMouseTool(const std::string& name) {
    if (!body_)
        return;
    if (Ttools* tool = body_->ToolsContainer().FindTool(name); tool && tool->Item)
        tool->Item->trigger();
}

bool TGraphBase_Window::AutoScrollOn() const {
    return body_ && body_->TimeAxis().Autoscroll;
}

bool TGraphBase_Window::Scale11Active() const {
    return body_ && body_->IsScale11Active();
}

QWidget* TGraphBase_Window::ChartBody() const {
    return body_;
}

// Panel 0 shows the hovered bar's values, panel 1 the pointer's time and price, panel 2 the
// server time, panel 3 the connection lamps.
void TGraphBase_Window::BuildStatusBar() {
    statusPanels_ = new TChartStatusPanels(this);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(statusPanels_, 1);
    statusLine_.SetPanels(statusPanels_->Pointer(), statusPanels_->Values());
    statusLine_.OnChange = [this](TStatusLine&) { StatusBarResize(); };
}

// Hiding remembers the bar's height, and showing it again restores that height. When the
// remembered height is below 2, as before any hide, 19 pixels are used instead.
void TGraphBase_Window::StatusBarResize() {
    if (!statusLine_.Visible()) {
        if (statusBar()->isVisibleTo(this)) {
            statusBarHeight_ = statusBar()->height();
            statusBar()->hide();
        }
        return;
    }
    if (!statusBar()->isVisibleTo(this)) {
        statusBar()->setFixedHeight(statusBarHeight_ < 2 ? 19 : statusBarHeight_);
        statusBar()->show();
    }
    // The panels are laid out again on every call while the line is visible.
    statusPanels_->Relayout();
}

// Only the value 1 in the status line slot shows the line; any other value hides it.
void TGraphBase_Window::ApplyStatusLineSetting() {
    if (body_)
        statusLine_.SetVisible(body_->Properties().Integers[ChartIntSlot::StatusLineVisible] == 1);
}

// The lamps update on every call, while the clock panel is set and laid out again only when its
// text changes.
void TGraphBase_Window::ShowServerTime(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // The lamps follow the session with the clock, every second.
    statusPanels_->UpdateLamps();
    if (statusPanels_->ServerTime()->text() != shown) {
        statusPanels_->ServerTime()->setText(shown);
        statusPanels_->Relayout();
    }
}

std::string TGraphBase_Window::ServerTimeText() const {
    return statusPanels_->ServerTime()->text().toStdString();
}

// Indicator and trading-system calls below are passed on to the body and ignored before InitChart.
void TGraphBase_Window::SetIndicatorEventsFlag(int value) {
    if (body_)
        body_->SetIndicatorEventsFlag(value);
}

void TGraphBase_Window::RebuildIndicatorInstances(const TSignal& definition) {
    if (body_)
        body_->RebuildIndicatorInstances(definition);
}

void TGraphBase_Window::RemoveIndicatorInstances(const TSignal& definition) {
    if (body_)
        body_->RemoveIndicatorInstances(definition);
}

bool TGraphBase_Window::HasIndicatorInstances(const TSignal& definition) const {
    return body_ && !body_->CollectIndicatorInstances(definition).empty();
}

void TGraphBase_Window::ApplyTradingSystemChange(bool byDefinition, const std::string& definitionId,
                                                 const std::string& instanceId, TTradingSystemChange change) {
    if (body_)
        body_->ApplyTradingSystemChange(byDefinition, definitionId, instanceId, change);
}

void TGraphBase_Window::UpdateTradingSystemInfo(const std::string& instanceId) {
    if (body_)
        body_->UpdateTradingSystemInfo(instanceId);
}

bool TGraphBase_Window::TradingSystemRunning() const {
    return !RunningTradingSystem().empty();
}

// The line's widgets are deleted outright, wherever they are among this window's children.
void TGraphBase_Window::StopMenuLine() {
    // The pane menu's line is a child of its pane's chart area, named for this.
    for (QWidget* line : findChildren<QWidget*>(QStringLiteral("PaneMenuLine")))
        delete line;
}

// On activation the body fills the navigator with its layers and rebuilds its toolbar menus;
// DeactivateManaged clears those layers again.
void TGraphBase_Window::ActivateManaged() {
    if (body_) {
        body_->LayersToNavigator();
        body_->RebuildToolbarMenus();
    }
}

void TGraphBase_Window::DeactivateManaged() {
    if (body_)
        body_->ClearNavigatorLayers();
}

// Only a body that follows the default settings takes the program options again.
void TGraphBase_Window::ReloadChartOptions() {
    if (body_ && body_->DefaultSettings)
        body_->ApplyProgramOptions();
}

} // namespace korvane
