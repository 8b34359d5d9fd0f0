#include "core/ui/QuestionDialogs.h"

#include "core/ui/BorderLayout.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/MessageWindow.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"

#include <QLabel>
#include <QShowEvent>

namespace korvane {

namespace {

constexpr int QuestionMargin = 10;
constexpr int QuestionButtonWidth = 50;
constexpr int QuestionButtonHeight = 26;
constexpr int QuestionIconSize = 32;

} // namespace

TButtonListDialog::TButtonListDialog(QWidget* owner) : TLayoutDialog(owner) {
    setContentsMargins(QuestionMargin, QuestionMargin, QuestionMargin, QuestionMargin);
    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    MPanel = new QWidget(this);
    MPanel->setObjectName(QStringLiteral("MPanel"));
    Image = new QLabel(MPanel);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAlignment(Qt::AlignCenter);
    Image->resize(QuestionIconSize, QuestionIconSize);
}

void TButtonListDialog::BuildLayouts(QWidget* message) {
    MsgLabel->setWordWrap(true);
    MsgLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    border_ = new TborderLayout(this);
    border_->Host = this;
    border_->SetRegionControl(BottomPanel, TborderLayout::BottomRegion);
    border_->SetRegionControl(MPanel, TborderLayout::CentreRegion);

    buttonFlow_ = new TflowLayout(this);
    buttonFlow_->Host = BottomPanel;
    buttonFlow_->SizeToRow = true;
    buttonFlow_->Gap = 30;
    buttonFlow_->LineGap = 5;
    border_->Region(TborderLayout::BottomRegion)->SetLayout(buttonFlow_);

    messageFlow_ = new TflowLayout(this);
    messageFlow_->Host = MPanel;
    messageFlow_->Alignment = 0;
    messageFlow_->SizeToRow = true;
    messageFlow_->Gap = 20;
    messageFlow_->AddControl(Image);
    messageFlow_->AddControl(message)->Flags = 1;
    border_->Region(TborderLayout::CentreRegion)->SetLayout(messageFlow_);

    FinishLayout(border_);
}

void TButtonListDialog::Fill(const std::string& caption, const std::string& text, int defaultIndex,
                             const std::vector<std::string>& captions) {
    TCanResizeHook::Detach(this);
    ApplyDialogFont(this);
    setWindowTitle(ToQ(caption));
    MsgLabel->setMaximumWidth(HalfScreenWidth(this));
    MsgLabel->SetCaption(ToQ(text));
    FitMessage();
    for (const std::string& c : captions) {
        const int index = static_cast<int>(buttons_.size());
        auto* b = new TlayoutBitBtn(BottomPanel);
        b->setMinimumWidth(QuestionButtonWidth);
        b->resize(QuestionButtonWidth, QuestionButtonHeight);
        b->setAutoDefault(false); // only the button at the default index answers Enter
        b->SetCaption(ToQ(c));
        connect(b, &QPushButton::clicked, this, [this, index] {
            pressed_ = index;
            SetModalResult(mrOk);
        });
        buttons_.push_back(b);
        buttonFlow_->AddControl(b)->Flags = 1;
    }
    default_ = defaultIndex;
    Relayout(border_);
}

void TButtonListDialog::showEvent(QShowEvent* event) {
    TLayoutDialog::showEvent(event);
    if (default_ >= 0 && default_ < static_cast<int>(buttons_.size())) {
        buttons_[default_]->setDefault(true);
        buttons_[default_]->setFocus();
    }
}

TQyeryWindow::TQyeryWindow(QWidget* owner) : TButtonListDialog(owner) {
    Image->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(QuestionIconSize, QuestionIconSize));
    MsgLabel = new TlayoutLabel(MPanel);
    MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
    BuildLayouts(MsgLabel);
}

void TQyeryWindow::Prepare(const std::string& caption, const std::string& message, int defaultIndex,
                           const std::vector<std::string>& captions) {
    Fill(caption, message, defaultIndex, captions);
}

int TQyeryWindow::Execute(const std::string& caption, const std::string& message, QWidget* owner,
                          int defaultIndex, const std::vector<std::string>& captions) {
    TQyeryWindow w(owner);
    w.Prepare(caption, message, defaultIndex, captions);
    w.ShowModal();
    return w.PressedIndex();
}

TMessageDialog::TMessageDialog(QWidget* owner) : TButtonListDialog(owner) {
    MsgPanel = new QWidget(MPanel);
    MsgPanel->setObjectName(QStringLiteral("_Panel"));
    MsgLabel = new TlayoutLabel(MsgPanel);
    MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
    BuildLayouts(MsgPanel);
}

void TMessageDialog::FitMessage() {
    MsgLabel->move(0, 0);
    MsgPanel->resize(MsgLabel->size());
}

void TMessageDialog::Prepare(int iconKind, const std::string& caption, int defaultIndex,
                             const std::vector<std::string>& captions, const std::string& message) {
    static const QStyle::StandardPixmap icons[] = {
        QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
        QStyle::SP_MessageBoxQuestion};
    if (iconKind >= 0 && iconKind < 4)
        Image->setPixmap(style()->standardIcon(icons[iconKind], nullptr, this).pixmap(QuestionIconSize, QuestionIconSize));
    else
        Image->clear();
    Fill(caption, message, defaultIndex, captions);
}

int TMessageDialog::Execute(int iconKind, const std::string& caption, QWidget* owner, int defaultIndex,
                            const std::vector<std::string>& captions, const std::string& message) {
    TMessageDialog w(owner);
    w.Prepare(iconKind, caption, defaultIndex, captions, message);
    w.ShowModal();
    return w.PressedIndex();
}

} // namespace korvane
