#include "gridbase/PropertyPages.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "gridbase/GridFonts.h"
#include "settings/OrderCondTypeList.h"
#include "settings/ProgramOptions.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Radio buttons in the order left, centre, right against the column alignments 0, 2, 1.
constexpr uint8_t AlignOfButton[] = {0, 2, 1};
int ButtonOfAlign(uint8_t hAlign) {
    return hAlign == 2 ? 1 : (hAlign == 1 ? 2 : 0);
}

TGridColProperty* EntryOf(const QListWidgetItem* item) {
    return item ? static_cast<TGridColProperty*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

TCellsBasePropertyFrame* cellsPage = nullptr;
TOrderCondTypePropertyFrame* rowColourPage = nullptr;

// Widgets must go before the application object; its destructor runs the post routines first.
void FreePages() {
    delete std::exchange(cellsPage, nullptr);
    delete std::exchange(rowColourPage, nullptr);
}

void ScheduleFree() {
    static bool scheduled = false;
    if (!std::exchange(scheduled, true))
        qAddPostRoutine([] {
            FreePages();
            scheduled = false;
        });
}

} // namespace

TCellsBasePropertyFrame::TCellsBasePropertyFrame(QWidget* parent) : TTargetPropertyFrame(parent) {
    auto* outer = new QHBoxLayout(this);
    colListBox_ = new QListWidget(this);
    colListBox_->setObjectName(QStringLiteral("ColListBox"));
    outer->addWidget(colListBox_, 1);
    auto* panel = new QVBoxLayout;
    titleLabel_ = new QLabel(this);
    titleLabel_->setObjectName(QStringLiteral("TitleLabel"));
    panel->addWidget(titleLabel_);
    alignBox_ = new QGroupBox(QStringLiteral("Align"), this);
    auto* radios = new QVBoxLayout(alignBox_);
    hAlign_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(alignBox_);
        hAlign_->addButton(b, i);
        radios->addWidget(b);
    }
    panel->addWidget(alignBox_);
    auto* moves = new QHBoxLayout;
    up_ = new QPushButton(QStringLiteral("Up"), this);
    down_ = new QPushButton(QStringLiteral("Down"), this);
    moves->addWidget(up_);
    moves->addWidget(down_);
    panel->addLayout(moves);
    panel->addStretch();
    outer->addLayout(panel);
    LocalizeCaptions();

    connect(colListBox_, &QListWidget::currentRowChanged, this, [this](int row) { SelectItem(row); });
    connect(colListBox_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_)
            return;
        if (TGridColProperty* entry = EntryOf(item))
            entry->Visible = item->checkState() == Qt::Checked;
    });
    connect(hAlign_, &QButtonGroup::idClicked, this, [this](int id) { AlignClick(id); });
    connect(up_, &QPushButton::clicked, this, [this] { UpClick(); });
    connect(down_, &QPushButton::clicked, this, [this] { DownClick(); });
}

std::string TCellsBasePropertyFrame::Caption() const {
    return Dictionary().GetText("GridCellsPropertyes", "Cells propertyes");
}

void TCellsBasePropertyFrame::LocalizeCaptions() {
    const TDictionary& d = Dictionary();
    alignBox_->setTitle(ToQ(d.GetText("AlignCaptionAlign", "Align")));
    const char* terms[][2] = {{"AlignLeft", "Left"}, {"AlignCentre", "Center"}, {"AlignRight", "Right"}};
    for (int i = 0; i < 3; ++i)
        hAlign_->button(i)->setText(ToQ(d.GetText(terms[i][0], terms[i][1])));
}

std::string TCellsBasePropertyFrame::ItemText(const TGridColProperty& entry) {
    if (entry.Hint.empty() || entry.Hint == entry.Caption)
        return entry.Caption;
    return entry.Caption + " (" + entry.Hint + ")";
}

void TCellsBasePropertyFrame::LoadPage() {
    SetFontRecursive(this, "KOArial");
    if (target_) {
        working_.Assign(*target_);
        working_.SortByPosition();
    }
    filling_ = true;
    colListBox_->clear();
    for (int i = 0; i < working_.Count(); ++i) {
        colListBox_->addItem(QString());
        FillItem(i);
    }
    filling_ = false;
    if (working_.Count() > 0)
        colListBox_->setCurrentRow(0);
    SelectItem(colListBox_->currentRow());
}

void TCellsBasePropertyFrame::FillItem(int row) {
    TGridColProperty& entry = working_.Items(row);
    QListWidgetItem* item = colListBox_->item(row);
    const bool was = std::exchange(filling_, true);
    item->setText(ToQ(ItemText(entry)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(entry.Visible ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(&entry)));
    filling_ = was;
}

void TCellsBasePropertyFrame::SelectItem(int row) {
    const TGridColProperty* entry = EntryOf(colListBox_->item(row));
    if (!entry)
        return;
    titleLabel_->setText(ToQ(entry->Caption));
    hAlign_->button(ButtonOfAlign(entry->HAlign))->setChecked(true);
}

void TCellsBasePropertyFrame::AlignClick(int button) {
    if (TGridColProperty* entry = EntryOf(colListBox_->currentItem()); entry && button >= 0 && button < 3)
        entry->HAlign = AlignOfButton[button];
}

void TCellsBasePropertyFrame::Move(int step) {
    const int row = colListBox_->currentRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= working_.Count())
        return;
    TGridColProperty& a = working_.Items(row);
    TGridColProperty& b = working_.Items(other);
    std::swap(a.ColPosition, b.ColPosition);
    working_.Exchange(row, other);
    FillItem(row);
    FillItem(other);
    colListBox_->setCurrentRow(other);
}

void TCellsBasePropertyFrame::ApplyPage() {
    if (target_)
        target_->Assign(working_);
}

void TCellsBasePropertyFrame::ApplyPageAsDefault() {
    if (!target_)
        return;
    target_->Assign(working_);
    target_->SaveToOptions();
}

TOrderCondTypePropertyFrame::TOrderCondTypePropertyFrame(QWidget* parent) : TTargetPropertyFrame(parent) {
    auto* outer = new QHBoxLayout(this);
    listBox_ = new QListWidget(this);
    listBox_->setObjectName(QStringLiteral("ListBox"));
    outer->addWidget(listBox_, 1);
    auto* panel = new QVBoxLayout;
    colorLabel_ = new QLabel(this);
    colorBox_ = new TColorButton(this);
    colorBox_->setObjectName(QStringLiteral("ColorBox"));
    panel->addWidget(colorLabel_);
    panel->addWidget(colorBox_);
    panel->addStretch();
    outer->addLayout(panel);
    connect(listBox_, &QListWidget::currentRowChanged, this, [this](int row) { SelectItem(row); });
    connect(colorBox_, &TColorButton::ColorChanged, this,
            [this](const QColor& color) { SetSelectedColor(FromQColor(color)); });
}

std::string TOrderCondTypePropertyFrame::Caption() const {
    return Dictionary().GetText("OrderCondTypePropertyFrameFrameCpation", "Grid property");
}

void TOrderCondTypePropertyFrame::LocalizeCaptions() {
    colorLabel_->setText(ToQ(Dictionary().GetText("OrderCondTypePropertyFrameColorLabel", "Color")));
}

void TOrderCondTypePropertyFrame::LoadPage() {
    if (!target_)
        return;
    LocalizeCaptions();
    const QSignalBlocker quiet(listBox_);
    listBox_->clear();
    working_.clear();
    for (int i = 0; i < target_->Count(); ++i) {
        listBox_->addItem(ToQ(target_->Items(i).Title.empty() ? target_->Items(i).Name : target_->Items(i).Title));
        working_.push_back(target_->Items(i).ColorInGrid);
    }
    colorBox_->setEnabled(!working_.empty());
    if (!working_.empty()) {
        listBox_->setCurrentRow(0);
        SelectItem(0);
    }
}

void TOrderCondTypePropertyFrame::SelectItem(int row) {
    if (row >= 0 && row < static_cast<int>(working_.size()))
        colorBox_->SetColor(ToQColor(working_[static_cast<size_t>(row)]));
}

void TOrderCondTypePropertyFrame::SetSelectedColor(TColor color) {
    const int row = listBox_->currentRow();
    if (row >= 0 && row < static_cast<int>(working_.size()))
        working_[static_cast<size_t>(row)] = color;
}

void TOrderCondTypePropertyFrame::ApplyPage() {
    if (!target_)
        return;
    target_->Loaded = true;
    for (int i = 0; i < target_->Count() && i < static_cast<int>(working_.size()); ++i)
        target_->Items(i).ColorInGrid = working_[static_cast<size_t>(i)];
}

void TOrderCondTypePropertyFrame::ApplyPageAsDefault() {
    TProgramOptions* options = ProgramOptions();
    if (!target_ || !options)
        return;
    try {
        for (int i = 0; i < target_->Count() && i < static_cast<int>(working_.size()); ++i)
            options->SetColor(target_->Items(i).OptionKey + "_BkColor", working_[static_cast<size_t>(i)]);
    } catch (const std::exception& e) {
        LogFailure("TOrderCondTypePropertyFrame.ApplyPageAsDefault", e);
    }
}

TCellsBasePropertyFrame& CellsPropertyPage() {
    if (!cellsPage) {
        cellsPage = new TCellsBasePropertyFrame;
        ScheduleFree();
    }
    return *cellsPage;
}

TOrderCondTypePropertyFrame& RowColourPropertyPage() {
    if (!rowColourPage) {
        rowColourPage = new TOrderCondTypePropertyFrame;
        ScheduleFree();
    }
    return *rowColourPage;
}

} // namespace korvane
