#include "core/ui/Symbols.h"

#include "core/ui/BorderLayout.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/QtText.h"
#include "core/ui/SymbolFont.h"

#include <QPushButton>

namespace korvane {

namespace {

std::string lastSymbol;

constexpr int SymbolButtonSize = 32;
constexpr int Columns = 5;
constexpr int Rows = 13;

// The characters of the 65 buttons: 74 to 121, then 161 to 177.
QChar SymbolCode(int index) {
    return QChar(index < 48 ? 74 + index : 161 + index - 48);
}

} // namespace

TSymbols::TSymbols(QWidget* owner) : TLayoutDialog(owner) {
    setContentsMargins(8, 8, 8, 4);
    ButtonPanel = new QWidget(this);
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    CancelButton = new QPushButton(ButtonPanel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setMinimumWidth(50);
    CancelButton->resize(80, 26);
    connect(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    mainPanel = new QWidget(this);
    mainPanel->setObjectName(QStringLiteral("mainPanel"));

    border_ = new TborderLayout(this);
    border_->Host = this;
    border_->SetRegionControl(ButtonPanel, TborderLayout::BottomRegion);
    border_->SetRegionControl(mainPanel, TborderLayout::CentreRegion);

    auto* flow = new TflowLayout(this);
    flow->Host = ButtonPanel;
    flow->Alignment = 2;
    flow->SizeToRow = true;
    flow->Gap = 5;
    flow->LineGap = 5;
    flow->AddControl(CancelButton)->Flags = 1;
    border_->Region(TborderLayout::BottomRegion)->SetLayout(flow);

    auto* grid = new TgridLayout(this);
    grid->Host = mainPanel;
    grid->SetColCount(Columns);
    grid->SetRowCount(Rows);
    const QFont symbolFont = SymbolFont(12);
    for (int i = 0; i < Columns * Rows; ++i) {
        // The button shows the symbol; the picker hands out its character, which charts store.
        const QChar code = SymbolCode(i);
        auto* b = new QPushButton(SymbolGlyph(code), mainPanel);
        b->setProperty("Tag", KeepOwnFontTag);
        b->setProperty("SymbolCode", QString(code));
        b->setFont(symbolFont);
        b->setAutoDefault(false);
        b->resize(SymbolButtonSize, SymbolButtonSize);
        connect(b, &QPushButton::clicked, this, [this, code] {
            symbol_ = QString(code);
            SetModalResult(mrOk);
        });
        grid->SetCellControl(i % Columns, i / Columns, b);
    }
    border_->Region(TborderLayout::CentreRegion)->SetLayout(grid);
    FinishLayout(border_);
}

void TSymbols::Prepare() {
    TCanResizeHook::Detach(this);
    ApplyDialogFont(this);
    setWindowTitle(Term("Symbols.Caption", "Select symbol"));
    CancelButton->setText(Term("ButtonCancel", "Cancel"));
    Relayout(border_);
}

int TSymbols::Execute(std::string& symbol) {
    TSymbols picker;
    picker.Prepare();
    const int result = picker.ShowModal();
    symbol = FromQ(picker.Symbol());
    lastSymbol = symbol;
    return result;
}

std::string LastSymbol() {
    return lastSymbol;
}

} // namespace korvane
