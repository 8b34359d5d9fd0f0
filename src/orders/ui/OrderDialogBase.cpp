#include "orders/ui/OrderDialogBase.h"

#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/QtText.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "market/DealingRatesContainer.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPalette>
#include <QSignalBlocker>

namespace korvane {

namespace {

constexpr int FormMargin = 8;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 26;
constexpr int EditHeight = 22;

} // namespace

TOrderDialogBase::TOrderDialogBase(QWidget* owner, bool messageLine, int columns, int rows, int hGap,
                                   int vGap)
    : TLayoutDialog(owner) {
    setContentsMargins(FormMargin, FormMargin, FormMargin, FormMargin);
    border_ = new TborderLayout(this);
    border_->Host = this;
    if (messageLine) {
        MsgPanel = new TlayoutLabel(this);
        MsgPanel->setObjectName(QStringLiteral("MsgPanel"));
        MsgPanel->setAlignment(Qt::AlignCenter);
        border_->SetRegionControl(MsgPanel, TborderLayout::TopRegion);
        border_->Region(TborderLayout::TopRegion)->Flags = 1;
    }
    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    MPanel = new QWidget(this);
    MPanel->setObjectName(QStringLiteral("MPanel"));
    border_->SetRegionControl(BottomPanel, TborderLayout::BottomRegion);
    border_->SetRegionControl(MPanel, TborderLayout::CentreRegion);

    buttons_ = new TflowLayout(this);
    buttons_->Host = BottomPanel;
    buttons_->SizeToRow = true;
    buttons_->Gap = 15;
    buttons_->LineGap = 8;
    border_->Region(TborderLayout::BottomRegion)->SetLayout(buttons_);

    Grid = new TgridLayout(this);
    Grid->Host = MPanel;
    Grid->HorizontalGap = hGap;
    Grid->VerticalGap = vGap;
    Grid->SetColCount(columns);
    Grid->SetRowCount(rows);
    border_->Region(TborderLayout::CentreRegion)->SetLayout(Grid);
}

TOrderDialogBase::~TOrderDialogBase() {
    Unwatch();
}

TlayoutLabel* TOrderDialogBase::AddLabel(const char* name, int column, int row) {
    auto* label = new TlayoutLabel(MPanel);
    label->setObjectName(QString::fromLatin1(name));
    Grid->SetCellControl(column, row, label);
    Grid->Cells(column, row)->Flags = 1;
    Grid->Cells(column, row)->HorizontalAlignment = 0;
    return label;
}

QLineEdit* TOrderDialogBase::AddEdit(QLineEdit* edit, const char* name, int column, int row, int width) {
    edit->setParent(MPanel);
    edit->setObjectName(QString::fromLatin1(name));
    edit->resize(width, EditHeight);
    Grid->SetCellControl(column, row, edit);
    Grid->Cells(column, row)->HorizontalAlignment = 0;
    return edit;
}

TlayoutBitBtn* TOrderDialogBase::AddButton(const char* name) {
    auto* b = new TlayoutBitBtn(BottomPanel);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(ButtonWidth);
    b->resize(ButtonWidth, ButtonHeight);
    buttons_->AddControl(b)->Flags = 1;
    return b;
}

void TOrderDialogBase::SetRowShown(int row, bool shown) {
    for (int c = 0; c < Grid->ColCount(); ++c)
        if (QWidget* w = Grid->CellControl(c, row).Widget())
            w->setVisible(shown);
}

void TOrderDialogBase::FinishBuilding() {
    ApplyDialogFont(this);
    FinishLayout(border_);
}

void TOrderDialogBase::LayOutAgain() {
    RelayoutKeepingMinimum(border_);
}

void TOrderDialogBase::Watch(TDealingRatesModel* quote) {
    Unwatch();
    watched_ = quote;
    if (watched_) {
        watchedPair_ = {watched_->Ccy1, watched_->Ccy2};
        watched_->Waiters().AddWaiter(this);
    }
}

void TOrderDialogBase::Unwatch() {
    // A new snapshot replaces the quote models: a replaced one is gone and has no list left.
    if (watched_ &&
        DealingRatesContainer().FindByCurrencies(watchedPair_.first, watchedPair_.second) == watched_)
        watched_->Waiters().RemoveWaiter(this);
    watched_ = nullptr;
}

void TOrderDialogBase::Notify(void* sender, int32_t) {
    if (sender != watched_ || postPending_)
        return;
    postPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            postPending_ = false;
            if (watched_)
                RateChanged();
        },
        Qt::QueuedConnection);
}

void PaintRefused(QLineEdit* edit, bool refused) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Text, refused ? Qt::red : Qt::black);
    edit->setPalette(p);
}

void KeepValidRange(QLineEdit* edit, std::string& lastValid) {
    int32_t value = -1;
    const std::string text = FromQ(edit->text());
    if (TryParseInt(text, value) && value >= 0 && value < 100) {
        lastValid = text;
        return;
    }
    const QSignalBlocker block(edit);
    edit->setText(ToQ(lastValid));
}

double NumberOr0(const QString& text) {
    double v = 0;
    return TryParseFloat(FromQ(text), v) ? v : 0;
}

void ShowOrderMessage(QWidget* owner, int icon, const std::string& text) {
    TMessageDialog::Execute(icon, Dictionary().GetText("msgError", "Error"), owner, 0,
                            {Dictionary().GetText("ButtonOK", "OK")}, text);
}

void ShowOrderMessage(QWidget* owner, int icon, const char* term, const char* def) {
    ShowOrderMessage(owner, icon, Dictionary().GetText(term, def));
}

} // namespace korvane
