#pragma once
#include "alerts/ui/ConstantsCheck.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace korvane {

class TSignal;
class TSignalProperty;
class TIntegerInListSP;
class TSignalPropertyList;

// The constants of one indicator or trading-system instance: a "Name" / "Value" tree with one row
// per parameter, read-only rows greyed, "-" rows unnamed (an editable one a low separator), list
// parameters chosen from their items. In trading mode three rows come first: the instrument, the
// interval and the side the system runs on (read-only with a fixed instrument). A click on a row
// opens its value editor; ending the edit checks the text against the parameter's kind and
// bounds and keeps the editor open on a refusal. The parameters, instrument, interval and side
// change only in ReadInstrumentRows. Main thread.
class TSignalCalcPropFrameNEW : public QWidget {
    Q_OBJECT
public:
    // Row kinds.
    static constexpr int ReadOnlyRow = 0, ValueRow = 1, ListRow = 2, SeparatorRow = 3;

    explicit TSignalCalcPropFrameNEW(QWidget* owner);
    ~TSignalCalcPropFrameNEW() override;

    // Trading mode: call before FillInstrumentRows and SetProperties.
    void SetTradingMode() { tradingMode_ = true; }
    bool TradingMode() const { return tradingMode_; }
    // The market the rows start from; with a fixed instrument they only show it.
    void SetMarket(bool fixedInstrument, int32_t instrumentId, int32_t intervalCode, const std::string& side);
    // The instrument list (every instrument), the 13 intervals and "BID" / "ASK".
    void FillInstrumentRows();
    // As read back by ReadInstrumentRows: -1 without instruments; side "S" for "BID", else "B".
    int32_t InstrumentId() const { return instrumentId_; }
    int32_t IntervalCode() const { return intervalCode_; }
    const std::string& Side() const { return side_; }

    // Its parameters tell which ones are read-only; may be null.
    void SetDefinition(const TSignal* definition) { definition_ = definition; }
    void LoadTexts();
    void SetProperties(TSignalPropertyList* parameters);
    bool IsReadOnlyProperty(const TSignalProperty& parameter) const;
    // Every row but a separator writes its value text into its parameter; in trading mode the
    // first three rows give the instrument, interval and side.
    void ReadInstrumentRows();

    // Opens the value editor of the row (nothing for read-only rows and separators).
    void EditRow(int row);
    // Ends an open edit: false, with the message, when the text is refused (the editor stays).
    bool EndEdit();
    void CancelEdit();
    bool Editing() const { return editor_ != nullptr; }
    QWidget* Editor() const { return editor_; }
    int RowKind(int row) const;

    QTreeWidget* VST = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CloseEditor();
    void FitColumns();
    // The list parameter a list row edits.
    const TIntegerInListSP* ListOf(const QTreeWidgetItem& item) const;
    void AddMarketRows();

    bool tradingMode_ = false;
    bool fixedInstrument_ = false;
    int32_t instrumentId_ = -1;
    int32_t intervalCode_ = 0;
    std::string side_ = "S";
    // Instrument, interval and side lists with the instrument ids and interval codes of their items.
    std::unique_ptr<TIntegerInListSP> marketLists_[3];
    std::vector<int32_t> instrumentIds_;

    const TSignal* definition_ = nullptr;
    TSignalPropertyList* parameters_ = nullptr;
    TConstantsTexts texts_;
    QWidget* editor_ = nullptr;
    QTreeWidgetItem* editItem_ = nullptr;
};

} // namespace korvane
