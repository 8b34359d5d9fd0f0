#include "gridbase/TableProperties.h"

#include "core/Dictionary.h"
#include "core/Seam.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "gridbase/BaseGridFrame.h"
#include "gridbase/FontFrames.h"
#include "gridbase/GridFonts.h"
#include "gridbase/TableDefaultsApplier.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace korvane {

namespace {

struct TRegisteredPage {
    std::string Caption;
    TBasePropertyFrame* Page;
};

std::vector<TRegisteredPage>& PageRegistry() {
    static std::vector<TRegisteredPage> registry;
    return registry;
}

std::function<int(TTxtWndProperties&)>& Runner() {
    static std::function<int(TTxtWndProperties&)> runner;
    return runner;
}

std::string Text(const char* term, const char* def) {
    return Dictionary().GetText(term, def);
}

} // namespace

const std::vector<int>& TableFontSizes() {
    static const std::vector<int> sizes = {4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26};
    return sizes;
}

int FontSizeIndex(int size) {
    const std::vector<int>& sizes = TableFontSizes();
    const auto it = std::lower_bound(sizes.begin(), sizes.end(), size);
    return it == sizes.end() ? -1 : static_cast<int>(it - sizes.begin());
}

int FontSizeAt(int index) {
    const std::vector<int>& sizes = TableFontSizes();
    return index >= 0 && index < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(index)] : 8;
}

void BuildFontSizeMenu(QMenu* menu, const std::function<void(int index)>& onClick) {
    auto* group = new QActionGroup(menu);
    const std::vector<int>& sizes = TableFontSizes();
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
        QAction* item = menu->addAction(QString::number(sizes[static_cast<size_t>(i)]));
        item->setCheckable(true);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, menu, [onClick, i] { onClick(i); });
    }
}

void RegisterTablePropertyPage(const std::string& caption, TBasePropertyFrame* page) {
    if (page)
        PageRegistry().push_back({caption, page});
}

void SetTablePropertiesRunner(std::function<int(TTxtWndProperties&)> runner) {
    Runner() = std::move(runner);
}

TTxtWndProperties::TTxtWndProperties(TBaseGrFrame& frame, bool defaultsMode, int kind, QWidget* parent)
    : QDialog(parent), frame_(&frame), defaultsMode_(defaultsMode), kind_(kind) {
    setObjectName(QStringLiteral("TxtWndProperties"));
    auto* outer = new QVBoxLayout(this);
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    outer->addWidget(pageControl_);

    drawingTab_ = new QWidget;
    drawingTab_->setObjectName(QStringLiteral("drawingTabSheet"));
    auto* drawing = new QVBoxLayout(drawingTab_);

    fzGroupBox_ = new QGroupBox(drawingTab_);
    auto* fz = new QGridLayout(fzGroupBox_);
    fontSizeLabel_ = new QLabel(fzGroupBox_);
    fsComboBox_ = new QComboBox(fzGroupBox_);
    fsComboBox_->setObjectName(QStringLiteral("FsComboBox"));
    for (int size : TableFontSizes())
        fsComboBox_->addItem(QString::number(size));
    selectionLabel_ = new QLabel(fzGroupBox_);
    sfColorButton_ = new TColorButton(fzGroupBox_);
    sfColorButton_->setObjectName(QStringLiteral("SFColorButton"));
    fz->addWidget(fontSizeLabel_, 0, 0);
    fz->addWidget(fsComboBox_, 0, 1);
    fz->addWidget(selectionLabel_, 1, 0);
    fz->addWidget(sfColorButton_, 1, 1);
    drawing->addWidget(fzGroupBox_);

    drawingGroupBox_ = new QGroupBox(drawingTab_);
    auto* switches = new QVBoxLayout(drawingGroupBox_);
    auto check = [](QWidget* parent, QLayout* layout, const char* name) {
        auto* box = new QCheckBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        return box;
    };
    cbxArrows = check(drawingGroupBox_, switches, "cbxArrows");
    cbxCells = check(drawingGroupBox_, switches, "cbxCells");
    cbxFreshRates = check(drawingGroupBox_, switches, "cbxFreshRates");
    cbxShowSpread = check(drawingGroupBox_, switches, "cbxShowSpread");
    drawing->addWidget(drawingGroupBox_);

    lastDigitGroupBox_ = new QGroupBox(drawingTab_);
    auto* digits = new QHBoxLayout(lastDigitGroupBox_);
    excessLabel_ = new QLabel(lastDigitGroupBox_);
    lstExcessSpinEdit = new QSpinBox(lastDigitGroupBox_);
    lstExcessSpinEdit->setRange(100, 200);
    lstExcessSpinEdit->setValue(120);
    digits->addWidget(excessLabel_);
    digits->addWidget(lstExcessSpinEdit);
    digits->addWidget(new QLabel(QStringLiteral("%"), lastDigitGroupBox_));
    fsBoldCheckBox = check(lastDigitGroupBox_, digits, "fsBoldCheckBox");
    fsItalicCheckBox = check(lastDigitGroupBox_, digits, "fsItalicCheckBox");
    fsUnderlineCheckBox = check(lastDigitGroupBox_, digits, "fsUnderlineCheckBox");
    fsStrikeOutCheckBox = check(lastDigitGroupBox_, digits, "fsStrikeOutCheckBox");
    drawing->addWidget(lastDigitGroupBox_);

    auto* fonts = new QHBoxLayout;
    cellFontFrame_ = new TColorwndFntFrame(drawingTab_);
    cellFontFrame_->setObjectName(QStringLiteral("sysFNTPanel"));
    headerFontFrame_ = new TColorwndFntFrame(drawingTab_);
    headerFontFrame_->setObjectName(QStringLiteral("FNTPanel"));
    fonts->addWidget(cellFontFrame_);
    fonts->addWidget(headerFontFrame_);
    drawing->addLayout(fonts);
    drawing->addStretch();
    pageControl_->addTab(drawingTab_, QString());

    // Kind 0 is the spreadsheet, 1 the long quotes grid, 2 every other grid.
    fzGroupBox_->setVisible(kind_ != 0);
    drawingGroupBox_->setVisible(kind_ == 0 || kind_ == 1);
    cbxShowSpread->setVisible(kind_ == 0);
    lastDigitGroupBox_->setVisible(kind_ == 0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setDefault(true);
    defaultButton_ = new QPushButton(this);
    defaultButton_->setObjectName(QStringLiteral("DefaultlayoutBitBtn"));
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(okButton_);
    buttons->addWidget(defaultButton_);
    buttons->addWidget(cancelButton_);
    outer->addLayout(buttons);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaultButton_, &QPushButton::clicked, this, [this] {
        const std::string question =
            Dictionary().TextById(40107, "You really want to use these properties by default");
        if (Confirm ? Confirm(question) : TConfirmWindow::Execute(question, this) == mrOk)
            ApplyAsDefault();
    });
}

TTxtWndProperties::~TTxtWndProperties() {
    // Closed without done (the owner went first): the pages still go back untouched.
    if (!released_) {
        for (TBasePropertyFrame* page : pages_)
            page->CancelPage();
        Release();
    }
}

void TTxtWndProperties::LocalizeCaptions() {
    ApplyDialogFont(this);
    cellFontFrame_->Localize();
    headerFontFrame_->Localize();
    okButton_->setText(ToQ(Text("ButtonOK", "OK")));
    cancelButton_->setText(ToQ(Text("ButtonCancel", "Cancel")));
    defaultButton_->setText(ToQ(Text("ButtonDefaultProperties", "Set as default")));
    setWindowTitle(ToQ(Text("TxtWndProperties.Caption", "Table properties")));
    fontSizeLabel_->setText(ToQ(Text("TxtWndProperties.FontSizeLabel", "Font size")));
    selectionLabel_->setText(ToQ(Text("TxtWndProperties.SelectionFColorLabel", "Selection Highlight Color")));
    cellFontFrame_->SetGroupCaption(Text("TxtWndProperties.TableFontGroup", "Table font style"));
    headerFontFrame_->SetGroupCaption(Text("TxtWndProperties.HeaderFontGroup", "Header font style"));
    pageControl_->setTabText(0, ToQ(Text("TxtWndProperties.drawingTabSheet.Caption", "Drawing cells")));
    drawingGroupBox_->setTitle(ToQ(Text("TxtWndProperties.gbDrawingMethod.Caption", "Drawing Method")));
    cbxArrows->setText(ToQ(Text("TxtWndProp.chbArrows.Caption", "Arrows")));
    cbxCells->setText(ToQ(Text("TxtWndProp.chbCells.Caption", "Highlights")));
    cbxFreshRates->setText(ToQ(Text("TxtWndProp.chbFreshRates.Caption", "Fresh Rates")));
    cbxShowSpread->setText(QStringLiteral("Show Spread Column"));
    lastDigitGroupBox_->setTitle(ToQ(Text("SpreadSheetproperties.LastDigitGroupBox.Caption", "Last digits")));
    excessLabel_->setText(ToQ(Text("SpreadSheetproperties.ExcessLabel.Caption", "Excess")));
    fsBoldCheckBox->setText(ToQ(Text("fsBold", "Bold")));
    fsItalicCheckBox->setText(ToQ(Text("fsItalic", "Italic")));
    fsUnderlineCheckBox->setText(ToQ(Text("fsUnderline", "Underline")));
    fsStrikeOutCheckBox->setText(ToQ(Text("fsStrikeOut", "StrikeOut")));
}

void TTxtWndProperties::Prepare() {
    TakePages();
    defaultButton_->setVisible(!defaultsMode_);
    LocalizeCaptions();
    pageControl_->tabBar()->setVisible(pageControl_->count() > 1);
    pageControl_->setCurrentIndex(0);
    LoadControls();
}

void TTxtWndProperties::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnOwner(*this);
}

int TTxtWndProperties::exec() {
    Prepare();
    return QDialog::exec();
}

void TTxtWndProperties::TakePages() {
    for (const TRegisteredPage& entry : std::exchange(PageRegistry(), {})) {
        pageControl_->addTab(entry.Page, ToQ(entry.Caption));
        pages_.push_back(entry.Page);
        entry.Page->LoadPage();
    }
}

void TTxtWndProperties::LoadControls() {
    for (auto [panel, font] : {std::pair{cellFontFrame_, &frame_->CellFont()},
                               std::pair{headerFontFrame_, &frame_->HeaderFont()}}) {
        panel->LoadFontStyle(*font);
        panel->SelectFontName(font->Name);
    }
    fsComboBox_->setCurrentIndex(FontSizeIndex(frame_->CellFont().Size));
    sfColorButton_->SetColor(ToQColor(frame_->GridColor()));
    TTableDrawingSettings s;
    if ((kind_ == 0 || kind_ == 1) && frame_->GetDrawingSettings(s)) {
        cbxArrows->setChecked(s.Arrows);
        cbxCells->setChecked(s.Cells);
        cbxFreshRates->setChecked(s.FreshRates);
        cbxShowSpread->setChecked(s.ShowSpread);
        lstExcessSpinEdit->setValue(s.LastDigitsPercent);
        fsBoldCheckBox->setChecked(s.LastDigitsBold);
        fsItalicCheckBox->setChecked(s.LastDigitsItalic);
        fsUnderlineCheckBox->setChecked(s.LastDigitsUnderline);
        fsStrikeOutCheckBox->setChecked(s.LastDigitsStrikeOut);
    }
}

void TTxtWndProperties::ApplyToFrame() {
    for (auto [panel, font] : {std::pair{cellFontFrame_, &frame_->CellFont()},
                               std::pair{headerFontFrame_, &frame_->HeaderFont()}}) {
        panel->SaveFontStyle(*font);
        if (!panel->GetFontName().empty())
            font->Name = panel->GetFontName();
        font->Size = FontSizeAt(fsComboBox_->currentIndex());
    }
    frame_->SetGridColor(FromQColor(sfColorButton_->Color()));
    TTableDrawingSettings s;
    if ((kind_ == 0 || kind_ == 1) && frame_->GetDrawingSettings(s)) {
        s.Arrows = cbxArrows->isChecked();
        s.Cells = cbxCells->isChecked();
        s.FreshRates = cbxFreshRates->isChecked();
        if (kind_ == 0) {
            s.ShowSpread = cbxShowSpread->isChecked();
            s.LastDigitsPercent = lstExcessSpinEdit->value();
            s.LastDigitsBold = fsBoldCheckBox->isChecked();
            s.LastDigitsItalic = fsItalicCheckBox->isChecked();
            s.LastDigitsUnderline = fsUnderlineCheckBox->isChecked();
            s.LastDigitsStrikeOut = fsStrikeOutCheckBox->isChecked();
        }
        frame_->SetDrawingSettings(s);
    }
}

void TTxtWndProperties::ApplyAsDefault() {
    ApplyToFrame();
    frame_->SaveDefaultProperties();
    for (TBasePropertyFrame* page : pages_)
        page->ApplyPageAsDefault();
    frame_->SetDefaultProperties(true);
    frame_->LoadDefaultProperties();
    frame_->RequestRefresh(frame_, 0);
    update();
    if (ITableDefaultsApplier* windows = Seam<ITableDefaultsApplier>())
        windows->ApplyTableDefaults(frame_->GridClassName());
}

void TTxtWndProperties::done(int result) {
    if (!released_) {
        if (result == QDialog::Accepted && defaultsMode_) {
            ApplyAsDefault();
        } else if (result == QDialog::Accepted) {
            ApplyToFrame();
            for (TBasePropertyFrame* page : pages_)
                page->ApplyPage();
        } else {
            for (TBasePropertyFrame* page : pages_)
                page->CancelPage();
        }
        Release();
    }
    QDialog::done(result);
}

void TTxtWndProperties::Release() {
    released_ = true;
    // The pages belong to the program; they only leave their tabs.
    for (TBasePropertyFrame* page : pages_) {
        pageControl_->removeTab(pageControl_->indexOf(page));
        page->hide();
        page->setParent(nullptr);
    }
    pages_.clear();
}

int ShowTableProperties(TBaseGrFrame& frame, bool defaultsMode, int kind) {
    TTxtWndProperties dialog(frame, defaultsMode, kind, frame.window());
    if (Runner()) {
        dialog.Prepare();
        return Runner()(dialog);
    }
    return dialog.exec();
}

} // namespace korvane
