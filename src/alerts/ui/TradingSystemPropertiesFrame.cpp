/*
 * Builds a seven-tab editor for one trading-system output. The tabs are names and enable flags,
 * chart symbol, highlight color, trend look, indicator line, alert sound, and trade action.
 * Captioned widgets are recorded in captions_ so that Localize can set their texts again.
 * LoadFromPoint fills the controls from a descriptor and WriteControls reads them back.
 * SaveToPoint validates an edited copy, compares it with the original as XML, and assigns it only
 * on a difference. The symbol and trend label are kept in symbol_ and trendLabel_, and their
 * preview labels show only a glyph.
 */
#include "alerts/ui/TradingSystemPropertiesFrame.h"

#include "alerts/TradingSystemOutputs.h"
#include "alerts/ui/LineLookControls.h"
#include "chart/ChartSymbols.h"
#include "core/Dictionary.h"
#include "core/MessageBox.h"
#include "core/TextUtils.h"
#include "core/VarParser.h"
#include "core/WavPlayer.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogColors.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "core/ui/SymbolFont.h"
#include "core/ui/Symbols.h"
#include "gridbase/GridFonts.h"
#include "platform/TextCase.h"
#include "script/ScriptValidator.h"
#include "script/Signal.h"
#include "settings/ProgramOptions.h"
#include "settings/ui/OptionCombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <pugixml.hpp>

#include <sstream>

namespace korvane {

namespace {

// The eight trend patterns in the order TrendPattern counts them.
constexpr Qt::BrushStyle TrendPatterns[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                            Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
// Placement index 0 is the price frame, and indexes 1 to 5 are the addition frames added by
// Localize.
constexpr int PlacementFrames = 5;
constexpr int MaxTradersRange = 99;
constexpr int MaxEventCount = 1024;

// Sized to match the combo's 48x14 icon size. The outline is drawn one pixel short so its right
// and bottom edges fall inside the pixmap.
QIcon PatternIcon(Qt::BrushStyle style) {
    QPixmap picture(48, 14);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(Qt::black, style));
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    return QIcon(picture);
}

// Gives each color button the same palette setup and minimum size.
TColorButton* PaletteButton(const char* name) {
    auto* button = new TColorButton;
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(90, 24);
    button->SetPalette(StandardPalette(), 4, QString());
    return button;
}

// autoFillBackground makes the Window color in the palette paint the white background behind the
// glyph.
QLabel* Preview(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumSize(48, 48);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
    return label;
}

// Sets the object name and hands the widget back, so construction and naming fit in one
// expression.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Serializes the point through its own SaveToXML as raw text with no indentation. This gives
// SaveToPoint one string that covers every saved field.
std::string PointXml(const TTradingSystemPointDescriptor& point) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("p");
    point.SaveToXML(root);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

} // namespace

// Records the widget with its term id and default text; the text itself is set only by Localize.
// The widget is returned so the call can wrap a construction.
template <class W> W* TTradingSystemPropertiesFrame::Caption(W* widget, int term, const char* text) {
    captions_.emplace_back(widget, term, text);
    return widget;
}

// The tab order fixes the bits used by SetVisiblePages: bit 0 is Name and bit 6 is Trading. The
// sound list is filled before UseStandardSound selects the standard source, and Localize runs last
// so every registered caption gets its text.
TTradingSystemPropertiesFrame::TTradingSystemPropertiesFrame(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TradingSystemPropertiesFrame"));
    Pages = Named(new QTabWidget(this), "PageControl");
    // Every page's tab in sight: the frame is as wide as its tabs.
    Pages->setUsesScrollButtons(false);
    Pages->addTab(BuildNamePage(), QString());
    Pages->addTab(BuildGraphicPage(), QString());
    Pages->addTab(BuildHighlightsPage(), QString());
    Pages->addTab(BuildTrendsPage(), QString());
    Pages->addTab(BuildIndicatorPage(), QString());
    Pages->addTab(BuildAlertsPage(), QString());
    Pages->addTab(BuildTradingPage(), QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Pages);
    FillStandardSounds();
    UseStandardSound(true);
    Localize();
}

QWidget* TTradingSystemPropertiesFrame::BuildNamePage() {
    auto* page = Named(new QWidget, "NameTabSheet");
    auto* grid = new QGridLayout(page);
    VarNameEdit = Named(new QLineEdit, "VarNameEdit");
    NameEdit = Named(new QLineEdit, "NameEdit");
    DescriptionMemo = Named(new QPlainTextEdit, "DescriptionMemo");
    DescriptionMemo->setMaximumHeight(60);
    grid->addWidget(Caption(new QLabel, 85001, "Var name"), 0, 0);
    grid->addWidget(VarNameEdit, 0, 1);
    grid->addWidget(Caption(new QLabel, 85002, "Name"), 1, 0);
    grid->addWidget(NameEdit, 1, 1);
    grid->addWidget(Caption(new QLabel, 85003, "Description"), 2, 0, Qt::AlignTop);
    grid->addWidget(DescriptionMemo, 2, 1);
    // Pointers to the member pointers let the loop below assign the public checkbox fields.
    const std::tuple<QCheckBox**, const char*, int, const char*> boxes[] = {
        {&GraphicEnabled, "GraphicEnabledCheckBox", 85036, "Graphic enabled"},
        {&HighlightsEnabled, "PaintBarEnabledCheckBox", 85037, "Highlights enabled"},
        {&TrendsEnabled, "TrendEnabledCheckBox", 85075, "Trends enabled"},
        {&IndicatorEnabled, "IndicatorEnabledCheckBox", 85076, "Indicator Output"},
        {&AlertsEnabled, "AlertEnabledCheckBox", 85040, "Alerts enabled"},
        {&TradingEnabled, "TradingEnabledCheckBox", 85060, "Trading enabled"}};
    int row = 3;
    // The six boxes take rows 3 to 8 of column 1, and the stretch goes on row 9.
    for (const auto& [box, name, term, text] : boxes) {
        *box = Caption(Named(new QCheckBox, name), term, text);
        grid->addWidget(*box, row++, 1);
    }
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* TTradingSystemPropertiesFrame::BuildGraphicPage() {
    auto* page = Named(new QWidget, "GraphicTabSheet");
    auto* column = new QVBoxLayout(page);
    auto* symbolRow = new QHBoxLayout;
    FontButton = Named(new QPushButton(QStringLiteral("...")), "FontButton");
    FontButton->setAutoDefault(false);
    FontButton->setFixedWidth(30);
    SymbolPreview = Preview("SymbolPanel");
    SymbolPreview->setText(QStringLiteral("Aa Bb Cc"));
    SizeCombo = Named(new QComboBox, "sizeComboBox");
    SymbolColor = PaletteButton("SymbolColorButton");
    symbolRow->addWidget(Caption(new QLabel, 85006, "Font"));
    symbolRow->addWidget(FontButton);
    symbolRow->addWidget(SymbolPreview);
    symbolRow->addWidget(Caption(new QLabel, 85007, "Size"));
    symbolRow->addWidget(SizeCombo);
    symbolRow->addWidget(Caption(new QLabel, 85008, "Color"));
    symbolRow->addWidget(SymbolColor);
    symbolRow->addStretch();
    column->addLayout(symbolRow);
    // The caption is kept in a member so that HideLabelControls can hide it.
    labelNameCaption_ = Caption(new QLabel, 85009, "Label name");
    LabelNameMemo = Named(new QPlainTextEdit, "LabelNameMemo");
    LabelNameMemo->setMaximumHeight(50);
    column->addWidget(labelNameCaption_);
    column->addWidget(LabelNameMemo);
    auto* groups = new QHBoxLayout;
    // Builds one position group. Both groups start with Above checked.
    auto group = [this](QGroupBox*& box, const char* name, int term, const char* text, QRadioButton*& above,
                        QRadioButton*& below) {
        box = Caption(Named(new QGroupBox, name), term, text);
        auto* inner = new QVBoxLayout(box);
        above = Caption(new QRadioButton, 85011, "Above price plot");
        below = Caption(new QRadioButton, 85012, "Below price plot");
        above->setChecked(true);
        inner->addWidget(above);
        inner->addWidget(below);
    };
    group(symbolPositionBox_, "SymbolPositionGroup", 85010, "Symbol position", SymbolAbove, SymbolBelow);
    group(labelPositionBox_, "LabelPositionGroup", 85013, "Label position", LabelAbove, LabelBelow);
    groups->addWidget(symbolPositionBox_);
    groups->addWidget(labelPositionBox_);
    column->addLayout(groups);
    column->addStretch();

    // Each size change sets the preview font again.
    connect(SizeCombo, &QComboBox::currentIndexChanged, this, [this] { UpdateSymbolSize(); });
    connect(SymbolColor, &TColorButton::ColorChanged, this, [this](const QColor& color) {
        QPalette palette = SymbolPreview->palette();
        palette.setColor(QPalette::WindowText, color);
        SymbolPreview->setPalette(palette);
    });
    // The symbol changes only when the symbol dialog returns OK.
    connect(FontButton, &QPushButton::clicked, this, [this] {
        std::string symbol;
        if (TSymbols::Execute(symbol) == mrOk)
            SetSymbol(ToQ(symbol));
    });
    return page;
}

QWidget* TTradingSystemPropertiesFrame::BuildHighlightsPage() {
    auto* page = Named(new QWidget, "HighlightsTabSheet");
    auto* grid = new QGridLayout(page);
    PaintBarColor = PaletteButton("PaintBarColorButton");
    grid->addWidget(Caption(new QLabel, 85039, "Color"), 0, 0);
    grid->addWidget(PaintBarColor, 0, 1, Qt::AlignLeft);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* TTradingSystemPropertiesFrame::BuildTrendsPage() {
    auto* page = Named(new QWidget, "TrendsTabSheet");
    auto* grid = new QGridLayout(page);
    TrendVerLines =
        Caption(Named(new QCheckBox, "TrendShowVerLinesCheckBox"), 85070, "Display vertical lines");
    TrendBackground = PaletteButton("TrendBackgroundColorButton");
    TrendPatternCombo = Named(new QComboBox, "TrendPatternComboBox");
    TrendPatternCombo->setIconSize(QSize(48, 14));
    // A combo index equals a position in TrendPatterns, and WriteControls stores that index as
    // TrendPattern.
    for (Qt::BrushStyle style : TrendPatterns)
        TrendPatternCombo->addItem(PatternIcon(style), QString());
    TrendLabelButton = Named(new QPushButton(QStringLiteral("...")), "TrendLabelButton");
    TrendLabelButton->setAutoDefault(false);
    TrendLabelButton->setFixedWidth(30);
    TrendLabelPreview = Preview("TrendLabelPanel");
    ClearTrendLabelButton = Named(new QPushButton(QStringLiteral("X")), "ClearTrendLabelButton");
    ClearTrendLabelButton->setAutoDefault(false);
    ClearTrendLabelButton->setFixedWidth(30);
    TrendLabelColor = PaletteButton("TrendLabelColorButton");
    auto* labelRow = new QHBoxLayout;
    labelRow->addWidget(TrendLabelButton);
    labelRow->addWidget(TrendLabelPreview);
    labelRow->addWidget(ClearTrendLabelButton);
    labelRow->addStretch();
    grid->addWidget(TrendVerLines, 0, 0, 1, 2);
    grid->addWidget(Caption(new QLabel, 85071, "Background"), 1, 0);
    grid->addWidget(TrendBackground, 1, 1, Qt::AlignLeft);
    grid->addWidget(Caption(new QLabel, 85072, "Pattern"), 2, 0);
    grid->addWidget(TrendPatternCombo, 2, 1, Qt::AlignLeft);
    grid->addWidget(Caption(new QLabel, 85073, "Label"), 3, 0);
    grid->addLayout(labelRow, 3, 1);
    grid->addWidget(Caption(new QLabel, 85074, "Label color"), 4, 0);
    grid->addWidget(TrendLabelColor, 4, 1, Qt::AlignLeft);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    connect(TrendLabelColor, &TColorButton::ColorChanged, this, [this](const QColor& color) {
        QPalette palette = TrendLabelPreview->palette();
        palette.setColor(QPalette::WindowText, color);
        TrendLabelPreview->setPalette(palette);
    });
    connect(TrendLabelButton, &QPushButton::clicked, this, [this] {
        std::string symbol;
        if (TSymbols::Execute(symbol) == mrOk)
            SetTrendLabel(ToQ(symbol));
    });
    // Clearing empties trendLabel_, and WriteControls then saves an empty trend label.
    connect(ClearTrendLabelButton, &QPushButton::clicked, this, [this] { SetTrendLabel(QString()); });
    return page;
}

QWidget* TTradingSystemPropertiesFrame::BuildIndicatorPage() {
    auto* page = Named(new QWidget, "IndicatorTabSheet");
    auto* grid = new QGridLayout(page);
    PointColor = PaletteButton("PointColorButton");
    // Index i in the widths list means width i+1, as LoadFromPoint and WriteControls both assume.
    WidthsCombo = NewWidthsList();
    WidthsCombo->setCurrentIndex(0);
    PenStyleCombo = Named(new QComboBox, "PSComboBoxEx");
    FillPenStyleCombo(PenStyleCombo, true);
    PenStyleCombo->setCurrentIndex(0);
    PlacementCombo = Named(new QComboBox, "PlacementComboBox");
    grid->addWidget(Caption(new QLabel, 85078, "Color"), 0, 0);
    grid->addWidget(PointColor, 0, 1, Qt::AlignLeft);
    grid->addWidget(Caption(new QLabel, 85079, "Line width"), 1, 0);
    grid->addWidget(WidthsCombo, 1, 1, Qt::AlignLeft);
    grid->addWidget(Caption(new QLabel, 85080, "Line style"), 2, 0);
    grid->addWidget(PenStyleCombo, 2, 1, Qt::AlignLeft);
    grid->addWidget(Caption(new QLabel, 85081, "Placement"), 3, 0);
    grid->addWidget(PlacementCombo, 3, 1, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    // A user's pick of a width offers the styles that width can draw, the first chosen.
    connect(WidthsCombo, &QComboBox::activated, this, [this](int index) {
        // The style list is rebuilt for the width the user picked.
        FillPenStyleComboForWidth(PenStyleCombo, true, index + 1);
        PenStyleCombo->setCurrentIndex(0);
    });
    return page;
}

QWidget* TTradingSystemPropertiesFrame::BuildAlertsPage() {
    auto* page = Named(new QWidget, "AlertsTabSheet");
    auto* grid = new QGridLayout(page);
    AlertMessageEdit = Named(new QLineEdit, "AlertMessageEdit");
    StandardSound = Caption(Named(new QRadioButton, "StandardAlertButton"), 85066, "Standard sound");
    UserSound = Caption(Named(new QRadioButton, "UserAlertButton"), 85068, "User defined sound");
    StandardSoundCombo = Named(new QComboBox, "StandardSoundComboBox");
    PlayStandardButton = Named(new QPushButton(QStringLiteral(">")), "PlaySoundButton");
    SoundFileEdit = Named(new QLineEdit, "AlertSoundFileEdit");
    PlayFileButton = Named(new QPushButton(QStringLiteral(">")), "PlaySoundSpeedButton");
    BrowseButton = Caption(Named(new QPushButton, "BrowselayoutBitBtn"), 85044, "Browse...");
    for (QPushButton* b : {PlayStandardButton, PlayFileButton, BrowseButton})
        b->setAutoDefault(false);
    PlayStandardButton->setFixedWidth(30);
    PlayFileButton->setFixedWidth(30);
    grid->addWidget(Caption(new QLabel, 85042, "Alert message"), 0, 0);
    grid->addWidget(AlertMessageEdit, 0, 1, 1, 3);
    grid->addWidget(StandardSound, 1, 0, 1, 2);
    grid->addWidget(UserSound, 1, 2, 1, 2);
    // Named so that UseStandardSound can find this label, and the sound-file label below, among
    // the captions by object name.
    grid->addWidget(Caption(Named(new QLabel, "StandardSoundLabel"), 85067, "Standard alert sound"), 2, 0);
    grid->addWidget(StandardSoundCombo, 2, 1, 1, 2);
    grid->addWidget(PlayStandardButton, 2, 3);
    grid->addWidget(Caption(Named(new QLabel, "SoundFileLabel"), 85043, "Alert sound file"), 3, 0);
    grid->addWidget(SoundFileEdit, 3, 1, 1, 2);
    grid->addWidget(PlayFileButton, 3, 3);
    grid->addWidget(BrowseButton, 4, 1, Qt::AlignLeft);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    connect(StandardSound, &QRadioButton::clicked, this, [this] { UseStandardSound(true); });
    connect(UserSound, &QRadioButton::clicked, this, [this] { UseStandardSound(false); });
    // Playing a file that is not there plays nothing.
    connect(PlayStandardButton, &QPushButton::clicked, this, [this] {
        // The path is the sounds folder followed by the selected name, and the empty check covers
        // a combo with no selection.
        const std::string file = SoundsFolder() + FromQ(StandardSoundCombo->currentText());
        if (!StandardSoundCombo->currentText().isEmpty() && QFileInfo::exists(ToQ(file)))
            WavPlayer().PlayFile(file);
    });
    connect(PlayFileButton, &QPushButton::clicked, this, [this] {
        if (!SoundFileEdit->text().isEmpty() && QFileInfo::exists(SoundFileEdit->text()))
            WavPlayer().PlayFile(FromQ(SoundFileEdit->text()));
    });
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("(*.wav) (*.wav)"));
        if (!file.isEmpty())
            SoundFileEdit->setText(QFileInfo(file).absoluteFilePath());
    });
    return page;
}

QWidget* TTradingSystemPropertiesFrame::BuildTradingPage() {
    auto* page = Named(new QWidget, "TradingTabSheet");
    auto* grid = new QGridLayout(page);
    TradeActionCombo = Named(new QComboBox, "TradeActionComboBox");
    // Index 0 is SELL and index 1 is BUY. LoadFromPoint and WriteControls map these indexes to and
    // from the "S" and "B" sides.
    TradeActionCombo->addItems({QStringLiteral("SELL"), QStringLiteral("BUY")});
    TradeActionCombo->setCurrentIndex(0);
    TradersRange = Named(new QSpinBox, "TR_Edit");
    TradersRange->setRange(0, MaxTradersRange);
    HedgeCheck = Caption(Named(new QCheckBox, "HedgeCheckBox"), 85063, "Hedge");
    EachTickCount = Named(new QSpinBox, "EventCountEdit");
    EachTickCount->setRange(1, MaxEventCount);
    // Starts at the lowest allowed count.
    EachTickCount->setValue(1);
    grid->addWidget(Caption(new QLabel, 85091, "Trade Action"), 0, 0);
    grid->addWidget(TradeActionCombo, 0, 1, Qt::AlignLeft);
    grid->addWidget(Caption(new QLabel, 85062, "Traders Range"), 1, 0);
    grid->addWidget(TradersRange, 1, 1, Qt::AlignLeft);
    grid->addWidget(HedgeCheck, 2, 1);
    grid->addWidget(Caption(new QLabel, 85065, "EachTick Count"), 3, 0);
    grid->addWidget(EachTickCount, 3, 1, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

// The tab texts come from a table in tab order. The placement combo is rebuilt with translated
// names, and its current index is restored. Example: "Addition Frame 3" at index 3 is still
// selected after switching language.
void TTradingSystemPropertiesFrame::Localize() {
    static const std::pair<int, const char*> pages[] = {
        {85004, "Name"},   {85005, "Graphic"},          {85038, "Highlights"},
        {85069, "Trends"}, {85077, "Indicator Output"}, {85041, "Alerts"},
        {85061, "Trading"}};
    for (int i = 0; i < Pages->count(); ++i)
        Pages->setTabText(i, Term(pages[i].first, pages[i].second));
    for (const auto& [widget, term, text] : captions_) {
        const QString caption = Term(term, text);
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(caption);
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(caption);
    }
    // All five color buttons get the same Other caption.
    const QString other = Term("OtherBtnCaption", "Other");
    for (TColorButton* b : {SymbolColor, PaintBarColor, TrendBackground, TrendLabelColor, PointColor})
        b->SetOtherCaption(other);
    const int placement = PlacementCombo->currentIndex();
    PlacementCombo->clear();
    PlacementCombo->addItem(Term(85082, "Price Frame"));
    const QString frame = Term(85090, "Addition Frame");
    for (int i = 1; i <= PlacementFrames; ++i)
        PlacementCombo->addItem(frame + QLatin1Char(' ') + QString::number(i));
    PlacementCombo->setCurrentIndex(placement);
    setWindowTitle(Term(85000, "Output variable properties"));
}

// Lists the .wav files in the sounds folder, sorted by name. The first one is selected, or none
// (-1) when the folder has none.
void TTradingSystemPropertiesFrame::FillStandardSounds() {
    StandardSoundCombo->clear();
    const QDir folder(ToQ(SoundsFolder()));
    StandardSoundCombo->addItems(folder.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name));
    StandardSoundCombo->setCurrentIndex(StandardSoundCombo->count() > 0 ? 0 : -1);
}

// Enables the controls of one source and disables those of the other. Switching to standard clears
// the file path, and switching to user clears the combo selection. The two captions are found by
// object name because captions_ holds plain widgets.
void TTradingSystemPropertiesFrame::UseStandardSound(bool standard) {
    StandardSound->setChecked(standard);
    UserSound->setChecked(!standard);
    for (QWidget* w : std::initializer_list<QWidget*>{StandardSoundCombo, PlayStandardButton})
        w->setEnabled(standard);
    for (QWidget* w : std::initializer_list<QWidget*>{SoundFileEdit, PlayFileButton, BrowseButton})
        w->setEnabled(!standard);
    for (const auto& [widget, term, text] : captions_)
        if (widget->objectName() == QLatin1String("StandardSoundLabel"))
            widget->setEnabled(standard);
        else if (widget->objectName() == QLatin1String("SoundFileLabel"))
            widget->setEnabled(!standard);
    if (standard)
        SoundFileEdit->clear();
    else
        StandardSoundCombo->setCurrentIndex(-1);
}

// The whole string is kept in symbol_, but the preview shows the glyph of its first character
// only.
void TTradingSystemPropertiesFrame::SetSymbol(const QString& symbol) {
    symbol_ = symbol;
    SymbolPreview->setText(symbol.isEmpty() ? QString() : SymbolGlyph(symbol.front()));
}

void TTradingSystemPropertiesFrame::SetTrendLabel(const QString& label) {
    trendLabel_ = label;
    TrendLabelPreview->setText(label.isEmpty() ? QString() : SymbolGlyph(label.front()));
}

// The size choices come from the program option named Symbols_Size. Without options, that node, or
// an integer list, the combo stays empty. WriteControls then leaves the point's size alone.
void TTradingSystemPropertiesFrame::FillSizes() {
    SizeCombo->clear();
    TProgramOptions* options = ProgramOptions();
    TtreePrList* node = options ? options->OptionTree().FindByName("Symbols_Size") : nullptr;
    if (const auto* sizes = node ? dynamic_cast<const TIntCaseDef*>(node->Property()) : nullptr)
        FillIntCaseCombo(SizeCombo, *sizes);
}

// The combo index, not its text, is turned into the font size.
void TTradingSystemPropertiesFrame::UpdateSymbolSize() {
    SymbolPreview->setFont(SymbolFont(TGrSymbol::SizeToFontSize(SizeCombo->currentIndex())));
}

// The size list is refilled at every load, before any size is selected. An empty VarName marks a
// new output, which gets the defaults below.
void TTradingSystemPropertiesFrame::LoadFromPoint(const TTradingSystemPointDescriptor& point) {
    TrendLabelPreview->setFont(SymbolFont(TGrSymbol::SizeToFontSize(0)));
    FillSizes();
    if (point.VarName.empty()) {
        // A new output starts from these; the other controls keep what they had.
        SetSymbol(QStringLiteral("O"));
        SymbolAbove->setChecked(true);
        LabelAbove->setChecked(true);
        SetTrendLabel(QStringLiteral("T"));
        TrendVerLines->setChecked(true);
        WidthsCombo->setCurrentIndex(0);
        FillPenStyleComboForWidth(PenStyleCombo, true, 1);
        PenStyleCombo->setCurrentIndex(0);
        PlacementCombo->setCurrentIndex(0);
        TrendPatternCombo->setCurrentIndex(0);
        AlertMessageEdit->setText(Term(85042, "Alert message"));
        UpdateSymbolSize();
        return;
    }
    VarNameEdit->setText(ToQ(point.VarName));
    NameEdit->setText(ToQ(point.DisplayName));
    DescriptionMemo->setPlainText(ToQ(point.Description));
    GraphicEnabled->setChecked(point.GraphicEnabled);
    HighlightsEnabled->setChecked(point.paintBarEnabled);
    TrendsEnabled->setChecked(point.trendEnabled);
    IndicatorEnabled->setChecked(point.IndicatorEnabled);
    AlertsEnabled->setChecked(point.alertEnabled);
    TradingEnabled->setChecked(point.tradingEnabled);

    SetSymbol(point.Graphic.empty() ? QStringLiteral("O") : ToQ(point.Graphic));
    // A size outside the list leaves the combo where FillSizes put it.
    if (point.Size >= 0 && point.Size < SizeCombo->count())
        SizeCombo->setCurrentIndex(point.Size);
    SymbolColor->PickColor(ToQColor(point.SymbolColor));
    LabelNameMemo->setPlainText(ToQ(point.LabelName));
    (point.SymbolPosition == 1 ? SymbolBelow : SymbolAbove)->setChecked(true);
    (point.LabelPosition == 1 ? LabelBelow : LabelAbove)->setChecked(true);

    PaintBarColor->SetColor(ToQColor(point.paintBarColor));

    TrendVerLines->setChecked(point.TrendShowVerLines);
    TrendBackground->SetColor(ToQColor(point.TrendBackgroundColor));
    // A pattern outside the list falls back to the first one.
    const bool knownPattern = point.TrendPattern >= 0 && point.TrendPattern < TrendPatternCombo->count();
    TrendPatternCombo->setCurrentIndex(knownPattern ? point.TrendPattern : 0);
    SetTrendLabel(point.TrendLabel.empty() ? QStringLiteral("T") : ToQ(point.TrendLabel));
    TrendLabelColor->PickColor(ToQColor(point.TrendLabelColor));

    AlertMessageEdit->setText(ToQ(point.AlertMessage));
    UseStandardSound(point.AlertStandardSoundFlag);
    // A standard sound is looked up by file name in the combo. A name not found gives findText's
    // -1, which leaves no sound selected.
    if (point.AlertStandardSoundFlag)
        StandardSoundCombo->setCurrentIndex(StandardSoundCombo->findText(ToQ(point.AlertSoundFile)));
    else
        SoundFileEdit->setText(ToQ(point.AlertSoundFile));

    PointColor->SetColor(ToQColor(point.Color));
    // Width 1 gives index 0, and a width of 0 or less also gives index 0. A width past the end of
    // the list gives -1.
    WidthsCombo->setCurrentIndex(
        std::max(point.Width - 1, 0) < WidthsCombo->count() ? std::max(point.Width - 1, 0) : -1);
    // The style list must match the width before a style can be selected in it.
    FillPenStyleComboForWidth(PenStyleCombo, true, point.Width);
    SelectComboPenStyle(PenStyleCombo, point.Style);
    bool number = false;
    // The frame id is trimmed and parsed as an integer. Text that is not a number leaves the combo
    // as it was, and a number out of range clears the selection.
    const int placement = ToQ(point.IndicatorFrameID).trimmed().toInt(&number);
    if (number)
        PlacementCombo->setCurrentIndex(placement >= 0 && placement < PlacementCombo->count() ? placement
                                                                                              : -1);

    // The side is compared in upper case, so "S" or "s" gives SELL and any other value gives BUY.
    TradeActionCombo->setCurrentIndex(UpperCase(point.Action.BS) == "S" ? 0 : 1);
    TradersRange->setValue(point.Action.traderRange);
    HedgeCheck->setChecked(point.Action.hedge);
    EachTickCount->setValue(point.Action.eventCount);
    UpdateSymbolSize();
}

// Writes every control into the given point. SaveToPoint passes a copy, so a save it refuses
// changes nothing.
void TTradingSystemPropertiesFrame::WriteControls(TTradingSystemPointDescriptor& point) const {
    point.VarName = FromQ(VarNameEdit->text());
    point.DisplayName = FromQ(NameEdit->text());
    point.Description = FromQ(DescriptionMemo->toPlainText());
    point.GraphicEnabled = GraphicEnabled->isChecked();
    point.paintBarEnabled = HighlightsEnabled->isChecked();
    point.trendEnabled = TrendsEnabled->isChecked();
    point.IndicatorEnabled = IndicatorEnabled->isChecked();
    point.alertEnabled = AlertsEnabled->isChecked();
    point.tradingEnabled = TradingEnabled->isChecked();

    point.Graphic = FromQ(symbol_);
    // Without a chosen size (no size list) the output keeps its own.
    if (SizeCombo->currentIndex() >= 0)
        point.Size = SizeCombo->currentIndex();
    point.SymbolColor = FromQColor(SymbolColor->Color());
    point.LabelName = FromQ(LabelNameMemo->toPlainText());
    point.SymbolPosition = SymbolBelow->isChecked() ? 1 : 0;
    point.LabelPosition = LabelBelow->isChecked() ? 1 : 0;

    point.paintBarColor = FromQColor(PaintBarColor->Color());

    point.TrendShowVerLines = TrendVerLines->isChecked();
    point.TrendBackgroundColor = FromQColor(TrendBackground->Color());
    point.TrendPattern = TrendPatternCombo->currentIndex();
    point.TrendLabel = FromQ(trendLabel_);
    point.TrendLabelColor = FromQColor(TrendLabelColor->Color());

    point.AlertMessage = FromQ(AlertMessageEdit->text());
    point.AlertStandardSoundFlag = StandardSound->isChecked();
    // The saved file name comes from the active source only.
    point.AlertSoundFile =
        FromQ(point.AlertStandardSoundFlag ? StandardSoundCombo->currentText() : SoundFileEdit->text());

    point.Color = FromQColor(PointColor->Color());
    // A widths combo with no selection (-1) writes a width of 0.
    point.Width = WidthsCombo->currentIndex() + 1;
    point.Style = GetComboPenStyle(PenStyleCombo);
    // Writes the placement index as text, and "-1" when nothing is selected.
    point.IndicatorFrameID = std::to_string(PlacementCombo->currentIndex());

    // "s" stays as it is: only the side counts.
    if ((TradeActionCombo->currentIndex() == 0) != (UpperCase(point.Action.BS) == "S"))
        point.Action.BS = TradeActionCombo->currentIndex() == 0 ? "S" : "B";
    point.Action.traderRange = TradersRange->value();
    point.Action.hedge = HedgeCheck->isChecked();
    point.Action.eventCount = EachTickCount->value();
}

// The edit is made on a copy, so the point changes only when every check passes and the copy
// differs. Returning false tells the dialog to stay open.
bool TTradingSystemPropertiesFrame::SaveToPoint(TTradingSystemPointDescriptor& point,
                                                const TSignal* definition) {
    TTradingSystemPointDescriptor edited;
    edited.Assign(point);
    WriteControls(edited);
    if (const int code = ValidateOutputVarName(edited)) {
        ShowMessageBox(ValidatorErrorText(code), "Korvane", TMsgDlgType::mtCustom);
        return false;
    }
    if (definition) {
        // Names are compared trimmed and in upper case, so " rsi " clashes with "RSI". An output
        // that keeps its own name is not treated as a clash with itself.
        const std::string typed = UpperCase(TrimWhiteSpace(edited.VarName));
        const std::string own = UpperCase(TrimWhiteSpace(point.VarName));
        for (int i = 0; i < definition->Outputs->Count(); ++i) {
            const std::string other = UpperCase(TrimWhiteSpace(definition->Outputs->GetItem(i).VarName));
            if (other == typed && other != own) {
                const std::string text =
                    Dictionary().TextById(90030, "Output variable %varname% alredy exist");
                // The message shows the name as typed, not the trimmed, upper-case form.
                ShowMessageBox(FillTemplate(text, {"varname"}, {FromQ(VarNameEdit->text())}), "Korvane",
                               TMsgDlgType::mtCustom);
                return false;
            }
        }
    }
    // changed_ is false when the two XML texts match, and then the point is left untouched.
    changed_ = PointXml(edited) != PointXml(point);
    if (changed_)
        point.Assign(edited);
    return true;
}

// Bit i shows tab i, and the first tab shown becomes current. Example: bits 65 (binary 1000001)
// show Name and Trading and select Name. With no bits set, every tab is hidden and the current
// index is not changed.
void TTradingSystemPropertiesFrame::SetVisiblePages(int bits) {
    int first = -1;
    for (int i = 0; i < Pages->count(); ++i) {
        const bool shown = (bits & (1 << i)) != 0;
        Pages->setTabVisible(i, shown);
        if (shown && first < 0)
            first = i;
    }
    if (first >= 0)
        Pages->setCurrentIndex(first);
}

// Passing false does not undo an earlier read-only call. The Base color is set to the Button color
// so the read-only fields look different from editable ones.
void TTradingSystemPropertiesFrame::SetNamesReadOnly(bool readOnly) {
    if (!readOnly)
        return;
    for (QLineEdit* edit : {VarNameEdit, NameEdit}) {
        edit->setReadOnly(true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        edit->setPalette(palette);
    }
}

// Hides only the label name caption, its memo and the label position group; the symbol controls
// stay visible.
void TTradingSystemPropertiesFrame::HideLabelControls() {
    labelNameCaption_->hide();
    LabelNameMemo->hide();
    labelPositionBox_->hide();
}

} // namespace korvane
