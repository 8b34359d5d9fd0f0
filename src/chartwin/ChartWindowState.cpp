// What a chart window shows of its data's state: the status text of the loading label, the
// trading-system panes, the window and tab captions, then the body's refresh.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/FontSubstituting.h"
#include "core/VarParser.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "shell/ShellFlags.h"

#include <QLabel>
#include <QStackedLayout>

namespace korvane {

namespace {
// One row maps a chart update flag to its loading-label text. Term is looked up in the dictionary,
// or TermId when Term is null, with Default as the fallback. Error selects the error colours and
// font.
struct TStatusText {
    uint64_t Flag;
    const char* Term; // null: by number
    int32_t TermId;
    const char* Default;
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

// The %name% placeholders are filled by TVarParser in UpdateCaptionAndBoard. The dictionary's
// CharWindowCaption and CharWindowTabCaption texts take precedence over these templates.
const char* const WindowCaptionTemplate =
    "%cyr1%/%cyr2% %tinterval% %BIDASK% %rate% %time% High %high% Low %low%";
const char* const TabCaptionTemplate = "%cyr1%/%cyr2% %tinterval% %rate% %time%";
// Indices into the chart properties' Colors, used for the loading label's background.
constexpr int LoadingColor = 107, LoadingErrorColor = 108; // chart colours
} // namespace

// Font names of the settings are logical where the language maps them ("Impact" and friends).
QString LoadingFontFamily(const std::string& name) {
    // When the substitution holder answers "System", the settings' own name is kept; otherwise the
    // substitute family is used.
    const std::string substitute = FontSubstitutingHolder().GetFontName(name);
    return QString::fromStdString(substitute == "System" ? name : substitute);
}

// errorStyle_ is recorded even without a body. The background comes from the properties' colours,
// while the text colour, family, size, bold and italic come from the chosen font entry.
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
    // A stored size of zero or less becomes 1, because QFont needs a positive point size.
    f.setPointSize(std::max(1, font.Size));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    loadingLabel_->setFont(f);
}

void TGraphBase_Window::ApplyClassDefaults(const std::string& className) {
    if (body_)
        body_->ApplyClassDefaults(className);
}

// The first table row whose flag is present chooses the label text. For example, flags holding
// both Loading and ErrorLoadingData show "Loading . . .", because Loading comes earlier in the
// table. Captions and the body are updated on every call.
void TGraphBase_Window::WMChartUpdate(uint64_t flags) {
    const TStatusText* status = nullptr;
    for (const TStatusText& s : StatusTexts)
        if (flags & s.Flag) {
            status = &s;
            break;
        }
    // Trading-system panes are arranged only when no status flag is present. They are synced
    // whenever their flag is set.
    if (!status && (flags & chartflag::ArrangeSystemPanes) && body_)
        body_->ArrangeTradingSystemPanes();
    if ((flags & chartflag::SyncSystemPanes) && body_)
        body_->SyncTradingSystemPanes();
    if (status) {
        const std::string text = status->Term ? Dictionary().GetText(status->Term, status->Default)
                                              : Dictionary().TextById(status->TermId, status->Default);
        const std::string prefix = ShellFlags().LoggedIn ? Dictionary().GetText("Online_CAP_TION", "")
                                                         : Dictionary().GetText("Offline_CAP", "OFFLINE");
        SetLoadingStyle(status->Error);
        // tabCaption_ is rebuilt only afterwards, in UpdateCaptionAndBoard, so the label shows the
        // tab caption of the previous update. For example: "OFFLINE\r\nLoading . . .\r\nEUR/USD
        // ...".
        const std::string caption = (prefix.empty() ? "" : prefix + "\r\n") + text + "\r\n" + tabCaption_;
        loadingLabel_->setText(QString::fromStdString(caption));
    }
    UpdateCaptionAndBoard(flags);
}

// Without a model or body, only the last values are refreshed. The method also stops while the
// active view has no candles; when there is no active view at all, it goes on.
void TGraphBase_Window::UpdateCaptionAndBoard(uint64_t flags) {
    if (flags & chartflag::RecomputeModels)
        GraphicsScreenContainer().RefreshLastValues();
    if (!model_ || !body_)
        return;
    TSSGraphicsView* view = model_->ActiveView();
    if (view && view->CandleCount() <= 0)
        return;
    // On the first update with candles, the stack switches from the loading label to the chart
    // panes, and the panes' proportions are kept from then on.
    if (!ChartShown()) {
        stack_->setCurrentWidget(framePanel_);
        body_->ResizePanePanel();
        body_->KeepProportions = true;
    }
    if (body_->isHidden())
        body_->show();

    TVarParser vars;
    const Tcandle* last = view ? view->GetLastElement() : nullptr;
    vars.AddVar("time", last ? FormatDateTime("hh:nn:ss", last->Time) : "");
    std::string high, low;
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId_);
    if (instrument) {
        if (const TCurrencyReferenceRatesModel* ref =
                CurrencyReferenceRatesContainer().FindByCurrencies(cur1_, cur2_)) {
            // A side of "B" takes the buy high and low; any other side takes the sell ones.
            const TShownRate& h = side_ == "B" ? ref->HighBuy : ref->HighSell;
            const TShownRate& l = side_ == "B" ? ref->LowBuy : ref->LowSell;
            // An empty rate leaves its caption field blank instead of printing a number.
            high = h.Empty() ? "" : instrument->FormatRate(h.Value());
            low = l.Empty() ? "" : instrument->FormatRate(l.Value());
        }
    }
    vars.AddVar("high", high);
    vars.AddVar("low", low);
    FillCaptionVars(vars);
    // The current value is written with the instrument's digits, for example 5 digits giving
    // "1.23456". Without a view or an instrument the field is blank.
    vars.AddVar("rate",
                view && instrument ? FormatFixed(view->CurrentValue(), 10, instrument->Digits()) : "");

    const std::string caption =
        vars.Substitute(Dictionary().GetText("CharWindowCaption", WindowCaptionTemplate));
    // The title is set only when the caption changes, so unchanged updates cause no retitle.
    if (caption != WindowCaption()) {
        setWindowTitle(QString::fromStdString(caption));
        SetWindowCaption(caption);
    }
    // Rebuilt on every update with candles. WMChartUpdate's loading label reads it on the next
    // status change.
    tabCaption_ = vars.Substitute(Dictionary().GetText("CharWindowTabCaption", TabCaptionTemplate));
    body_->PrintHeader = caption;
    FillRateBoxes();
    // Runs last, after the caption, print header and rate boxes are current.
    body_->ApplyUpdateFlags(flags);
}

} // namespace korvane
