#pragma once
#include "market/QuoteSide.h"
#include "orders/StopLimitRules.h"

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;

namespace korvane {

class TCurrencyMaskEditACT;
class TCurrencyReferenceRatesModel;
class TDealingRatesModel;
class TInstrumentModel;

// The stop or limit an entry order will carry, entered as a rate, as a P/L in pips times lots
// or as a P/L in the account's currency: typing into one recomputes the other two. Shows the
// boundary the rate must pass and paints a refused value red. The host sets the order and
// reads the rate and range; the frame sends nothing. Main thread only.
class TSetStopLimitFrame : public QWidget {
    Q_OBJECT
public:
    explicit TSetStopLimitFrame(QWidget* parent = nullptr);

    // Once per showing, first: the host's order type, stop ("S") or limit ("L"), and the quote
    // the order deals at (the ask for a buy, the bid for a sell).
    void SetOrderKind(const std::string& orderType, const std::string& stopOrLimit, TQuoteSide side);
    // Borrowed until the next showing.
    void SetModels(TDealingRatesModel* quote, TCurrencyReferenceRatesModel* reference,
                   TInstrumentModel* instrument);
    // Sets boundary and proposed rate for the order rate; false (with a message) for a bad text.
    bool SetOrderRate(const std::string& rateText);
    // A changed order rate: the boundary moves; a still valid rate stays.
    bool UpdateBoundary(const std::string& rateText);
    void SetAccount(const std::string& accountId);
    // 0 or less: no single amount is known and the P/L rows are disabled.
    void SetAmount(double amount);
    void SetActive(bool active);
    bool IsValidRate(double rate) const;

    bool Valid() const { return valid_; }
    const TStopLimitBoundary& Boundary() const { return boundary_; }

    TCurrencyMaskEditACT* ValueAmountMaskEdit = nullptr;
    QLabel* Direction_Label = nullptr;
    QLabel* InfoLabel = nullptr;
    QLineEdit* MoneyEdit = nullptr;   // pip P/L
    QLineEdit* GroosPLEdit = nullptr; // currency P/L
    QLineEdit* TR_Edit = nullptr;     // stop frames only

protected:
    // Typing over two or more selected characters of a P/L edit puts the caret at the end.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TSource { Rate, Pips, Money };
    bool IsStop() const { return stopOrLimit_ == "S"; }
    bool Buys() const { return side_ == TQuoteSide::Ask; }
    bool ParseOrderRate(const std::string& rateText);
    void ComputeBoundary();
    void Recalculate(TSource from);
    void PLEdited(QLineEdit* edit, TSource from);
    void RangeEdited();
    void EnablePLRows();
    double Lots() const;

    QWidget* MPanel = nullptr;
    std::string orderType_;
    std::string stopOrLimit_ = "S";
    TQuoteSide side_ = TQuoteSide::Ask;
    std::string accountId_;
    std::string accountCurrency_;
    std::string orderRateText_;
    double amount_ = 0;
    double point_ = 0.0001;
    TDealingRatesModel* quote_ = nullptr;
    TCurrencyReferenceRatesModel* reference_ = nullptr;
    TInstrumentModel* instrument_ = nullptr;
    TStopLimitPL pl_;
    TStopLimitBoundary boundary_;
    bool valid_ = false;
    bool loading_ = true;
    bool replaceAll_ = false;
};

} // namespace korvane
