/*
 * Runs the comment editor dialog. It has a tool bar with font name, size, style and alignment
 * buttons, a colour bar, a plain-text box and the dialog buttons, arranged by flow and border
 * layouts. LoadFromComment copies a comment's look and text into the controls. Each user change
 * calls Preview, which restyles the whole text box to show the edited look. On close, done passes
 * TakeEdits callbacks that either write the controls into the comment through ApplyToComment or
 * store them as option defaults through SetAsDefault. ShowPlainTextEditor performs the steps in
 * order: body, mode, load, Execute.
 */
#include "dialogs/PlainTextEditor.h"

#include "chart/PlainText.h"
#include "chartwin/ChartBody.h"
#include "core/NumberText.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/SelfSizingControls.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/QtText.h"
#include "core/ui/DialogColors.h"
#include "dialogs/EditTargets.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "shell/WindowManager.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {

// These codes are the button group's ids and the comment's Alignment values. Right is 1 and centre
// is 2.
constexpr int AlignLeftCode = 0, AlignRightCode = 1, AlignCentreCode = 2;

// Four strokes of text aligned left, centre or right.
QIcon AlignmentIcon(int code) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    const int lengths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int len = lengths[i];
        // Left strokes start at x = 2. Right strokes end at x = 13 (14 − len + len − 1). Centred
        // strokes start at (16 − len) / 2, so a length of 6 starts at 5.
        const int x = code == AlignLeftCode ? 2 : code == AlignRightCode ? 14 - len : (16 - len) / 2;
        // The four strokes sit at y = 3, 6, 9 and 12.
        painter.drawLine(x, 3 + i * 3, x + len - 1, 3 + i * 3);
    }
    return QIcon(picture);
}

QToolButton* ToolButton(QToolBar* bar, const char* name, const QString& hint, bool checkable) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

// Model text keeps CR LF between lines; the text box has LF.
QString MemoText(const std::string& text) {
    QString q = ToQ(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}

// Any CR LF is first collapsed, so the expansion of every LF cannot produce CR CR LF. For example,
// "a\nb\r\nc" becomes "a\r\nb\r\nc".
std::string CommentText(const QString& memo) {
    QString q = memo;
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQ(q);
}

} // namespace

TPlainTextEditor::TPlainTextEditor(QWidget* owner) : TLayoutDialog(owner) {
    setObjectName(QStringLiteral("PlainTextEditor"));
    toolsPanel_ = new QWidget(this);
    toolsPanel_->setObjectName(QStringLiteral("toolspanel"));
    auto* standard = new QToolBar(toolsPanel_);
    standard->setObjectName(QStringLiteral("StandardToolBar"));
    FontName = new QComboBox(standard);
    FontName->setObjectName(QStringLiteral("FontName"));
    // The box is editable, so a family missing from the sorted list can still be typed in.
    FontName->setEditable(true);
    FontName->setMaxVisibleItems(10);
    FontName->setToolTip(QStringLiteral("Font Name|Select font name"));
    QStringList families = QFontDatabase::families();
    families.sort();
    FontName->addItems(families);
    FontName->setMinimumWidth(150);
    standard->addWidget(FontName);
    FontSize = new QLineEdit(QStringLiteral("0"), standard);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setToolTip(QStringLiteral("Font Size|Select font size"));
    FontSize->setFixedWidth(32);
    standard->addWidget(FontSize);
    auto* upDown = new QWidget(standard);
    upDown->setObjectName(QStringLiteral("UpDown1"));
    auto* upDownColumn = new QVBoxLayout(upDown);
    upDownColumn->setContentsMargins(0, 0, 0, 0);
    upDownColumn->setSpacing(0);
    // The two arrow buttons step the size by +1 and −1 through StepSize.
    for (const auto& [name, arrow, step] : {std::tuple{"SizeUp", Qt::UpArrow, 1}, {"SizeDown", Qt::DownArrow, -1}}) {
        auto* b = new QToolButton(upDown);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(arrow);
        b->setFixedSize(14, 10);
        connect(b, &QToolButton::clicked, this, [this, s = step] { StepSize(s); });
        upDownColumn->addWidget(b);
    }
    standard->addWidget(upDown);
    standard->addSeparator();
    BoldButton = ToolButton(standard, "BoldButton", QStringLiteral("Bold"), true);
    BoldButton->setText(QStringLiteral("B"));
    ItalicButton = ToolButton(standard, "ItalicButton", QStringLiteral("Italic"), true);
    ItalicButton->setText(QStringLiteral("I"));
    UnderlineButton = ToolButton(standard, "UnderlineButton", QStringLiteral("Underline"), true);
    UnderlineButton->setText(QStringLiteral("U"));
    QFont style = BoldButton->font();
    style.setBold(true);
    BoldButton->setFont(style);
    style.setBold(false);
    style.setItalic(true);
    ItalicButton->setFont(style);
    style.setItalic(false);
    style.setUnderline(true);
    UnderlineButton->setFont(style);
    for (QToolButton* b : {BoldButton, ItalicButton, UnderlineButton})
        b->setProperty("Tag", KeepOwnFontTag);
    standard->addSeparator();
    LeftAlign = ToolButton(standard, "LeftAlign", QStringLiteral("Align Left"), true);
    LeftAlign->setIcon(AlignmentIcon(AlignLeftCode));
    CenterAlign = ToolButton(standard, "CenterAlign", QStringLiteral("Center"), true);
    CenterAlign->setIcon(AlignmentIcon(AlignCentreCode));
    RightAlign = ToolButton(standard, "RightAlign", QStringLiteral("Align Right"), true);
    RightAlign->setIcon(AlignmentIcon(AlignRightCode));
    // The group ids are the alignment codes, so checkedId returns the code directly. Exclusive
    // mode allows at most one pressed button.
    alignments_ = new QButtonGroup(this);
    alignments_->addButton(LeftAlign, AlignLeftCode);
    alignments_->addButton(RightAlign, AlignRightCode);
    alignments_->addButton(CenterAlign, AlignCentreCode);
    alignments_->setExclusive(true);
    standard->adjustSize();

    auto* colours = new QToolBar(toolsPanel_);
    colours->setObjectName(QStringLiteral("ToolBar1"));
    colorLabel_ = new QLabel(colours);
    colorLabel_->setObjectName(QStringLiteral("ColorLabel"));
    colours->addWidget(colorLabel_);
    FontColorBox = new TColorButton(colours);
    FontColorBox->setObjectName(QStringLiteral("FontColorBox"));
    colours->addWidget(FontColorBox);
    bkColorLabel_ = new QLabel(colours);
    bkColorLabel_->setObjectName(QStringLiteral("BkColorLabel"));
    colours->addWidget(bkColorLabel_);
    BackColorBox = new TColorButton(colours);
    BackColorBox->setObjectName(QStringLiteral("BackColorBox"));
    colours->addWidget(BackColorBox);
    Transparent = ToolButton(colours, "transparent", QStringLiteral("Transparent background"), true);
    Transparent->setText(QStringLiteral("T"));
    for (TColorButton* box : {FontColorBox, BackColorBox})
        box->SetPalette(StandardPalette(), 5, QString());
    colours->adjustSize();

    standardBar_ = standard;
    colourBar_ = colours;
    auto* toolsFlow = new TflowLayout(this);
    toolsFlow->Host = toolsPanel_;
    toolsFlow->Alignment = 0;
    toolsFlow->Gap = 2;
    toolsFlow->LineGap = 2;
    toolsFlow->AddControl(standard)->Flags = 1;
    toolsFlow->AddControl(colours)->Flags = 1;

    MainPanel = new QWidget(this);
    MainPanel->setObjectName(QStringLiteral("mainPanel"));
    auto* fill = new QVBoxLayout(MainPanel);
    fill->setContentsMargins(2, 2, 2, 2);
    Memo = new QTextEdit(MainPanel);
    Memo->setObjectName(QStringLiteral("Memo"));
    // Rich text is refused, so the only formatting is what Preview applies to the whole document.
    Memo->setAcceptRichText(false);
    Memo->setProperty("Tag", KeepOwnFontTag);
    fill->addWidget(Memo);
    MainPanel->resize(400, 180);

    Buttons = BuildDialogButtons(*this);
    // "Set as default" stores the defaults at once, without waiting for the dialog to close.
    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });
    Localize();

    // clicked and textEdited fire only on user actions. The setChecked and setText calls in
    // LoadFromComment and StepSize therefore do not preview, and those methods call Preview
    // themselves.
    for (QToolButton* b : {BoldButton, ItalicButton, UnderlineButton, LeftAlign, CenterAlign, RightAlign})
        connect(b, &QToolButton::clicked, this, [this] { Preview(); });
    connect(FontName, &QComboBox::currentTextChanged, this, [this] { Preview(); });
    connect(FontSize, &QLineEdit::textEdited, this, [this] { Preview(); });
    connect(FontColorBox, &TColorButton::ColorChanged, this, [this] { Preview(); });
    connect(BackColorBox, &TColorButton::ColorChanged, this, [this] { Preview(); });
    connect(Transparent, &QToolButton::clicked, this, [this] { TransparentClicked(); });

    // The tool panel goes at the top, the text panel in the centre and the buttons at the bottom.
    top_ = new TborderLayout(this);
    top_->Host = this;
    top_->SetRegion(TborderLayout::TopRegion, toolsPanel_, toolsFlow);
    top_->Region(TborderLayout::TopRegion)->Flags = 1;
    top_->SetRegionControl(MainPanel, TborderLayout::CentreRegion);
    top_->SetRegion(TborderLayout::BottomRegion, Buttons.Panel, Buttons.Flow);
    FinishLayout(top_);
}

void TPlainTextEditor::LoadFromComment(TplainText* comment) {
    // A null comment clears comment_ and leaves the controls at their built defaults.
    comment_ = comment;
    if (!comment)
        return;
    const TFontDesc& font = comment->Font;
    // The preview font is seeded from the comment, so any font fields without a control carry over
    // through EditedFont.
    previewFont_ = font;
    FontSize->setText(QString::number(font.Size));
    FontName->setCurrentText(ToQ(font.Name));
    BoldButton->setChecked(font.Bold);
    ItalicButton->setChecked(font.Italic);
    UnderlineButton->setChecked(font.Underline);
    // Another alignment presses none of the three.
    alignments_->setExclusive(false);
    for (QAbstractButton* b : alignments_->buttons())
        b->setChecked(alignments_->id(b) == comment->Alignment);
    alignments_->setExclusive(true);
    FontColorBox->SetColor(ToQColor(font.Color));
    // The background box shows GetTextColor(), and ApplyToComment writes it back to TextColor.
    BackColorBox->SetColor(ToQColor(comment->GetTextColor()));
    Transparent->setChecked(comment->Transparent);
    BackColorBox->setEnabled(!comment->Transparent);
    Memo->setPlainText(MemoText(comment->Text));
    Preview();
}

int TPlainTextEditor::PressedAlignment() const {
    return alignments_->checkedId();
}

TFontDesc TPlainTextEditor::EditedFont(TFontDesc font) const {
    int size = 0;
    // The text is trimmed and must be a positive integer. " 12 " sets 12, while "0" or "abc" keep
    // the incoming size.
    if (TryParseInt(FromQ(FontSize->text().trimmed()), size) && size > 0)
        font.Size = size;
    font.Name = FromQ(FontName->currentText());
    font.Bold = BoldButton->isChecked();
    font.Italic = ItalicButton->isChecked();
    font.Underline = UnderlineButton->isChecked();
    font.Color = FromQColor(FontColorBox->Color());
    return font;
}

void TPlainTextEditor::Preview() {
    // The text is taken before the font change and set again after it, so the whole text takes the
    // new font. setPlainText drops the block format, which is why alignment is merged last.
    const QString text = Memo->toPlainText();
    // previewFont_ accumulates the edits, so a bad size entry keeps the last good size.
    previewFont_ = EditedFont(previewFont_);
    Memo->setFont(ToQFont(previewFont_));
    QPalette p = Memo->palette();
    p.setColor(QPalette::Text, FontColorBox->Color());
    Memo->setPalette(p);
    Memo->setPlainText(text);
    const int code = PressedAlignment();
    // -1 (no button pressed) falls through to left alignment.
    const Qt::Alignment a = code == AlignRightCode    ? Qt::AlignRight
                            : code == AlignCentreCode ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    // A cursor over the whole document merges the alignment into every paragraph.
    QTextCursor all(Memo->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(a);
    all.mergeBlockFormat(block);
}

void TPlainTextEditor::TransparentClicked() {
    BackColorBox->setEnabled(!Transparent->isChecked());
    Preview();
}

void TPlainTextEditor::StepSize(int delta) {
    int size = 0;
    // When the text does not parse, the step starts from the preview font's size. For example,
    // "abc" with size 10 and a step of −1 gives 9.
    if (!TryParseInt(FromQ(FontSize->text().trimmed()), size))
        size = previewFont_.Size;
    // The result is clamped to 1..72, so 72 + 1 stays 72 and 1 − 1 stays 1.
    FontSize->setText(QString::number(std::clamp(size + delta, 1, 72)));
    Preview();
}

void TPlainTextEditor::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    setWindowTitle(Term("PlainTextEditor.Caption", "Edit comments"));
    // The spaces pad the captions apart from the colour buttons next to them.
    colorLabel_->setText(QStringLiteral("   ") + Term("PlainTextEditor.ColorLabel.Caption", "Text color") +
                         QStringLiteral("   "));
    bkColorLabel_->setText(QStringLiteral("   ") +
                           Term("PlainTextEditor.BkColorLabel.Caption", "Background color") + QStringLiteral(" "));
    const QString other = Term("OtherBtnCaption", "Other");
    FontColorBox->SetOtherCaption(other);
    BackColorBox->SetOtherCaption(other);
    // The tool bars and their panel take the new captions' room.
    standardBar_->adjustSize();
    colourBar_->adjustSize();
    // The panel is as wide as the wider bar plus 4. Its height is both bars stacked plus 6. The
    // text panel is then made the same width.
    toolsPanel_->resize(std::max(standardBar_->width(), colourBar_->width()) + 4,
                        standardBar_->height() + colourBar_->height() + 6);
    MainPanel->resize(toolsPanel_->width(), MainPanel->height());
}

int TPlainTextEditor::Execute() {
    // In defaults mode the "Set as default" button and the text panel are hidden, and the centre
    // region is emptied.
    ShowDefaultButton(Buttons, !defaultsMode_);
    MainPanel->setVisible(!defaultsMode_);
    top_->SetRegionControl(defaultsMode_ ? TLayoutControl() : TLayoutControl(MainPanel),
                           TborderLayout::CentreRegion);
    Localize();
    if (defaultsMode_)
        setMinimumSize(0, 0);
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

void TPlainTextEditor::showEvent(QShowEvent* event) {
    TLayoutDialog::showEvent(event);
    // The text box gets the focus when it is shown. In defaults mode it is hidden, so the font
    // name gets it instead.
    if (Memo->isVisibleTo(this))
        Memo->setFocus();
    else
        FontName->setFocus();
}

void TPlainTextEditor::ApplyToComment() {
    // This starts from the comment's own font, so any fields without a control are kept.
    comment_->Font = EditedFont(comment_->Font);
    // When no alignment button is pressed, the comment keeps its alignment.
    if (PressedAlignment() >= 0)
        comment_->Alignment = PressedAlignment();
    comment_->TextColor = FromQColor(BackColorBox->Color());
    comment_->Transparent = Transparent->isChecked();
    comment_->Text = CommentText(Memo->toPlainText());
}

void TPlainTextEditor::SetAsDefault() {
    // Nothing is written unless the user confirms the new defaults, and nothing happens without
    // program options.
    if (!ConfirmNewDefaults(this))
        return;
    TProgramOptions* options = ProgramOptions();
    if (!options)
        return;
    TtreePrList& root = options->OptionTree();
    if (PressedAlignment() >= 0)
        SetEditedInt(root, "Comments_Aligment", PressedAlignment());
    SetEditedBool(root, "Comments_isTransparent", Transparent->isChecked());
    SetEditedColor(root, "Comments_TxtBkClr", FromQColor(BackColorBox->Color()));
    // The font option is rebuilt over its current stored value, so fields without a control keep
    // their option values.
    SetEditedFont(root, "Comments_Font", EditedFont(root.GetFont("Comments_Font")));
    ApplyEditedOptions(root);
    if (comment_)
        comment_->SetOwnLook(false);
    if (body_)
        body_->RepaintPanes();
    WindowManager().NotifyDefaultsChanged("TplainText");
}

void TPlainTextEditor::done(int result) {
    TakeEdits(result, {.DefaultsMode = defaultsMode_,
                       .HasTarget = defaultsMode_ || comment_ != nullptr,
                       .SaveDefaults = [this] { SetAsDefault(); },
                       .WriteObject = [this] { ApplyToComment(); }});
    // body_ is cleared only after TakeEdits, so a SetAsDefault run from there can still repaint
    // the body.
    body_ = nullptr;
    TLayoutDialog::done(result);
}

int ShowPlainTextEditor(bool defaultsMode, TGrFrameSet* body, TplainText* comment) {
    // The dialog lives on the stack for this call and returns Execute's modal result. The comment
    // is not owned.
    TPlainTextEditor editor;
    editor.SetBody(body);
    editor.SetDefaultsMode(defaultsMode);
    editor.LoadFromComment(comment);
    return editor.Execute();
}

} // namespace korvane
