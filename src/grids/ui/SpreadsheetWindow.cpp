#include "grids/ui/SpreadsheetWindow.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/TextUtils.h"
#include "core/XMLUtils.h"
#include "core/ui/DialogFont.h"
#include "core/ui/DvPageControl.h"
#include "core/ui/QtText.h"
#include "grids/ui/DealingRatesLongFrame.h"
#include "grids/ui/SpreadSheetFrame.h"
#include "grids/ui/SpreadsheetOptionsDialog.h"
#include "orders/ui/OrderDisclaimer.h"
#include "settings/ProgramOptions.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {
const QColor OffColor(255, 170, 170);
const QColor OnColor(170, 255, 170);
} // namespace

// The coloured bar above the grid: a rounded shape in the one-click colour; a click on it
// inverts the switch.
class TOneClickBar : public QWidget {
public:
    explicit TOneClickBar(QWidget* parent) : QWidget(parent) {
        setObjectName("Panel1");
        setFixedHeight(24);
    }
    QColor Color = OffColor;
    std::function<void()> OnClick;
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Color);
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && OnClick)
            OnClick();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (OnClick)
            OnClick();
    }
    void resizeEvent(QResizeEvent*) override {
        if (OnResize)
            OnResize();
    }
};

TSpreadsheetWindow::TSpreadsheetWindow(QWidget* parent) : TBase_Window("TSpreadsheetWindow", parent) {
    SetWindowCaption(DefaultText(6));
    pages_ = new TdvPageControl(this);
    pages_->setObjectName("SpreadSheetPageControl");
    auto* shortPage = new QWidget;
    shortPage->setObjectName("SpreadSheet_TabSheet");
    Panel1_ = new TOneClickBar(shortPage);
    CheckBox1_ = new QCheckBox(ToQ(fullSwitchCaption_), Panel1_);
    CheckBox1_->setObjectName("CheckBox1");
    CheckBox1_->setAutoFillBackground(true);
    Label1_ = new QLabel(ToQ(offText_), Panel1_);
    Label1_->setObjectName("Label1");
    QFont bold = Label1_->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    Label1_->setFont(bold);
    frame_ = new TSpreadSheetFrame(shortPage);
    auto* column = new QVBoxLayout(shortPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel1_);
    column->addWidget(frame_, 1);
    pages_->addTab(shortPage, "Short");
    longFrame_ = new TDealingRatesLongFrame;
    longFrame_->setObjectName("DealingRatesLongFrame");
    pages_->addTab(longFrame_, "Long");
    pages_->widget(1)->setObjectName("DealingRatesLongTabSheet");
    // A hidden grid skips its rebuilds; the page catches up when it comes to the front.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { longFrame_->RequestRefresh(this, 0); });
    setCentralWidget(pages_);

    frame_->AfterRefresh = [this](TSpreadSheetFrame&) { UpdatePageText(); };
    frame_->ChooseInstruments = [this](std::vector<TInstrumentModel*>& visible,
                                       std::vector<TInstrumentModel*>& order) {
        return ChooseInstruments(visible, order, this);
    };
    ShowOneClickDisclaimer = [this] { return ShowOrderDisclaimer(DisclaimerKind::OneClickOrders, this); };
    connect(CheckBox1_, &QCheckBox::clicked, this, [this] { CheckBox1Click(true); });
    Panel1_->OnClick = [this] { Label2Click(); };
    Panel1_->OnResize = [this] { Panel1Resize(); };
    ApplySwitchLook(false);
    resize(480, 330);
}

void TSpreadsheetWindow::Localize() {
    ApplyDialogFont(this);
    const TDictionary& d = Dictionary();
    fullSwitchCaption_ = d.GetText("SpreadSheet1COCaption", "1-Click Orders:");
    CheckBox1_->setText(ToQ(fullSwitchCaption_));
    CheckBox1_->setToolTip(
        ToQ(fullSwitchCaption_.substr(0, fullSwitchCaption_.empty() ? 0 : fullSwitchCaption_.size() - 1)));
    SetWindowCaption(d.GetText("SpreadsheetWCaption", "Spreadsheet"));
    onText_ = d.GetText("On", "ON");
    offText_ = d.GetText("Off", "OFF");
    pages_->setTabText(0, ToQ(d.TextById(4501, "Short")));
    pages_->setTabText(1, ToQ(d.GetText("SpreadsheetWTabLong", "Long")));
    longFrame_->LocalizeCaptions();
    frame_->LocalizeCaptions();
    QFont bold = Label1_->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    Label1_->setFont(bold);
    Panel1Resize();
}

QColor TSpreadsheetWindow::BarColor() const {
    return Panel1_->Color;
}

void TSpreadsheetWindow::ApplySwitchLook(bool on) {
    Panel1_->Color = on ? OnColor : OffColor;
    QPalette palette = CheckBox1_->palette();
    palette.setColor(QPalette::Window, Panel1_->Color);
    CheckBox1_->setPalette(palette);
    Label1_->setText(ToQ(on ? onText_ : offText_));
    Label1_->setStyleSheet(on ? "color: green" : "color: red");
    Label1_->adjustSize();
    Panel1_->update();
    Panel1Resize();
}

void TSpreadsheetWindow::CheckBox1Click(bool byTrader) {
    const bool on = CheckBox1_->isChecked();
    SetOneClickMode(on ? 1 : 0);
    ApplySwitchLook(on);
    frame_->ApplyTradingMode();
    if (byTrader && on && isVisible() && !ConfirmOneClick()) {
        CheckBox1_->setChecked(false);
        CheckBox1Click(true);
    }
}

void TSpreadsheetWindow::Label2Click() {
    CheckBox1_->setChecked(!CheckBox1_->isChecked());
    CheckBox1Click(true);
}

bool TSpreadsheetWindow::ConfirmOneClick() {
    TProgramOptions* options = ProgramOptions();
    if (options && !options->GetBool("1COConfirmation"))
        return true;
    return ShowOneClickDisclaimer && ShowOneClickDisclaimer();
}

void TSpreadsheetWindow::Panel1Resize() {
    const QFontMetrics fm(CheckBox1_->font());
    const TSwitchCaptionFit fit =
        FitSwitchCaption(fullSwitchCaption_, Panel1_->width(), Label1_->width(),
                         [&](const std::string& s) { return fm.horizontalAdvance(ToQ(s)); });
    CheckBox1_->setText(ToQ(fit.Text));
    const int left = 6;
    CheckBox1_->setGeometry(left, 2, std::max(fit.SwitchWidth, 0), Panel1_->height() - 4);
    Label1_->move(left + fit.LabelLeft, (Panel1_->height() - Label1_->height()) / 2);
}

void TSpreadsheetWindow::UpdatePageText() {
    pages_->SetAddText(ToQ(frame_->LongTimeText()));
    pages_->SetAddtextShort(ToQ(frame_->ShortTimeText()));
    pages_->update();
}

void TSpreadsheetWindow::ApplyOptions(bool force, const std::string& frameClassName) {
    frame_->ApplyOptions(force, frameClassName);
    longFrame_->ApplyOptions(force, frameClassName);
}

void TSpreadsheetWindow::AutoFitColumns() {
    longFrame_->AutoFitColumns(false);
}

void TSpreadsheetWindow::keyPressEvent(QKeyEvent* e) {
    // Only the long grid zooms by key; the short one fits its font to its size.
    if (pages_->currentWidget() == longFrame_ && longFrame_->HandleZoomKey(*e))
        return;
    TBase_Window::keyPressEvent(e);
}

void TSpreadsheetWindow::ResetInstrumentLists() {
    instrumentOrderFilled_ = false;
    frame_->ClearInstrumentLists();
}

void TSpreadsheetWindow::showEvent(QShowEvent* e) {
    firstActivationPending_ = true;
    if (!instrumentOrderFilled_) {
        instrumentOrderFilled_ = true;
        frame_->ResetOrder();
    }
    TBase_Window::showEvent(e);
    if (restoredFromDesktop_) {
        restoredFromDesktop_ = false;
    } else if (firstShow_) {
        for (TBaseGrFrame* grid : {static_cast<TBaseGrFrame*>(frame_), static_cast<TBaseGrFrame*>(longFrame_)}) {
            grid->SetDefaultProperties(true);
            grid->LoadDefaultProperties();
            grid->RequestRefresh(this, 0);
        }
        longFrame_->RefreshNow();
        longFrame_->AutoFitColumns(false);
    }
    firstShow_ = false;
    CheckBox1Click(false);
}

bool TSpreadsheetWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // Every show with one-click trading on asks again at its first activation.
        if (firstActivationPending_ && CheckBox1_->isChecked() && !ConfirmOneClick()) {
            CheckBox1_->setChecked(false);
            CheckBox1Click(false);
        }
        firstActivationPending_ = false;
    }
    return TBase_Window::event(e);
}

void TSpreadsheetWindow::SavePlacement(pugi::xml_node node) const {
    node.append_attribute("TradingMode") = static_cast<int>(OneClickMode());
    frame_->SaveToNode(node);
    longFrame_->SaveToNode(node);
}

void TSpreadsheetWindow::LoadPlacement(pugi::xml_node node) {
    const int32_t mode = ReadIntAttrDef(node, "TradingMode", 0);
    SetOneClickMode(mode == 1 ? 1 : 0);
    ApplySwitchLook(mode == 1);
    if (mode != 1)
        CheckBox1_->setChecked(false);
    if (const pugi::xml_node longGrid = node.child("TDealingRatesLongFrame")) {
        try {
            longFrame_->LoadFromNode(longGrid);
        } catch (const std::exception& e) {
            LogFailure("Loading the long quotes grid", e);
        }
        longFrame_->RequestRefresh(this, 0);
    }
    const pugi::xml_node grid = node.child("TSpreadSheetFrame");
    if (grid) {
        frame_->LoadFromNode(grid);
        frame_->RequestRefresh(this, 0);
    }
    if (mode == 1) {
        CheckBox1_->setChecked(true);
        CheckBox1Click(true);
    }
    // A node without the grid's part (a shipped default desktop) leaves the grid to its defaults
    // and its instrument order to the first show.
    instrumentOrderFilled_ = instrumentOrderFilled_ || bool(grid);
    restoredFromDesktop_ = bool(grid);
}

} // namespace korvane
