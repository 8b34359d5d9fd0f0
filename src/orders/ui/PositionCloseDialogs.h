#pragma once
#include "market/OpenPositionModel.h"
#include "orders/ui/OrderDialogBase.h"

#include <string>
#include <vector>

class QTreeWidget;

namespace korvane {

class TCurrencyMaskEditACT;

// Closes one position at market, all of it or part of it, plainly or with hedge, after a
// confirmation. Created for one use. Main thread.
class TClosePosDialog : public TOrderDialogBase {
    Q_OBJECT
public:
    TClosePosDialog(TOpenPositionPtr position, bool withHedge, QWidget* owner = nullptr);

    // Checks the fields; false (with the message shown) keeps the dialog open.
    bool CheckInput(double& lots, int32_t& range);
    // OK: checks, confirms and sends; the dialog ends mrOk when the close went out, mrAbort with
    // a message when it could not be sent.
    void OKButtonClick();

    TlayoutLabel* IdLabel = nullptr;
    TCurrencyMaskEditACT* AmountMaskEdit = nullptr;
    QLineEdit* PriceMaskEdit = nullptr;
    QLineEdit* TR_Edit = nullptr;
    TlayoutBitBtn* OKButton = nullptr;
    TlayoutBitBtn* CancelButton = nullptr;

protected:
    void RateChanged() override;

private:
    void Localise();
    void AmountChanged();
    void RangeChanged();

    TOpenPositionPtr position_;
    bool withHedge_;
    bool loading_ = true;
    QString lastAmount_;
    QString lastRange_;
    class TConfirmWindow* confirm_ = nullptr;
};

// Lists several positions and closes them all, closes them all with hedge, hedges them, or
// closes an explicit selection.
class TClosePositionDialog : public TOrderDialogBase {
    Q_OBJECT
public:
    enum class TMode { Close = 0, CloseWithHedge = 1, Hedge = 2, Selection = 3 };
    TClosePositionDialog(TMode mode, std::vector<TOpenPositionPtr> positions, QWidget* owner = nullptr);

    // What OK does; the number of requests that went out.
    int Execute();

    QTreeWidget* ListView = nullptr;
    TlayoutBitBtn* OKbutton = nullptr;
    TlayoutBitBtn* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMode mode_;
    std::vector<TOpenPositionPtr> positions_;
};

int ShowClosePositionDialog(const TOpenPositionPtr& position, QWidget* owner = nullptr);
int ShowCloseWithHedgeDialog(const TOpenPositionPtr& position, QWidget* owner = nullptr);
int ShowCloseAllDialog(const std::string& ccy1, const std::string& ccy2, double openRate, bool allAccounts,
                       TTradeSide side, QWidget* owner = nullptr);
int ShowCloseWithHedgeAllDialog(const std::string& ccy1, const std::string& ccy2, bool allAccounts,
                                TTradeSide side, QWidget* owner = nullptr);
int ShowHedgeAllDialog(const std::string& ccy1, const std::string& ccy2, double openRate, bool allAccounts,
                       TTradeSide side, QWidget* owner = nullptr);
int ShowCloseSelectedDialog(const std::vector<TOpenPositionPtr>& positions, QWidget* owner = nullptr);

} // namespace korvane
