#include "core/ui/MessageWindow.h"

#include "core/ui/BorderLayout.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/SelfSizingControls.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

namespace korvane {

namespace {

// Space between the window's edge and its panels.
constexpr int FormMargin = 10;
constexpr int ButtonMinWidth = 80;
constexpr int ButtonHeight = 26;
constexpr int IconSize = 32;

} // namespace

int HalfScreenWidth(const QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() / 2 : 400;
}

TMessageWindowBase::TMessageWindowBase(QWidget* owner, const Design& design) : TLayoutDialog(owner) {
    setContentsMargins(FormMargin, FormMargin, FormMargin, FormMargin);

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto makeButton = [this](const char* name, int result) {
        auto* b = new TlayoutBitBtn(BottomPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(ButtonMinWidth);
        b->resize(ButtonMinWidth, ButtonHeight);
        connect(b, &QPushButton::clicked, this, [this, result] { SetModalResult(result); });
        return b;
    };
    OkBitBtn = makeButton("OkBitBtn", design.okResult);
    OkBitBtn->setDefault(true);
    if (design.cancelButton)
        CancelBitBtn = makeButton("CancelBitBtn", design.cancelResult);

    MPanel = new QWidget(this);
    MPanel->setObjectName(QStringLiteral("MPanel"));
    Image = new QLabel(MPanel);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAlignment(Qt::AlignCenter);
    Image->setPixmap(style()->standardIcon(design.icon, nullptr, this).pixmap(IconSize, IconSize));
    Image->resize(IconSize, IconSize);
    MsgLabel = new TlayoutLabel(MPanel);
    MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
    MsgLabel->setWordWrap(true);
    MsgLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Border = new TborderLayout(this);
    Border->Host = this;
    Border->SetRegionControl(BottomPanel, TborderLayout::BottomRegion);
    Border->SetRegionControl(MPanel, TborderLayout::CentreRegion);

    ButtonFlow = new TflowLayout(this);
    ButtonFlow->Host = BottomPanel;
    ButtonFlow->SizeToRow = true;
    ButtonFlow->Gap = 30;
    ButtonFlow->LineGap = 5;
    ButtonFlow->AddControl(OkBitBtn)->Flags = 1;
    if (CancelBitBtn)
        ButtonFlow->AddControl(CancelBitBtn)->Flags = 1;
    Border->Region(TborderLayout::BottomRegion)->SetLayout(ButtonFlow);

    MessageGrid = new TgridLayout(this);
    MessageGrid->Host = MPanel;
    MessageGrid->HorizontalGap = 5;
    MessageGrid->VerticalGap = 5;
    MessageGrid->SetColCount(2);
    MessageGrid->SetRowCount(1);
    MessageGrid->SetCellControl(0, 0, Image);
    MessageGrid->SetCellControl(1, 0, MsgLabel);
    MessageGrid->Cells(1, 0)->Flags = 1;
    if (design.flagImage)
        MessageGrid->Cells(0, 0)->Flags = 1;
    Border->Region(TborderLayout::CentreRegion)->SetLayout(MessageGrid);

    FinishLayout(Border);
}

QString TMessageWindowBase::Text() const {
    return MsgLabel->Caption();
}

void TMessageWindowBase::SetText(const QString& text) {
    MsgLabel->setMaximumWidth(HalfScreenWidth(this));
    ShowLabelText(LabelText(text), true);
}

void TMessageWindowBase::ShowLabelText(const QString& labelText, bool localise) {
    TCanResizeHook::Detach(this);
    if (localise)
        Localise(); // the font first, so the caption is measured in it
    MsgLabel->SetCaption(labelText);
    Relayout(Border);
}

} // namespace korvane
