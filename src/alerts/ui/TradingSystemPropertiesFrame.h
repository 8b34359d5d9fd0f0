#pragma once
#include <QWidget>

#include <string>
#include <tuple>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace korvane {

class TColorButton;
class TSignal;
class TTradingSystemPointDescriptor;

// The editor of one trading-system output on seven pages: name and enabled effects, the drawn
// symbol and label, highlighted bars, trends, the indicator line, the alert and the trading
// action. SaveToPoint checks the shown values and writes them only when one differs. Main thread.
class TTradingSystemPropertiesFrame : public QWidget {
    Q_OBJECT
public:
    // Page bits of SetVisiblePages, in page order.
    enum Page : int {
        NamePage = 0x01,
        GraphicPage = 0x02,
        HighlightsPage = 0x04,
        TrendsPage = 0x08,
        IndicatorPage = 0x10,
        AlertsPage = 0x20,
        TradingPage = 0x40,
        AllPages = 0x7F
    };

    explicit TTradingSystemPropertiesFrame(QWidget* owner = nullptr);

    void LoadFromPoint(const TTradingSystemPointDescriptor& point);
    // False, after its message, when "Var name" is empty, no identifier or (with a definition)
    // another output's; the point is then untouched. Changed() tells whether anything differed.
    bool SaveToPoint(TTradingSystemPointDescriptor& point, const TSignal* definition);
    bool Changed() const { return changed_; }
    // Shows the pages whose bit is set and makes the first of them current.
    void SetVisiblePages(int bits);
    // True makes "Var name" and "Name" read-only; false changes nothing.
    void SetNamesReadOnly(bool readOnly);
    void HideLabelControls();
    void Localize();
    // The standard sounds: the "*.wav" files of the program's sounds folder.
    void FillStandardSounds();

    QTabWidget* Pages = nullptr;
    // Name
    QLineEdit* VarNameEdit = nullptr;
    QLineEdit* NameEdit = nullptr;
    QPlainTextEdit* DescriptionMemo = nullptr;
    QCheckBox* GraphicEnabled = nullptr;
    QCheckBox* HighlightsEnabled = nullptr;
    QCheckBox* TrendsEnabled = nullptr;
    QCheckBox* IndicatorEnabled = nullptr;
    QCheckBox* AlertsEnabled = nullptr;
    QCheckBox* TradingEnabled = nullptr;
    // Graphic
    QPushButton* FontButton = nullptr;
    QLabel* SymbolPreview = nullptr;
    QComboBox* SizeCombo = nullptr;
    TColorButton* SymbolColor = nullptr;
    QPlainTextEdit* LabelNameMemo = nullptr;
    QRadioButton* SymbolAbove = nullptr;
    QRadioButton* SymbolBelow = nullptr;
    QRadioButton* LabelAbove = nullptr;
    QRadioButton* LabelBelow = nullptr;
    // Highlights
    TColorButton* PaintBarColor = nullptr;
    // Trends
    QCheckBox* TrendVerLines = nullptr;
    TColorButton* TrendBackground = nullptr;
    QComboBox* TrendPatternCombo = nullptr;
    QPushButton* TrendLabelButton = nullptr;
    QLabel* TrendLabelPreview = nullptr;
    QPushButton* ClearTrendLabelButton = nullptr;
    TColorButton* TrendLabelColor = nullptr;
    // Indicator Output
    TColorButton* PointColor = nullptr;
    QComboBox* WidthsCombo = nullptr;
    QComboBox* PenStyleCombo = nullptr;
    QComboBox* PlacementCombo = nullptr;
    // Alerts
    QLineEdit* AlertMessageEdit = nullptr;
    QRadioButton* StandardSound = nullptr;
    QRadioButton* UserSound = nullptr;
    QComboBox* StandardSoundCombo = nullptr;
    QPushButton* PlayStandardButton = nullptr;
    QLineEdit* SoundFileEdit = nullptr;
    QPushButton* PlayFileButton = nullptr;
    QPushButton* BrowseButton = nullptr;
    // Trading
    QComboBox* TradeActionCombo = nullptr;
    QSpinBox* TradersRange = nullptr;
    QCheckBox* HedgeCheck = nullptr;
    QSpinBox* EachTickCount = nullptr;

private:
    QWidget* BuildNamePage();
    QWidget* BuildGraphicPage();
    QWidget* BuildHighlightsPage();
    QWidget* BuildTrendsPage();
    QWidget* BuildIndicatorPage();
    QWidget* BuildAlertsPage();
    QWidget* BuildTradingPage();
    void FillSizes();
    void UseStandardSound(bool standard);
    void SetSymbol(const QString& symbol);
    void SetTrendLabel(const QString& label);
    void UpdateSymbolSize();
    // Every control into the point.
    void WriteControls(TTradingSystemPointDescriptor& point) const;

    // Records a caption that Localize sets from the dictionary.
    template <class W> W* Caption(W* widget, int term, const char* text);

    QString symbol_;
    QString trendLabel_;
    bool changed_ = false;
    QLabel* labelNameCaption_ = nullptr;
    QGroupBox* symbolPositionBox_ = nullptr;
    QGroupBox* labelPositionBox_ = nullptr;
    std::vector<std::tuple<QWidget*, int, const char*>> captions_;
};

} // namespace korvane
