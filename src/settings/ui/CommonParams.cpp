/*
 * Builds the two-page general properties dialog from static row tables, where each row names a
 * caption, a control kind and the option it edits. Build creates the widgets once and records them
 * in maps keyed by option name (CheckBoxes, SpinEdits, RangeLabels) or in single fields for the
 * combos and the track bar. Execute then runs LoadValues, which needs those widgets to exist,
 * shows the dialog modally, and only on OK runs StoreValues to write the values back into
 * TProgramOptions. Optional services reached through Seam get the new values when they are
 * registered.
 */
#include "settings/ui/CommonParams.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/PageControlLayout.h"
#include "core/ui/QtText.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "settings/ui/InspectorColours.h"
#include "settings/ui/NewsRefresh.h"
#include "settings/ui/SessionSwitches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <stdexcept>

namespace korvane {

namespace {

// A row's label: a term looked up by number (id > 0) or by name.
struct Caption {
    // Its sign picks the lookup in Text: positive looks up by number, negative looks up by Name,
    // and zero shows Default untranslated.
    int Id;
    const char* Name;
    const char* Default;
};

// Selects the widget AddControl creates; Spin rows also get a range label in the third grid
// column.
enum class Kind { Check, Spin, Intervals, ChartTypes, TrackBar, LogLevels };

} // namespace

// One row of a page: its caption, its control and the option it edits.
struct TCommonParamsRow {
    Caption Label;
    Kind Control;
    // Key into the control maps and the option tree; it is empty for the log-level row, whose
    // combo is reached through LogLevelCombo instead.
    const char* Option;
};

namespace {

using Row = TCommonParamsRow;

// Row order is the grid row order on the General page; the MRUChartsMaxCount spin is loaded and
// stored through dedicated TProgramOptions accessors rather than GetInt/SetInt.
const Row GeneralRows[] = {
    {{20001, "", "AutoSave Desktop Template on Exit"}, Kind::Check, "AutoSave"},
    {{0, "", "AutoSave Desktop Template on Switching"}, Kind::Check, "AutoSaveDesktop"},
    {{20258, "", "AutoSave Desktop Template on Account Logout"}, Kind::Check, "AutoSaveDesktopOnLogout"},
    {{20258999, "", "AutoSave Desktop Template on Account Login"}, Kind::Check, "AutoSaveDesktopOnLogin"},
    {{20002, "", "Auto hide"}, Kind::Check, "AutoHideLeftWindow"},
    {{0, "", "Animate Navigator Window when AutoHiding"}, Kind::Check, "NavStripAnimation"},
    {{20003, "", "Auto pick tool mode"}, Kind::Check, "setAutoPick"},
    {{20045, "", "Always Create New Chart Window"}, Kind::Check, "CreateEqWindow"},
    {{20047, "", "Colored Inspect"}, Kind::Check, "ColoredInspect"},
    {{20048, "", "Show warning for indicators order"}, Kind::Check, "IndOWarning"},
    {{-1, "1COWarning", "Show Warning for 1-Click Orders"}, Kind::Check, "1COConfirmation"},
    {{20217, "", "Show warning for trading systems"}, Kind::Check, "TSWarning"},
    {{20218, "", "Show tradings systems alerts in separate window"}, Kind::Check, "TSAlertSeparateWindow"},
    {{20219, "", "Order confirmations"}, Kind::Check, "OrderConfirmations"},
    {{20223, "", "Number of Most Recently Used Charts in ReOpen File List:"},
     Kind::Spin,
     "MRUChartsMaxCount"},
    {{20221, "", "Autoscroll by default"}, Kind::Check, "Autoscroll"},
    {{20224, "", "Default Interval for Open New Chart"}, Kind::Intervals, "defInterval"},
    {{20225, "", "Default Chart Type for Open New Chart"}, Kind::ChartTypes, "defCandleStyle"},
    {{20230, "", "Enable \"Hedge\" Option By Default"}, Kind::Check, "HedgeCheckmarked"},
    {{-1, "InspectWinDigitsAfterPoint", "Output Variables Precision Display in Inspect Window"},
     Kind::Spin,
     "InspectWinDigitsAfterPoint"},
    {{-1, "ActLogActivation", "Bring Activity Log to Front on Incoming Message"},
     Kind::Check,
     "ActLogActivation"},
    {{-1, "ActLogAutoScroll", "AutoScroll Activity Log to Incoming Message"},
     Kind::Check,
     "ActLogAutoScroll"},
    {{-1, "DisplayInterestUpdateMessage", "Display Daily Interest Updated Message"},
     Kind::Check,
     "DisplayInterestUpdateMessage"},
};

// GetMsgRefreshRate is a track bar here, so StoreValues reads it from MsgTrackBar instead of
// SpinEdits.
const Row CommunicationRows[] = {
    {{20000, "", "History length"}, Kind::Spin, "CndlPodval"},
    {{20214, "", "Reuter news refresh interval (min)"}, Kind::Spin, "newsrefresh"},
    {{20215, "", "Auto reconnect"}, Kind::Check, "AutoReconnect"},
    {{20216, "", "Auto reconnect timeout (min)"}, Kind::Spin, "AutoReconnectTimer"},
    {{20222, "", "Get message timeout (s)"}, Kind::TrackBar, "GetMsgRefreshRate"},
    {{20226, "", "Lock SSL"}, Kind::Check, "LockSSLUsing"},
    {{20227, "", "Enable logging"}, Kind::Check, "EnableLogging"},
    {{20228, "", "Enable log split by day"}, Kind::Check, "EnableSplitDetailedLogs"},
    {{-1, "LogLevelCaption", "Log level"}, Kind::LogLevels, ""},
};

// Options written back on OK, in this order.
const char* const StoredInts[] = {"CndlPodval", "GetMsgRefreshRate", "newsrefresh", "AutoReconnectTimer",
                                  "InspectWinDigitsAfterPoint"};
// Each of the 23 Check rows across both pages appears here once, so CheckBoxes[name] finds the box
// BuildPage made for it.
const char* const StoredBools[] = {"AutoSave",
                                   "AutoSaveDesktop",
                                   "AutoSaveDesktopOnLogout",
                                   "AutoSaveDesktopOnLogin",
                                   "AutoHideLeftWindow",
                                   "setAutoPick",
                                   "CreateEqWindow",
                                   "ColoredInspect",
                                   "IndOWarning",
                                   "TSWarning",
                                   "TSAlertSeparateWindow",
                                   "LockSSLUsing",
                                   "EnableLogging",
                                   "EnableSplitDetailedLogs",
                                   "AutoReconnect",
                                   "OrderConfirmations",
                                   "Autoscroll",
                                   "HedgeCheckmarked",
                                   "ActLogActivation",
                                   "ActLogAutoScroll",
                                   "1COConfirmation",
                                   "NavStripAnimation",
                                   "DisplayInterestUpdateMessage"};

// Chart-type list position -> stored value.
constexpr int ChartStyles[8] = {0, 5, 1, 2, 3, 6, 7, 8};

// Positive id: dictionary text by number; negative id: dictionary text by Name; zero: the default
// text, converted from UTF-8 as is.
QString Text(const Caption& c) {
    if (c.Id > 0)
        return ToQ(Dictionary().TextById(c.Id, c.Default));
    if (c.Id < 0)
        return ToQ(Dictionary().GetText(c.Name, c.Default));
    return QString::fromUtf8(c.Default);
}

QString Text(const char* name, const char* def) {
    return ToQ(Dictionary().GetText(name, def));
}

// Returns null when no node has the name or its property is not an integer definition, so callers
// skip range handling in both cases.
const TintDef* IntOption(TProgramOptions& options, const std::string& name) {
    TtreePrList* node = options.OptionTree().FindByName(name);
    return node ? dynamic_cast<const TintDef*>(node->Property()) : nullptr;
}

// The track bar with its four captions; the right pair keeps to the right edge and starts at
// one place.
class TMsgRatePanel : public QWidget {
public:
    // Positions its children by hand in resizeEvent with no layout; the initial size fits the bar
    // plus two label lines below it.
    explicit TMsgRatePanel(QWidget* parent) : QWidget(parent) {
        Bar = new QSlider(Qt::Horizontal, this);
        Bar->setObjectName(QStringLiteral("MsgTrackBar"));
        Bar->setTickPosition(QSlider::TicksBothSides);
        Bar->setSingleStep(1);
        Bar->setPageStep(1);
        Bar->setTickInterval(1);
        // The comma is there because each first caption continues on the line below, giving
        // "Faster response," over "higher bandwidth".
        const QString left1 = Text("MsgTimeOutMin1", "Faster response") + QLatin1Char(',');
        const QString right1 = Text("MsgTimeOutMax1", "Slower response") + QLatin1Char(',');
        Left1 = Small(left1), Left2 = Small(Text("MsgTimeOutMin2", "higher bandwidth"));
        Right1 = Small(right1), Right2 = Small(Text("MsgTimeOutMax2", "lower bandwidth"));
        const int barHeight = Bar->sizeHint().height();
        const int line = Left1->height();
        // For example, label widths of 90, 95 and 85 give 90 + 85 + 95 + 20 = 290 pixels; narrower
        // labels still leave at least 260.
        const int width = std::max(260, Left1->width() + Right2->width() + Right1->width() + 20);
        resize(width, barHeight + 2 * line);
    }
    QSlider* Bar;
    QLabel *Left1, *Left2, *Right1, *Right2;

protected:
    // The bar spans the full width at the top and the left pair stacks at x 0 under it. The right
    // pair shares the smaller of the two right-aligned x values, so the wider label touches the
    // right edge. For example, width 300 with Right1 100 wide and Right2 80 wide gives x =
    // min(200, 220) = 200.
    void resizeEvent(QResizeEvent*) override {
        const int barHeight = Bar->sizeHint().height();
        Bar->setGeometry(0, 0, width(), barHeight);
        const int line = Left1->height();
        Left1->move(0, barHeight);
        Left2->move(0, barHeight + line);
        const int x = std::min(width() - Right1->width(), width() - Right2->width());
        Right1->move(x, barHeight);
        Right2->move(x, barHeight + line);
    }

private:
    // Shrinks the font to 85% and calls adjustSize at once, so the constructor can read each
    // label's final width and height.
    QLabel* Small(const QString& text) {
        auto* label = new QLabel(text, this);
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        label->setFont(f);
        label->adjustSize();
        return label;
    }
};

} // namespace

// Reverse of ChartStyles: style 6 gives entry 5; a style not in the table falls back to entry 0.
int ChartTypeEntryForStyle(int style) {
    for (int i = 0; i < 8; ++i)
        if (ChartStyles[i] == style)
            return i;
    return 0;
}

// Out-of-range entries, including -1 for an empty selection, map to style 0; entry 2 gives style
// 1.
int ChartStyleForEntry(int entry) {
    return entry >= 0 && entry < 8 ? ChartStyles[entry] : 0;
}

// Only builds the widgets; values are not read until Execute calls LoadValues.
TCommonParams::TCommonParams(TProgramOptions& options, QWidget* owner)
    : TLayoutDialog(owner), options_(options) {
    setObjectName(QStringLiteral("CommonParams"));
    resize(751, 652);
    Build();
}

void TCommonParams::Build() {
    setWindowTitle(ToQ(Dictionary().TextById(20044, "General properties")));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto* pages = new TPageControlayout(this);
    pages->SetPageControl(Pages);
    // The General page is kept so the hidden MRUFilesMaxCount spin can be parented to it.
    QWidget* general = BuildPage(pages, "General", GeneralRows, std::size(GeneralRows));
    BuildPage(pages, "Communication", CommunicationRows, std::size(CommunicationRows));
    // Both boxes are taken from the map after both pages exist, because their rows are on the
    // Communication page.
    LoggingCheck = CheckBoxes["EnableLogging"];
    SplitLogsCheck = CheckBoxes["EnableSplitDetailedLogs"];
    // Loaded and stored like the others, never shown.
    AddSpin("MRUFilesMaxCount", general)->hide();

    auto* buttons = new QWidget(this);
    Tlayout* flow = BuildButtons(buttons);
    // top_ keeps the outer layout so LoadValues can relayout after the label texts change.
    auto* border = new TborderLayout(this);
    border->Host = this;
    border->SetRegion(TborderLayout::CentreRegion, Pages, pages);
    border->SetRegion(TborderLayout::BottomRegion, buttons, flow);
    top_ = border;
    FinishLayout(border);
}

// Each row fills column 0 with its caption, column 1 with its control and, for spins, column 2
// with a range label; the grid is then added as a page of the page-control layout.
QWidget* TCommonParams::BuildPage(TPageControlayout* pages, const char* title, const TCommonParamsRow* rows,
                                  int count) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(title));
    Pages->addTab(page, Text(title, title));
    auto* grid = new TgridLayout(this);
    grid->Host = pages;
    grid->SetColCount(3);
    grid->SetRowCount(count);
    grid->HorizontalGap = 15;
    grid->VerticalGap = 5;
    for (int r = 0; r < count; ++r) {
        const TCommonParamsRow& row = rows[r];
        auto* label = new QLabel(Text(row.Label), page);
        label->adjustSize();
        grid->SetCellControl(0, r, label);
        grid->Cells(0, r)->HorizontalAlignment = 0;
        QWidget* control = AddControl(row, page);
        // Stays blank until LoadValues writes "(min..max)" into it.
        if (row.Control == Kind::Spin) {
            auto* range = new QLabel(page);
            RangeLabels[row.Option] = range;
            grid->SetCellControl(2, r, range);
            grid->Cells(2, r)->HorizontalAlignment = 0;
        }
        // AddSpin has already named spins; other controls take the option name here.
        if (control->objectName().isEmpty())
            control->setObjectName(QLatin1String(row.Option));
        // The track bar panel keeps the size computed in its own constructor.
        if (row.Control != Kind::TrackBar)
            control->adjustSize();
        grid->SetCellControl(1, r, control);
        grid->Cells(1, r)->HorizontalAlignment = 0;
    }
    pages->AddPage(pages, grid);
    return page;
}

// Each control is also stored in its map or field so LoadValues and StoreValues can find it. The
// throw is reached only for a Kind value outside the listed enumerators.
QWidget* TCommonParams::AddControl(const TCommonParamsRow& row, QWidget* page) {
    switch (row.Control) {
    case Kind::Check:
        return CheckBoxes[row.Option] = new QCheckBox(page);
    case Kind::Spin:
        return AddSpin(row.Option, page);
    case Kind::Intervals:
        return IntervalCombo = new QComboBox(page);
    case Kind::ChartTypes:
        return ChartTypeCombo = new QComboBox(page);
    case Kind::TrackBar: {
        auto* panel = new TMsgRatePanel(page);
        MsgTrackBar = panel->Bar;
        return panel;
    }
    case Kind::LogLevels:
        return LogLevelCombo = new QComboBox(page);
    }
    throw std::logic_error("general properties: a row without a control");
}

// The option name is captured by value because the lambda outlives this call; each edit of the
// spin's text re-checks the range colour.
QSpinBox* TCommonParams::AddSpin(const std::string& option, QWidget* page) {
    auto* spin = new QSpinBox(page);
    spin->setObjectName(ToQ(option));
    SpinEdits[option] = spin;
    connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            [this, option, spin] { MarkRange(option, spin); });
    return spin;
}

// The OK and Cancel clicks set the modal result that ends ShowModal in Execute.
Tlayout* TCommonParams::BuildButtons(QWidget* buttons) {
    ButtonOK = new QPushButton(Text("ButtonOK", "OK"), buttons);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(Text("ButtonCancel", "Cancel"), buttons);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonOK->adjustSize();
    ButtonCancel->adjustSize();
    auto* flow = new TflowLayout(this);
    flow->Host = buttons;
    flow->Gap = 30;
    flow->LineGap = 5;
    flow->SizeToRow = true;
    flow->AddControl(ButtonOK);
    flow->AddControl(ButtonCancel);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    return flow;
}

// GetInt raises for a missing option or one of another kind; logging and returning def lets the
// remaining controls still load.
int TCommonParams::IntOr(const std::string& name, int def) {
    try {
        return options_.GetInt(name);
    } catch (const std::exception& e) {
        LogFailure("reading option " + name + " for the general properties", e);
        return def;
    }
}

// For example, with Min 1 and Max 50, typed text 70 turns red and 20 turns black. No integer
// definition, no inner line edit, or text that does not parse leaves the current colour.
void TCommonParams::MarkRange(const std::string& option, QSpinBox* spin) {
    const TintDef* prop = IntOption(options_, option);
    int32_t value = 0;
    auto* edit = spin->findChild<QLineEdit*>();
    if (!prop || !edit || !TryParseInt(FromQ(edit->text()), value))
        return; // not a number: the colour stays
    QPalette p = edit->palette();
    p.setColor(QPalette::Text, value < prop->Min || value > prop->Max ? Qt::red : Qt::black);
    edit->setPalette(p);
}

// Each spin gets its range before its value, because QSpinBox clamps setValue to the current
// range, which is 0..99 by default.
void TCommonParams::LoadValues() {
    Pages->setCurrentIndex(0);
    for (auto& [name, spin] : SpinEdits) {
        const TintDef* prop = IntOption(options_, name);
        const auto range = RangeLabels.find(name);
        if (prop) {
            spin->setRange(prop->Min, prop->Max);
            if (range != RangeLabels.end())
                range->second->setText(QStringLiteral("(%1..%2)").arg(prop->Min).arg(prop->Max));
        }
        // The two MRU counts come from dedicated accessors; any other spin falls back to its
        // current value when reading fails.
        if (name == "MRUFilesMaxCount")
            spin->setValue(options_.GetMRUFilesMaxCount());
        else if (name == "MRUChartsMaxCount")
            spin->setValue(options_.GetMRUChartsMaxCount());
        else
            spin->setValue(IntOr(name, spin->value()));
    }
    for (auto& [name, label] : RangeLabels)
        label->adjustSize();
    // Without an integer definition for the rate, the track bar uses 3..9.
    if (const TintDef* rate = IntOption(options_, "GetMsgRefreshRate"))
        MsgTrackBar->setRange(rate->Min, rate->Max);
    else
        MsgTrackBar->setRange(3, 9);
    MsgTrackBar->setValue(IntOr("GetMsgRefreshRate", 3));
    // A failing option is logged and its box keeps its previous state.
    for (auto& [name, check] : CheckBoxes) {
        try {
            check->setChecked(options_.GetBool(name));
        } catch (const std::exception& e) {
            LogFailure("reading option " + name + " for the general properties", e);
        }
    }
    // Runs after the loop, so the live log settings replace whatever the option tree gave these
    // two boxes.
    LoggingCheck->setChecked(DetailedLogging());
    SplitLogsCheck->setChecked(DailyLogFiles());
    LogLevelCombo->clear();
    // Levels 0..6 carry the level as item data; a configured level above 6 selects the last entry.
    for (int level = 0; level <= 6; ++level)
        LogLevelCombo->addItem(ToQ(LogLevelName(static_cast<LogLevel>(level))), level);
    LogLevelCombo->setCurrentIndex(std::min(static_cast<int>(ConfiguredLogLevel()), 6));

    // Without the lists service, the interval combo stays empty and the chart types get no icons.
    const ICommonParamsLists* lists = Seam<ICommonParamsLists>();
    IntervalCombo->clear();
    const int interval = IntOr("defInterval", 0);
    for (const auto& i : lists ? lists->Intervals() : std::vector<ICommonParamsLists::Interval>()) {
        IntervalCombo->addItem(ToQ(i.ShortName), i.Code);
        // The entry whose code matches the stored interval is selected; with no match, QComboBox
        // leaves the first added entry current.
        if (i.Code == interval)
            IntervalCombo->setCurrentIndex(IntervalCombo->count() - 1);
    }
    ChartTypeCombo->clear();
    const QList<QPixmap> pictures = lists ? lists->ChartTypePictures() : QList<QPixmap>();
    // There are always eight entries, each holding its stored style as item data; an entry gets an
    // icon only where a picture exists.
    for (int i = 0; i < 8; ++i)
        ChartTypeCombo->addItem(i < pictures.size() ? QIcon(pictures[i]) : QIcon(), QString(), ChartStyles[i]);
    ChartTypeCombo->setCurrentIndex(ChartTypeEntryForStyle(IntOr("defCandleStyle", 0)));
    // Range label texts have changed, so the layout is recomputed.
    RelayoutKeepingMinimum(top_);
}

// Spins and the track bar are written first; GetMsgRefreshRate comes from the track bar and the
// other integers from their spins.
void TCommonParams::StoreValues() {
    for (const char* name : StoredInts) {
        const int value =
            std::string(name) == "GetMsgRefreshRate" ? MsgTrackBar->value() : SpinEdits[name]->value();
        options_.SetInt(name, value);
    }
    for (const char* name : StoredBools)
        options_.SetBool(name, CheckBoxes[name]->isChecked());
    // The two logging switches are applied directly as well as through the option bools above.
    SetDetailedLogging(LoggingCheck->isChecked());
    SetDailyLogFiles(SplitLogsCheck->isChecked());
    options_.SetMRUFilesMaxCount(SpinEdits["MRUFilesMaxCount"]->value());
    options_.SetMRUChartsMaxCount(SpinEdits["MRUChartsMaxCount"]->value());
    // The interval is written only when the combo has a selection, which an empty list does not
    // give.
    if (IntervalCombo->currentIndex() >= 0)
        options_.SetInt("defInterval", IntervalCombo->currentData().toInt());
    SetConfiguredLogLevel(static_cast<LogLevel>(LogLevelCombo->currentData().toInt()));
    // A failure here is logged so that the global refresh and the service updates still run.
    try {
        options_.SetInt("defCandleStyle", ChartStyleForEntry(ChartTypeCombo->currentIndex()));
    } catch (const std::exception& e) {
        LogFailure("storing the default chart type", e);
    }
    // Runs after all option values are set, so the drawing globals see the new values.
    options_.ApplyToDrawingGlobals();
    if (IInspectorColours* inspector = Seam<IInspectorColours>())
        inspector->SetColoredInspect(CheckBoxes["ColoredInspect"]->isChecked());
    // The session takes values read back from the options just written, with defaults if they are
    // missing.
    if (ISessionSwitches* session = Seam<ISessionSwitches>()) {
        session->SetPlainFirst(options_.GetBoolDef("LockSSLUsing", false));
        session->SetMessagingPeriod(options_.GetIntDef("GetMsgRefreshRate", 3));
    }
    if (INewsRefresh* news = Seam<INewsRefresh>())
        news->SetNewsRefreshMinutes(SpinEdits["newsrefresh"]->value());
}

// Returns the modal result; options change only when it is mrOk.
int TCommonParams::Execute() {
    LoadValues();
    const int result = ShowModal();
    if (result == mrOk)
        StoreValues();
    return result;
}

// A new dialog is built on the stack for each call, so widgets and maps never carry over between
// showings.
int ShowCommonParams(TProgramOptions& options, QWidget* owner) {
    TCommonParams dialog(options, owner);
    return dialog.Execute();
}

} // namespace korvane
