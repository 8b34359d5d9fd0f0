/*
 * Edits a chart body's drawing properties, or a defaults record, across tabbed pages. Most
 * controls are created through small factory methods (Color, Widths, Styles, Choice, Spin, Check,
 * Track, FontSample). Each factory pushes a binding: a load lambda and a save lambda tied to one
 * slot of the holder's Colors, Integers or Fonts arrays. LoadFromObject runs every load and
 * SaveToHolder every save, so adding a bound control needs nothing else. The high/low interval,
 * the supplementary frames list, the mirrored "Market line drawing" lists and the market band
 * sample are handled outside the bindings. On close, TakeEdits chooses between ApplyToBody and
 * SaveDefaults.
 */
#include "dialogs/CrtParams.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartGridTabs.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/Dictionary.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/EditTargets.h"
#include "alerts/ui/LineLookControls.h"
#include "dialogs/MarketBandSample.h"
#include "dialogs/SelectAdditionFrames.h"
#include "gridbase/FontFrames.h"
#include "gridbase/GridFonts.h"
#include "market/CandleIntervals.h"
#include "settings/ProgramOptions.h"
#include "shell/WindowManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Colour slots that no option feeds: the label line colours of the last price, high and low.
constexpr int LastPayBorderSlot = 112, HighBorderSlot = 113, LowBorderSlot = 114;

// Maps an option name to its index in the holder's Integers array. Every integer control uses it.
int IntSlot(const char* option) {
    return DrawingIntSlot(option);
}

// Maps a 0..255 alpha to a slider percent, rounding to nearest. For example, 128 gives 50.196,
// which becomes 50.
int Percent(int value) {
    return int(std::lround(value * 100.0 / 255.0));
}

// Maps a percent back to 0..255, rounding halves away from zero: 50 gives 127.5, which becomes
// 128, and 100 gives 255. A stored 127 shows as 50 and is saved as 128 even if the slider is never
// moved.
int FromPercent(int position) {
    return int(std::lround(position * 255.0 / 100.0));
}

// The sample's text is the face name and point size, such as "Name, 10".
QString FontText(const TFontDesc& font) {
    return ToQ(font.Name) + QStringLiteral(", ") + QString::number(font.Size);
}

// A group holding a two-column grid of labelled rows.
struct TGroup {
    QGroupBox* Box;
    QGridLayout* Grid;
    // Each call appends a row at the grid's row count. With an empty label, the control starts in
    // column 0 and spans both columns. Otherwise the label sits in column 0 and the control in
    // column 1, left aligned.
    void Row(const QString& label, QWidget* control) {
        const int r = Grid->rowCount();
        if (!label.isEmpty())
            Grid->addWidget(new QLabel(label, Box), r, 0);
        Grid->addWidget(control, r, label.isEmpty() ? 0 : 1, 1, label.isEmpty() ? 2 : 1, Qt::AlignLeft);
    }
};

// The box is parented to the page and the grid is installed as its layout, so both are freed with
// the dialog.
TGroup Group(QWidget* parent, const char* name, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(5);
    return {box, grid};
}

// Paints the market band sample stretched over itself.
class TSampleBox : public QWidget {
public:
    // The look callback is stored rather than a look value, so every repaint draws from the
    // controls as they are at that moment.
    TSampleBox(QWidget* parent, std::function<TMarketBandLook()> look) : QWidget(parent), look_(std::move(look)) {
        setObjectName(QStringLiteral("CombPaintBox"));
        setMinimumSize(MarketBandSampleWidth, MarketBandSampleHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The preview image is scaled to the whole widget rectangle, which is never smaller than
        // the sample's own size.
        painter.drawImage(rect(), MarketBandPreview(look_()));
    }

private:
    std::function<TMarketBandLook()> look_;
};

} // namespace

TCrtParams::TCrtParams(bool defaultsMode, TGrFrameSet* body, QWidget* owner)
    : TLayoutDialog(owner), defaultsMode_(defaultsMode), body_(body) {
    setObjectName(QStringLiteral("CrtParams"));
    ApplyDialogFont(this);
    setWindowTitle(Term("CrtParams.Caption", "Chart properties"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The tab order here is the index order that Page, setTabVisible and SetPage use. The names
    // and captions must stay in step with the page constants.
    const char* sheets[PageCount] = {"CommonTabSheet", "ViewTabSheet", "LabelsTabSheet", "lastPayTabSheet",
                                     "RulesTabSheet", "MarketBandPr", "minMaxTabSheet", "BSwndTabSheet",
                                     "AddChartFramesTabSheet"};
    const QString captions[PageCount] = {
        QStringLiteral("Common"),
        Term("CrtParams.ViewTabSheet.Caption", "Grid/SelectedFrames"),
        Term("CrtParams.LabelsTabSheet.Caption", "Labels"),
        Term("CrtParams.lastPayTabSheet.Caption", "Drawing last pay"),
        Term("CrtParams.RulesTabSheet.Caption", "Rulers"),
        Term("CrtParams.MarketBandPr.Caption", "Market band"),
        Term("CrtParams.minMaxTabSheet.Caption", "high/low lines"),
        Term("CrtParams.BSwndTabSheet.Caption", "Currency board"),
        Term("CrtParams.AddChartFramesTabSheet.Caption", "Supplementary frames")};
    // The pages are created empty. Each Build method below fills its page by index.
    for (int i = 0; i < PageCount; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(sheets[i]));
        PageControl->addTab(page, captions[i]);
    }
    // The selection-frame colours are kept as they are; their page is never shown.
    TGroup view = Group(Page(ViewPage), "ViewGroup", {});
    view.Row(Term("CrtParams.sChartLabel.Caption", "Selected chart"), Color("SChartColorBox", "SfActiveColor"));
    view.Row(Term("CrtParams.UnSelChartLabel.Caption", "Unselected chart"),
             Color("UnSChartColorBox", "SfNoActiveColor"));
    (new QVBoxLayout(Page(ViewPage)))->addWidget(view.Box);
    // The Common page is hidden too. SetPage sends a request for a hidden page to the Labels page.
    PageControl->setTabVisible(CommonPage, false);
    PageControl->setTabVisible(ViewPage, false);
    // BuildLastPay runs before BuildMinMax because BuildMinMax connects to M2drawKindComboBox,
    // which BuildLastPay creates.
    BuildLabels();
    BuildLastPay();
    BuildRules();
    BuildMarketBand();
    BuildMinMax();
    BuildCurrencyBoard();
    BuildFrames();

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("ButtonPanel"));
    auto* row = new QHBoxLayout(buttons);
    row->setSpacing(30);
    row->setContentsMargins(0, 5, 0, 5);
    row->addStretch();
    const auto button = [&](const char* name) {
        auto* b = new TlayoutBitBtn(buttons);
        b->setObjectName(QLatin1String(name));
        // With auto-default off, a button does not become the Enter target when it takes focus.
        // Only OK, marked default below, answers Enter.
        b->setAutoDefault(false);
        b->setMinimumWidth(50);
        row->addWidget(b);
        return b;
    };
    Buttons.Panel = buttons;
    Buttons.OK = button("OKButton");
    Buttons.OK->setDefault(true);
    Buttons.Default = button("DefaultlayoutBitBtn");
    Buttons.Cancel = button("CancelButton");
    row->addStretch();
    LocalizeDialogButtons(Buttons);
    // In defaults mode there is no chart to take settings from, so "Set as default" is hidden.
    Buttons.Default->setVisible(!defaultsMode_);
    // OK goes through SetModalResult, so done receives mrOk. Cancel rejects, and Default runs
    // SetAsDefault without closing the dialog.
    connect(Buttons.OK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Buttons.Cancel, &QPushButton::clicked, this, &TLayoutDialog::reject);
    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });

    auto* top = new QVBoxLayout(this);
    top->addWidget(PageControl);
    top->addWidget(buttons);
    // Loading happens last, once every Build method has pushed its bindings. Without a body, the
    // controls keep their construction values until ShowChartParams loads a record.
    if (body_)
        LoadFromObject(body_->Properties());
}

QWidget* TCrtParams::Page(int index) {
    return PageControl->widget(index);
}

TColorButton* TCrtParams::Color(const char* name, int slot) {
    TColorButton* box = NewColorBox(name);
    box->SetOtherCaption(Term("OtherBtnCaption", "Other"));
    // A negative slot makes a colour box with no binding, which is neither loaded nor saved.
    if (slot >= 0)
        bindings_.push_back({[box, slot](const TChartsPropertyHolder& r) { box->SetColor(ToQColor(r.Colors[slot])); },
                             [box, slot](TChartsPropertyHolder& r) { r.Colors[slot] = FromQColor(box->Color()); }});
    return box;
}

TColorButton* TCrtParams::Color(const char* name, const char* option) {
    return Color(name, DrawingColorSlot(option));
}

QComboBox* TCrtParams::Widths(const char* name, const char* option) {
    QComboBox* list = NewWidthsList();
    list->setObjectName(QLatin1String(name));
    const int slot = IntSlot(option);
    bindings_.push_back({[list, slot](const TChartsPropertyHolder& r) {
                             // The list index is the width minus one, so width 3 selects index 2.
                             // A stored 0 or a width past the list is clamped to the first or last
                             // entry.
                             list->setCurrentIndex(std::clamp(r.Integers[slot] - 1, 0, list->count() - 1));
                         },
                         [list, slot](TChartsPropertyHolder& r) {
                             // With no selection, width 1 is saved.
                             r.Integers[slot] = std::max(list->currentIndex(), 0) + 1;
                         }});
    return list;
}

QComboBox* TCrtParams::Styles(const char* name, const char* option) {
    QComboBox* list = NewPenStyleList();
    list->setObjectName(QLatin1String(name));
    const int slot = IntSlot(option);
    // A style the list does not offer stays as it is until the user picks one.
    bindings_.push_back({[list, slot](const TChartsPropertyHolder& r) {
                             const int v = r.Integers[slot];
                             // Out of range, the list shows no selection (-1), and the save lambda
                             // then skips the slot.
                             list->setCurrentIndex(v >= 0 && v < list->count() ? v : -1);
                         },
                         [list, slot](TChartsPropertyHolder& r) {
                             if (list->currentIndex() >= 0)
                                 r.Integers[slot] = list->currentIndex();
                         }});
    return list;
}

QComboBox* TCrtParams::Choice(const char* name, const char* option, const QStringList& items) {
    auto* list = new QComboBox;
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    const int slot = IntSlot(option);
    bindings_.push_back({[list, slot](const TChartsPropertyHolder& r) {
                             const int v = r.Integers[slot];
                             // An unknown value shows the first item and is saved as 0 if the
                             // dialog closes with OK.
                             list->setCurrentIndex(v >= 0 && v < list->count() ? v : 0);
                         },
                         [list, slot](TChartsPropertyHolder& r) { r.Integers[slot] = std::max(list->currentIndex(), 0); }});
    return list;
}

QSpinBox* TCrtParams::Spin(const char* name, const char* option, int min, int max) {
    auto* spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(min, max);
    const int slot = IntSlot(option);
    // QSpinBox clamps to its range, so a stored value outside min..max is shown, and then saved,
    // clamped.
    bindings_.push_back({[spin, slot](const TChartsPropertyHolder& r) { spin->setValue(r.Integers[slot]); },
                         [spin, slot](TChartsPropertyHolder& r) { r.Integers[slot] = spin->value(); }});
    return spin;
}

QCheckBox* TCrtParams::Check(const char* name, const char* option, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    const int slot = IntSlot(option);
    // Any nonzero value counts as checked. Saving writes exactly 1 or 0.
    bindings_.push_back({[box, slot](const TChartsPropertyHolder& r) { box->setChecked(r.Integers[slot] != 0); },
                         [box, slot](TChartsPropertyHolder& r) { r.Integers[slot] = box->isChecked() ? 1 : 0; }});
    return box;
}

QSlider* TCrtParams::Track(const char* name, const char* option, QLabel*& percent) {
    auto* track = new QSlider(Qt::Horizontal);
    track->setObjectName(QLatin1String(name));
    track->setRange(0, 100);
    track->setMinimumWidth(150);
    percent = new QLabel;
    // The lambdas capture this copy of the pointer, because the reference parameter names a local
    // of the caller that dies after Build returns.
    QLabel* shown = percent;
    // Moving the slider updates the percent label and repaints the market band sample.
    connect(track, &QSlider::valueChanged, this, [this, shown](int v) {
        shown->setText(QString::number(v) + QStringLiteral(" %"));
        UpdateSample();
    });
    const int slot = IntSlot(option);
    bindings_.push_back({[track, shown, slot](const TChartsPropertyHolder& r) {
                             track->setValue(Percent(r.Integers[slot]));
                             // The text is also set here because setValue emits no signal when the
                             // value does not change, which would leave the label empty on the
                             // first load.
                             shown->setText(QString::number(track->value()) + QStringLiteral(" %"));
                         },
                         [track, slot](TChartsPropertyHolder& r) { r.Integers[slot] = FromPercent(track->value()); }});
    return track;
}

QWidget* TCrtParams::FontSample(const char* name, const char* option) {
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* sample = new QLabel(panel);
    sample->setObjectName(QLatin1String(name));
    sample->setFrameShape(QFrame::Panel);
    sample->setFrameShadow(QFrame::Sunken);
    sample->setMinimumWidth(120);
    auto* more = new QToolButton(panel);
    more->setText(QStringLiteral("..."));
    row->addWidget(more);
    row->addWidget(sample);
    // The sample keeps the font it shows.
    auto font = std::make_shared<TFontDesc>();
    const auto show = [sample, font] {
        sample->setFont(ToQFont(*font));
        sample->setText(FontText(*font));
        QPalette p = sample->palette();
        const QColor colour = ToQColor(font->Color);
        p.setColor(QPalette::WindowText, colour);
        // A light font shows on a dark sample.
        p.setColor(QPalette::Window, qGray(colour.rgb()) > 160 ? QColor(Qt::darkGray) : QColor(Qt::white));
        sample->setAutoFillBackground(true);
        sample->setPalette(p);
    };
    connect(more, &QToolButton::clicked, this, [this, font, show] {
        bool ok = false;
        // The current description seeds the font dialog. Cancelling leaves the description and the
        // sample untouched.
        const QFont chosen = QFontDialog::getFont(&ok, ToQFont(*font), this);
        if (ok) {
            *font = FromQFont(chosen, *font);
            show();
        }
    });
    const int slot = DrawingFontSlot(option);
    bindings_.push_back({[font, show, slot](const TChartsPropertyHolder& r) {
                             *font = r.Fonts[slot];
                             show();
                         },
                         [font, slot](TChartsPropertyHolder& r) { r.Fonts[slot] = *font; }});
    return panel;
}

void TCrtParams::BuildLabels() {
    QWidget* page = Page(LabelsPage);
    TGroup hidden = Group(page, "HiddenpositionlabelGroupBox",
                          Term("CrtParams.HiddenpositionlabelGroupBox.Caption", "Hidden position label"));
    hidden.Row(Term("CrtParams.HPcolorLabel.Caption", "Color"), Color("HPLFillColorBox", "sizeLabelsTxtBkClr"));
    hidden.Row(Term("CrtParams.HPfontLabel.Caption", "Font"), FontSample("HPLfntPanel", "sizeLabelsFont"));
    TGroup signal = Group(page, "SignallabelGroupBox", Term("CrtParams.SignallabelGroupBox.Caption", "Signal label"));
    signal.Row(Term("CrtParams.slFillcolorLabel.Caption", "Fill color"), Color("SLfillColorBox", "signalLabelsTxtBkClr"));
    signal.Row(Term("CrtParams.slBordercolorLabel.Caption", "Border color"),
               Color("SlBorderColorBox", "signalLabelsColor"));
    signal.Row(Term("CrtParams.LinewidthLabel.Caption", "Line width"),
               Widths("SLWidthsComboBoxEx", "signalLabelsLineWidth"));
    signal.Row(Term("CrtParams.FontLabel.Caption", "Font"), FontSample("SgnlFPanel", "signalLabelsFont"));
    TGroup align = Group(page, "LabelsalignGroupBox", Term("CrtParams.LabelsalignLabel.Caption", "Labels align"));
    // Index 0 is left and 1 is right, both stored as the "labelsAlign" integer.
    align.Row({}, Choice("lAlignComboBox", "labelsAlign", {Term("alignLeft", "Left"), Term("alignRight", "Right")}));
    auto* grid = new QGridLayout(page);
    grid->addWidget(hidden.Box, 0, 0, Qt::AlignTop);
    grid->addWidget(signal.Box, 0, 1, Qt::AlignTop);
    grid->addWidget(align.Box, 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->setRowStretch(2, 1);
}

void TCrtParams::BuildLastPay() {
    QWidget* page = Page(LastPayPage);
    TGroup label = Group(page, "LastpaylabelGroupBox", Term("CrtParams.LastpaylabelGroupBox.Caption", "Last pay label"));
    label.Row(Term("CrtParams.LPLBgLabel.Caption", "BackGround color"), Color("LPfillColorBox", "lstPayTxtBkClr"));
    label.Row(Term("CrtParams.LPLLineColorLabel.Caption", "Line color"), Color("LpBorderColorBox", "lstPayLineClr"));
    label.Row(Term("CrtParams.LPLlineWidthLabel.Caption", "Line width"), Widths("LpWidthsComboBoxEx", "lastPayLineWidth"));
    // Line styles use the pen-style list's index directly, not plus one as the widths do.
    label.Row(Term(70084, "Line style"), Styles("LPStylesComboBoxEx", "lastPayLineStyle"));
    label.Row(Term("CrtParams.LPLLabelLineWidthLabel.Caption", "Label line width"),
              Widths("LpLwWidthsComboBoxEx", "lastPayLineLabelWidth"));
    // This colour is bound to a fixed slot with no option name, via LastPayBorderSlot.
    label.Row(Term("CrtParams.LPLLabelLineWidthLabel.Caption.xxx", "Label line color"),
              Color("lastPayBorderColor", LastPayBorderSlot));
    label.Row(Term("CrtParams.LPLFontLabel.Caption", "Font"), FontSample("LastPayFontPanel", "lastPayFont"));
    TGroup drawing = Group(page, "MarketlinedrawingGroupBox",
                           Term("CrtParams.MarketlinedrawingGroupBox.Caption", "Market line drawing"));
    // This list has no binding. It mirrors MdrawKindComboBox, whose binding stores "lpLabelKind"
    // for both lists.
    M2drawKindComboBox = new QComboBox;
    M2drawKindComboBox->setObjectName(QStringLiteral("M2drawKindComboBox"));
    M2drawKindComboBox->addItems({Term("drawLabelinBand", "Right band"), Term("drawLabelInChart", "Chart")});
    drawing.Row({}, M2drawKindComboBox);
    auto* column = new QVBoxLayout(page);
    column->addWidget(label.Box, 0, Qt::AlignLeft);
    column->addWidget(drawing.Box, 0, Qt::AlignLeft);
    column->addStretch();
}

void TCrtParams::BuildRules() {
    QWidget* page = Page(RulesPage);
    TGroup hor = Group(page, "HorizontalrulesGroupBox",
                       Term("CrtParams.HorizontalrulesGroupBox.Caption", "Horizontal rules"));
    // Kept as a member.
    HRbackColorColorBox = Color("HRbackColorColorBox", "HRulesBackGround");
    hor.Row(Term("CrtParams.HRBgColorLabel.Caption", "Background color"), HRbackColorColorBox);
    hor.Row(Term("CrtParams.HRFgColorLabel.Caption", "Foreground color"), Color("HRFrColorColorBox", "HRulesForeingGround"));
    hor.Row(Term("CrtParams.HRHeightLabel.Caption", "Height"), Spin("HrSizeSpinEdit", "HrulesSize", 0, 9999));
    hor.Row(Term("CrtParams.HRfontLabel.Caption", "Font"), FontSample("HfPanel", "HRulesFont"));
    hor.Row(Term("CrtParams.HRFuturetimeshiftLabel.Caption", "Future time shift"), Spin("FTSSpinEdit", "cndlZazor", 0, 1024));
    TGroup ver = Group(page, "VerticalrulesGroupBox", Term("CrtParams.VerticalrulesGroupBox.Caption", "Vertical rules"));
    ver.Row(Term("CrtParams.VRBGColorLabel.Caption", "Background color"), Color("VrBackColorColorBox", "RulesBackGround"));
    ver.Row(Term("CrtParams.VRFgColorLabel.Caption", "Foreground color"), Color("VRfgColorBox", "RulesForeingGround"));
    ver.Row(Term("CrtParams.VRWidthLabel.Caption", "Width"), Spin("VRSizeSpinEdit", "VrulesSize", 0, 9999));
    ver.Row(Term("CrtParams.VRfntLabel.Caption", "Font"), FontSample("VfPanel", "RulesFont"));

    auto* gridBox = new QGroupBox(Term("CrtParams.GridParametersGroupBox.Caption", "Grid parameters"), page);
    gridBox->setObjectName(QStringLiteral("GridParametersGroupBox"));
    auto* gridRow = new QHBoxLayout(gridBox);
    // These three grid controls are members because the market band sample reads them at paint
    // time.
    GridClrColorBox = Color("GridClrColorBox", "GridColor");
    gridPSComboBoxEx = Styles("gridPSComboBoxEx", "GridStyle");
    GridlayoutCheckBox = Check("GridlayoutCheckBox", "GridVisible", Term(70074, "Visible"));
    gridRow->addWidget(new QLabel(Term(70071, "Color")));
    gridRow->addWidget(GridClrColorBox);
    gridRow->addWidget(new QLabel(Term(70070, "Style")));
    gridRow->addWidget(gridPSComboBoxEx);
    gridRow->addWidget(GridlayoutCheckBox);
    gridRow->addStretch();
    // Kept, not shown.
    QSpinBox* minX = Spin("GMXSpinEdit", "minNetStepX", 0, 200);
    QSpinBox* minY = Spin("GMYSpinEdit", "minNetStepY", 0, 200);
    // Parenting the hidden spin boxes to the group frees them with the dialog even though no
    // layout holds them. Their bindings still load and save both values.
    minX->setParent(gridBox);
    minY->setParent(gridBox);
    minX->hide();
    minY->hide();
    TGroup tools = Group(page, "ToolsPanelGroupBox", Term(70081, "Tools panel visible"));
    tools.Row({}, Check("toolPanelCheckBox", "scrollpanelVisible", Term(70082, "Chart tools")));
    tools.Row({}, Check("statusLineCheckBox", "statusLineVisible", Term(70083, "Status line")));
    TGroup scale = Group(page, "ScaleFixGroupBox", Term(70087, "Scale Fix Options"));
    scale.Row({}, Check("scale11CheckBox", "ScaleFixOneToOne", Term(70088, "Scale Fix One To One")));

    auto* grid = new QGridLayout(page);
    grid->addWidget(hor.Box, 0, 0, Qt::AlignTop);
    grid->addWidget(ver.Box, 0, 1, Qt::AlignTop);
    grid->addWidget(gridBox, 1, 0, 1, 2);
    grid->addWidget(tools.Box, 2, 0, 1, 2);
    grid->addWidget(scale.Box, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
}

void TCrtParams::BuildMarketBand() {
    QWidget* page = Page(MarketBandPage);
    TGroup band = Group(page, "MarketbandGroupBox", Term("CrtParams.MarketbandGroupBox.Caption", "Market band"));
    CombColorBox = Color("CombColorBox", "CombColor");
    BgColorBox = Color("BgColorBox", "BackColor");
    MarketBgColorBox = Color("MarketBgColorBox", "BackMColor");
    band.Row(Term("CrtParams.MarketbandmaskcolorLabel.Caption", "Market band color"), CombColorBox);
    band.Row(Term("CrtParams.MarketbandBGColorLabel.Caption", "Background color"), BgColorBox);
    band.Row(Term(70068, "Market Background color"), MarketBgColorBox);
    QLabel* clarity = nullptr;
    QLabel* shadow = nullptr;
    // Each Track call fills its percent label pointer, which the titled rows below place beside
    // the slider.
    ClarutyTrack = Track("ClarutyTrack", "marketClarity", clarity);
    shadowTrackBar = Track("shadowTrackBar", "labelShadowClarity", shadow);
    const auto titled = [&](const QString& title, QSlider* track, QLabel* percent) {
        auto* w = new QWidget;
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(title + QStringLiteral(":")));
        row->addWidget(track);
        row->addWidget(percent);
        // With an empty label, Row lets this whole composite row span both columns.
        band.Row({}, w);
    };
    titled(Term("CrtParams.MarketbandClarityLabel.Caption", "Clarity"), ClarutyTrack, clarity);
    titled(Term(70073, "Shadow clarity"), shadowTrackBar, shadow);
    TGroup backgrounds = Group(page, "BackgroundsGroupBox", QStringLiteral("Backgrounds"));
    TColorButton* loading = Color("btnChartColor", "ChartLoadingColor");
    TColorButton* error = Color("btnErrorColor", "ErrorLoadingColor");
    backgrounds.Row(Term("CrtParams.ChartLoadingColorLabel", "Chart loading..."), loading);
    backgrounds.Row(Term("CrtParams.ErrorColorLabel", "Error color"), error);
    backgrounds.Row(Term("CrtParams.chartLoadingFontLabel", "Font for Chart Loading..."),
                    FontSample("B1FPanel", "ChartLoadingFont"));
    backgrounds.Row(Term("CrtParams.ErrorFontLabel", "Error font"), FontSample("B2FPanel", "ErrorLoadingFont"));
    // Every colour change repaints the sample. The track sliders do the same through their own
    // valueChanged handlers.
    for (TColorButton* box : {CombColorBox, BgColorBox, MarketBgColorBox, loading, error})
        connect(box, &TColorButton::ColorChanged, this, [this] { UpdateSample(); });
    CombPaintBox = new TSampleBox(page, [this] {
        TMarketBandLook look;
        look.Background = FromQColor(BgColorBox->Color());
        look.Market = FromQColor(MarketBgColorBox->Color());
        look.Grid = FromQColor(GridClrColorBox->Color());
        look.GridVisible = GridlayoutCheckBox->isChecked();
        // With no grid style selected, the sample draws style 0.
        look.GridStyle = std::max(gridPSComboBoxEx->currentIndex(), 0);
        look.Band = FromQColor(CombColorBox->Color());
        look.Clarity = ClarutyTrack->value();
        look.Shadow = shadowTrackBar->value();
        return look;
    });
    auto* grid = new QGridLayout(page);
    grid->setSpacing(5);
    grid->addWidget(band.Box, 0, 0, Qt::AlignTop);
    grid->addWidget(backgrounds.Box, 0, 1, Qt::AlignTop);
    grid->addWidget(CombPaintBox, 1, 0);
    grid->setRowStretch(2, 1);
}

void TCrtParams::BuildMinMax() {
    QWidget* page = Page(MinMaxPage);
    const auto line = [&](const char* group, const char* groupKey, const char* groupDef, const char* side,
                          int borderSlot, const char* borderName) {
        // "minL" or "maxL" prefixes the option keys and most object names. For example, "minL"
        // gives the options minLVisible, minLTxtBkClr, minLLineClr, minLLineWidth, minLLineStyle,
        // minLLineLabelWidth and minLFont.
        const std::string p = side;
        TGroup g = Group(page, group, Term(groupKey, groupDef));
        const bool low = p == "minL";
        const char* key = low ? "CrtParams.LL" : "CrtParams.HL";
        // This builds caption keys such as "CrtParams.LL" + "BgColorLabel.Caption" for the low
        // line and "CrtParams.HL..." for the high line.
        const auto term = [&](const char* rest, const char* def) { return Term((key + std::string(rest)).c_str(), def); };
        g.Row({}, Check((p + (low ? "visibleCheckBox" : "VisibleCheckBox")).c_str(), (p + "Visible").c_str(),
                        Term(low ? "CrtParams.minLvisibleCheckBox.Caption" : "CrtParams.maxLVisibleCheckBox.Caption",
                             "Visible")));
        g.Row(term("BgColorLabel.Caption", "BackGround color"), Color((p + "ColorBox").c_str(), (p + "TxtBkClr").c_str()));
        g.Row(term("LineColorLabel.Caption", "Line color"),
              Color((p + (low ? "LineColorBox" : "lineColorBox")).c_str(), (p + "LineClr").c_str()));
        const std::string upper = low ? "MinL" : "MaxL";
        g.Row(term("LineWidthLabel.Caption", "Line width"), Widths((upper + "WidthsComboBoxEx").c_str(), (p + "LineWidth").c_str()));
        g.Row(Term(low ? 70085 : 70086, "Line style"), Styles((upper + "StylesComboBoxEx").c_str(), (p + "LineStyle").c_str()));
        g.Row(term("LabelLineWidthLabel.Caption", "Label line width"),
              Widths((upper + "LWidthsComboBoxEx").c_str(), (p + "LineLabelWidth").c_str()));
        // Both groups use the same caption key here. The colour goes to the fixed LowBorderSlot or
        // HighBorderSlot.
        g.Row(Term("CrtParams.LLLabelLineWidthLabel.Caption.xxx", "Label line color"), Color(borderName, borderSlot));
        g.Row(term("LabelFontLabel.Caption", "Font"), FontSample((p + "fntPanel").c_str(), (p + "Font").c_str()));
        return g.Box;
    };
    QGroupBox* low = line("lowlineGroupBox", "CrtParams.lowlineGroupBox.Caption", "low line", "minL", LowBorderSlot,
                          "lowBorderColorSelector");
    QGroupBox* high = line("highlineGroupBox", "CrtParams.highlineGroupBox.Caption", "high line", "maxL",
                           HighBorderSlot, "hiBorderColorSelector");
    TGroup drawing = Group(page, "MlDriwingGroupBox", Term("CrtParams.MlDriwingGroupBox.Caption", "Market line drawing"));
    MdrawKindComboBox = Choice("MdrawKindComboBox", "lpLabelKind",
                               {Term("drawLabelinBand", "Right band"), Term("drawLabelInChart", "Chart")});
    // The interval row is filled and shown by LoadHighLowInterval and read by SaveHighLowInterval,
    // not by a binding.
    HILabel = new QLabel(Term(70069, "Hi/Lo interval"));
    HIComboBox = new QComboBox;
    HIComboBox->setObjectName(QStringLiteral("HIComboBox"));
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(MdrawKindComboBox);
    rowLayout->addSpacing(20);
    rowLayout->addWidget(HILabel);
    rowLayout->addWidget(HIComboBox);
    drawing.Row({}, row);
    // The two "Market line drawing" lists show one setting.
    connect(MdrawKindComboBox, &QComboBox::currentIndexChanged, M2drawKindComboBox, &QComboBox::setCurrentIndex);
    connect(M2drawKindComboBox, &QComboBox::currentIndexChanged, MdrawKindComboBox, &QComboBox::setCurrentIndex);
    auto* grid = new QGridLayout(page);
    grid->addWidget(low, 0, 0, Qt::AlignTop);
    grid->addWidget(high, 0, 1, Qt::AlignTop);
    grid->addWidget(drawing.Box, 1, 0, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(2, 1);
}

void TCrtParams::BuildCurrencyBoard() {
    QWidget* page = Page(CurrencyBoardPage);
    TGroup board = Group(page, "BSwndGroupBox", {});
    board.Row({}, Check("BSwndCheckBox", "BSwndVisible", Term("CrtParams.BSwndCheckBox.Caption", "Visible")));
    board.Row(Term("CrtParams.CBBgColorLabel.Caption", "BackGround color"), Color("BSwndBGColorBox", "BSwndBackground"));
    board.Row(Term(10165, "Bid Cells background"), Color("BSwndCColorBox", "BSwndCells"));
    board.Row(Term(10166, "Ask Cells background"), Color("BSwndCaColorBox", "BSwndaCells"));
    board.Row(Term("CrtParams.CBUpColorLabel.Caption", "Up color"), Color("BSwndUpColorBox", "BSwndUpColor"));
    board.Row(Term("CrtParams.CBDownColorLabel.Caption", "Down color"), Color("BSwndDownColorBox", "BSwndDownColor"));
    board.Row(Term("CrtParams.CBArrowLineWidthLabel.Caption", "Arrow line width"),
              Widths("ArrowLWidthsComboBoxEx", "BSwndArrowWidth"));
    fontFrame_ = new TwndFntFrame(page);
    fontFrame_->setObjectName(QStringLiteral("wndFntPanel"));
    const int boardFont = DrawingFontSlot("BSwndFont");
    const int lastFont = DrawingFontSlot("BSwndLstFont");
    TGroup last = Group(page, "CBLastDigitGroupBox", Term("CrtParams.CBLastDigitGroupBox.Caption", "Last digits:"));
    lastBold_ = new QCheckBox(Term("fsBold", "Bold"));
    lastBold_->setObjectName(QStringLiteral("fsBoldCheckBox"));
    lastItalic_ = new QCheckBox(Term("fsItalic", "Italic"));
    lastItalic_->setObjectName(QStringLiteral("fsItalicCheckBox"));
    lastUnderline_ = new QCheckBox(Term("fsUnderline", "Underline"));
    lastUnderline_->setObjectName(QStringLiteral("fsUnderlineCheckBox"));
    lastStrikeOut_ = new QCheckBox(Term("fsStrikeOut", "StrikeOut"));
    lastStrikeOut_->setObjectName(QStringLiteral("fsStrikeOutCheckBox"));
    last.Grid->addWidget(lastBold_, 0, 0);
    last.Grid->addWidget(lastItalic_, 0, 1);
    last.Grid->addWidget(lastUnderline_, 1, 0);
    last.Grid->addWidget(lastStrikeOut_, 1, 1);
    auto* excess = new QWidget;
    auto* excessRow = new QHBoxLayout(excess);
    excessRow->setContentsMargins(0, 0, 0, 0);
    excessRow->addWidget(new QLabel(Term("CrtParams.CBLastDigitExcessLabel.Caption", "Excess") + QStringLiteral(":")));
    excessRow->addWidget(Spin("lstExcessSpinEdit", "BSwndDLproc", 100, 200));
    excessRow->addWidget(new QLabel(QStringLiteral("%")));
    last.Grid->addWidget(excess, 2, 0, 1, 2, Qt::AlignLeft);
    // A family the system lacks cannot be selected: the font keeps its name unless the user
    // picks another family.
    auto shownName = std::make_shared<std::string>();
    bindings_.push_back({[this, boardFont, lastFont, shownName](const TChartsPropertyHolder& r) {
                             // The board font's style is loaded first and its family selected
                             // next. The frame's resulting name is then recorded.
                             fontFrame_->LoadFontStyle(r.Fonts[boardFont]);
                             fontFrame_->SelectFontName(r.Fonts[boardFont].Name);
                             *shownName = fontFrame_->GetFontName();
                             const TFontDesc& f = r.Fonts[lastFont];
                             lastBold_->setChecked(f.Bold);
                             lastItalic_->setChecked(f.Italic);
                             lastUnderline_->setChecked(f.Underline);
                             lastStrikeOut_->setChecked(f.StrikeOut);
                         },
                         [this, boardFont, lastFont, shownName](TChartsPropertyHolder& r) {
                             fontFrame_->SaveFontStyle(r.Fonts[boardFont]);
                             // The name is written only if the user changed the family. The style
                             // is written on every save.
                             if (fontFrame_->GetFontName() != *shownName)
                                 r.Fonts[boardFont].Name = fontFrame_->GetFontName();
                             // Only the four style flags of the last-digits font are edited. Its
                             // other fields stay as loaded.
                             TFontDesc& f = r.Fonts[lastFont];
                             f.Bold = lastBold_->isChecked();
                             f.Italic = lastItalic_->isChecked();
                             f.Underline = lastUnderline_->isChecked();
                             f.StrikeOut = lastStrikeOut_->isChecked();
                         }});
    auto* column = new QVBoxLayout;
    column->addWidget(fontFrame_);
    column->addWidget(last.Box);
    column->addStretch();
    auto* row = new QHBoxLayout(page);
    row->addWidget(board.Box, 0, Qt::AlignTop);
    row->addLayout(column);
}

void TCrtParams::BuildFrames() {
    QWidget* page = Page(FramesPage);
    FramesCheckListBox = new QListWidget(page);
    FramesCheckListBox->setObjectName(QStringLiteral("FramesCheckListBox"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(FramesCheckListBox);
    // The list itself is filled by LoadFrames. Only this check box is bound.
    column->addWidget(Check("showTFCheckBox", "showTrandFrame", Term(10190, "Auto show trend frame")));
}

TGraphBase_Window* TCrtParams::ActiveChartWindow() {
    // Answers null when the window in front is not a chart window.
    return dynamic_cast<TGraphBase_Window*>(WindowManager().ActiveWindow());
}

void TCrtParams::LoadFromObject(const TChartsPropertyHolder& record) {
    for (const TBinding& b : bindings_)
        b.Load(record);
    // The mirror signal fires only on a change, so the unbound list is synced here explicitly.
    M2drawKindComboBox->setCurrentIndex(MdrawKindComboBox->currentIndex());
    // The interval and the frames come from the body, the active chart or the program options, not
    // from the record.
    LoadHighLowInterval();
    LoadFrames();
    UpdateSample();
}

void TCrtParams::LoadHighLowInterval() {
    const TGraphBase_Window* window = body_ ? body_->OwnerWindow() : nullptr;
    // The interval row is hidden in defaults mode. It is cleared and disabled first, so an early
    // return leaves it empty.
    HILabel->setVisible(!defaultsMode_);
    HIComboBox->setVisible(!defaultsMode_);
    HIComboBox->clear();
    HIComboBox->setEnabled(false);
    if (defaultsMode_ || !window)
        return;
    std::vector<std::pair<std::string, const Tinterval*>> list;
    IntervalsList().FillHigherIntervals(list, window->Interval());
    for (const auto& [name, interval] : list)
        HIComboBox->addItem(ToQ(name), interval ? interval->code : -1);
    const int found = HIComboBox->findData(body_->GetHighestTimeInterval());
    HIComboBox->setCurrentIndex(found);
    // If the body's current interval is not in the list, nothing is selected and the box stays
    // disabled, and SaveHighLowInterval then skips.
    HIComboBox->setEnabled(found >= 0);
}

void TCrtParams::SaveHighLowInterval() {
    if (defaultsMode_ || !body_ || HIComboBox->currentIndex() < 0)
        return;
    const int code = HIComboBox->currentData().toInt();
    // An unchanged interval writes nothing and triggers no pane refresh.
    if (code == body_->GetHighestTimeInterval())
        return;
    body_->SetHighestTimeInterval(code);
    if (TGrFrame* pane = body_->GetPricePane())
        pane->ApplyRefreshFlags(4);
}

void TCrtParams::LoadFrames() {
    FramesCheckListBox->clear();
    TProgramOptions* options = ProgramOptions();
    // On a chart the list shows the grid tabs of the chart window in front.
    TGraphBase_Window* chart = defaultsMode_ ? nullptr : ActiveChartWindow();
    for (const std::string& name : TChartGridTabs::Offered()) {
        auto* item = new QListWidgetItem(FrameCaption(name), FramesCheckListBox);
        // The frame's name is kept in the item so that saving does not depend on its translated
        // caption.
        item->setData(Qt::UserRole, ToQ(name));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        bool shown = false;
        if (defaultsMode_)
            shown = options && options->GetBoolDef(TChartGridTabs::VisibleFramesOption(name), false);
        else if (chart) {
            const std::vector<std::string>& tabs = chart->GridTabs().Shown();
            shown = std::find(tabs.begin(), tabs.end(), name) != tabs.end();
        }
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
}

void TCrtParams::ApplyFramesToActiveChart() {
    TGraphBase_Window* chart = ActiveChartWindow();
    if (!chart)
        return;
    for (int i = 0; i < FramesCheckListBox->count(); ++i) {
        const QListWidgetItem* item = FramesCheckListBox->item(i);
        const std::string name = FromQ(item->data(Qt::UserRole).toString());
        // The shown tabs are read again for every item because adding or removing a frame changes
        // them.
        const std::vector<std::string>& tabs = chart->GridTabs().Shown();
        const bool shown = std::find(tabs.begin(), tabs.end(), name) != tabs.end();
        const bool checked = item->checkState() == Qt::Checked;
        // Only differences are applied, so an unchanged frame is neither added again nor removed.
        if (checked && !shown)
            chart->AddAddonFrame(name);
        else if (!checked && shown)
            chart->RemoveAddonFrame(name);
    }
}

void TCrtParams::SaveFrameOptions() {
    TProgramOptions* options = ProgramOptions();
    if (!options)
        return;
    for (int i = 0; i < FramesCheckListBox->count(); ++i) {
        const QListWidgetItem* item = FramesCheckListBox->item(i);
        const std::string key =
            TChartGridTabs::VisibleFramesOption(item->data(Qt::UserRole).toString().toStdString());
        // Only keys already present in the option tree are written. A frame without an option is
        // skipped.
        if (options->OptionTree().FindByName(key))
            options->SetBool(key, item->checkState() == Qt::Checked);
    }
}

void TCrtParams::SaveToHolder(TChartsPropertyHolder& record) {
    // The interval is written to the body before the bindings fill the record. It does nothing in
    // defaults mode.
    SaveHighLowInterval();
    for (const TBinding& b : bindings_)
        b.Save(record);
    // The record is marked changed on every save, even if no value differs.
    record.Changed = true;
    // Defaults mode stores the frame checks as options. On a chart they are applied to the chart
    // window in front.
    if (defaultsMode_)
        SaveFrameOptions();
    else
        ApplyFramesToActiveChart();
}

void TCrtParams::SetPage(int page) {
    // An out-of-range or hidden page opens the Labels page. For example, page 0 (Common, hidden)
    // and page PageCount both land there.
    if (page >= 0 && page < PageCount && PageControl->isTabVisible(page))
        PageControl->setCurrentIndex(page);
    else
        PageControl->setCurrentIndex(LabelsPage);
}

int TCrtParams::Execute() {
    // The size is fitted to the filled pages before the modal loop starts.
    adjustSize();
    return ShowModal();
}

void TCrtParams::UpdateSample() {
    if (CombPaintBox)
        CombPaintBox->update();
}

void TCrtParams::ApplyToBody() {
    // Expects body_ to be set. It is dereferenced without a check.
    TGrFrameSet& body = *body_;
    constexpr int GridVisible = 58;
    // The grid setting is captured before saving so the toolbar switch changes only when the
    // setting does.
    const int32_t gridBefore = body.Properties().Integers[GridVisible];
    SaveToHolder(body.Properties());
    // The chart toolbar's grid switch follows a changed setting.
    if (body.Properties().Integers[GridVisible] != gridBefore)
        body.ShowGrid = body.Properties().Integers[GridVisible] != 0;
    body.ApplyRulerSizes();
    body.UpdatePaneBorders();
    body.RefreshDefault();
    body.Scale11Trigger();
    constexpr int ScrollPanelVisible = 59;
    // The scroll panel setting is applied only when the body has a price pane, which is then told
    // it changed.
    if (TGrFrame* pane = body.GetPricePane()) {
        body.SetScrollPanelVisible(body.Properties().Integers[ScrollPanelVisible] != 0);
        pane->FireChanged();
    }
    // The status line setting goes to the body's owner window when there is one.
    if (TGraphBase_Window* window = body.OwnerWindow())
        window->ApplyStatusLineSetting();
}

void TCrtParams::SaveDefaults(TChartsPropertyHolder& record) {
    // What the dialog does not show goes back to the program's settings too.
    record.CaptureGlobals();
    SaveToHolder(record);
    // The record is then pushed back to the globals, and the options store is written from them
    // when it exists.
    record.ApplyToGlobals();
    if (TProgramOptions* options = ProgramOptions())
        options->StoreDrawingGlobals();
}

void TCrtParams::done(int result) {
    // Defaults mode needs a record set through SetRecord. Object mode needs a body. Each callback
    // writes to its own target.
    TakeEdits(result, {.DefaultsMode = defaultsMode_,
                       .HasTarget = defaultsMode_ ? record_ != nullptr : body_ != nullptr,
                       .SaveDefaults = [this] { SaveDefaults(*record_); },
                       .WriteObject = [this] { ApplyToBody(); }});
    TLayoutDialog::done(result);
}

void TCrtParams::SetAsDefault() {
    // Nothing happens without a body or if the user does not confirm. The dialog stays open either
    // way.
    if (!body_ || !ConfirmNewDefaults(this))
        return;
    // The controls go into the body's own properties and from there into the program's globals. In
    // object mode, SaveToHolder also applies the frame checks to the chart in front.
    SaveDefaults(body_->Properties());
    body_->DefaultSettings = true;
    body_->ApplyProgramOptions();
    body_->ApplyRulerSizes();
    // The frame checks are stored as options here too, even though this is object mode.
    SaveFrameOptions();
    // The new options are then applied to every open window of the chart body's type.
    WindowManager().ApplyOptionsToWindows(1, "TGrFrameSet");
}

int ShowChartParams(bool defaultsMode, int page, TChartsPropertyHolder* record, TGrFrameSet* body) {
    TCrtParams dialog(defaultsMode, body);
    if (record) {
        // The record is loaded after the constructor's body load, so its values win wherever a
        // body was also given.
        dialog.LoadFromObject(*record);
        // The record is remembered for done, which in defaults mode saves into it.
        dialog.SetRecord(record);
    }
    dialog.SetPage(page);
    return dialog.Execute();
}

} // namespace korvane
