/*
 * Shows a parameter list as rows of a two-column tree and edits the values in place. Each row
 * keeps its kind and its parameter index as column-0 data, with market rows using -1 - list index,
 * so ListOf, EndEdit and ReadInstrumentRows can map a row back to what it edits. A click opens a
 * combo box or a line edit as the item widget of column 1. EndEdit writes an accepted text only
 * into the row; ReadInstrumentRows later copies every row's text into the parameters and derives
 * the instrument, interval and side. SetTradingMode and SetMarket go before FillInstrumentRows,
 * which goes before SetProperties, because the market rows are built from the filled lists.
 */
#include "alerts/ui/ConstantsFrame.h"

#include "core/Dictionary.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "platform/TextCase.h"
#include "script/Signal.h"
#include "script/SignalProperty.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace korvane {

namespace {

// Item data roles on column 0: the row kind, and the parameter index (negative for market rows).
constexpr int KindRole = Qt::UserRole;
constexpr int ParameterRole = Qt::UserRole + 1;
// Row height in pixels; separator rows use RowHeight - 10, that is 11.
constexpr int RowHeight = 21;

// Background of read-only rows; GrayText below fills separator rows.
const QColor InactiveCaption(0xBF, 0xCD, 0xDB);
const QColor GrayText(0x80, 0x80, 0x80);

// The market rows carry -1 - their list's index instead of a parameter index.
enum MarketRow { InstrumentList, IntervalList, SideList };
// Matches the size of marketLists_ and the enum, so the instrument row carries -1, the interval
// row -2 and the side row -3.
constexpr int MarketRowCount = 3;

// Only read-only and separator rows get a background, in both columns; value and list rows keep
// the view's default.
void SetItemBackground(QTreeWidgetItem& item, int kind) {
    if (kind == TSignalCalcPropFrameNEW::ReadOnlyRow || kind == TSignalCalcPropFrameNEW::SeparatorRow)
        for (int c = 0; c < 2; ++c)
            item.setBackground(c, kind == TSignalCalcPropFrameNEW::ReadOnlyRow ? InactiveCaption : GrayText);
}

} // namespace

TSignalCalcPropFrameNEW::TSignalCalcPropFrameNEW(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("SignalCalcPropFrame"));
    // Editing happens only through EditRow on a click, since there are no edit triggers, and the
    // column widths come from FitColumns rather than from the header's stretch.
    VST = new QTreeWidget(this);
    VST->setObjectName(QStringLiteral("VST"));
    VST->setColumnCount(2);
    VST->setRootIsDecorated(false);
    VST->setSelectionBehavior(QAbstractItemView::SelectRows);
    VST->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VST->header()->setStretchLastSection(false);
    // The viewport filter lets eventFilter end an edit on a press elsewhere and refit the columns
    // on a resize.
    VST->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VST);
    connect(VST, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { EditRow(VST->indexOfTopLevelItem(item)); });
    // Names of the market rows, looked up by dictionary id with the English text as fallback.
    static const std::pair<int, const char*> names[MarketRowCount] = {
        {90173, "Instrument"}, {90174, "Interval"}, {90175, "Bid/Ask"}};
    for (int i = 0; i < MarketRowCount; ++i) {
        marketLists_[i] = std::make_unique<TIntegerInListSP>();
        marketLists_[i]->DisplayName = Dictionary().TextById(names[i].first, names[i].second);
    }
    LoadTexts();
}

TSignalCalcPropFrameNEW::~TSignalCalcPropFrameNEW() = default;

// Only stores the market; the rows change when FillInstrumentRows and SetProperties run again.
void TSignalCalcPropFrameNEW::SetMarket(bool fixedInstrument, int32_t instrumentId, int32_t intervalCode,
                                        const std::string& side) {
    fixedInstrument_ = fixedInstrument;
    instrumentId_ = instrumentId;
    intervalCode_ = intervalCode;
    side_ = side;
}

void TSignalCalcPropFrameNEW::FillInstrumentRows() {
    TIntegerInListSP& instruments = *marketLists_[InstrumentList];
    instruments.Items.clear();
    instrumentIds_.clear();
    // Stays -1 when there are no instruments or when a fixed instrument's id isn't found.
    // Otherwise it is the first instrument with that id, or row 0 when the instrument isn't fixed.
    // For ids 4, 7, 7 and a fixed id 7, Value is 1.
    instruments.Value = -1;
    for (int i = 0; i < InstrumentContainer().Count(); ++i) {
        const TInstrumentModel& instrument = InstrumentContainer().Items(i);
        instruments.Items.push_back(instrument.Name());
        instrumentIds_.push_back(instrument.InstrumentId());
        if (fixedInstrument_ ? instrument.InstrumentId() == instrumentId_ && instruments.Value < 0 : i == 0)
            instruments.Value = i;
    }
    TIntegerInListSP& intervals = *marketLists_[IntervalList];
    intervals.Items.clear();
    // The picker's names start at one minute; ticks go by their short name.
    for (int row = 0; row < IntervalCount; ++row)
        intervals.Items.push_back(row > 0 ? IntervalDisplayNameByIndex(row - 1) : IntervalShortName(0));
    // Without a fixed instrument the picker starts on row 0, the ticks entry.
    intervals.Value = fixedInstrument_ ? IntervalRow(intervalCode_) : 0;
    TIntegerInListSP& sides = *marketLists_[SideList];
    sides.Items = {"BID", "ASK"};
    // Row 0 is BID: a fixed side "S" selects BID and any other fixed side selects ASK;
    // ReadInstrumentRows maps them back to "S" and "B".
    sides.Value = !fixedInstrument_ || side_ == "S" ? 0 : 1;
}

void TSignalCalcPropFrameNEW::AddMarketRows() {
    // With a fixed instrument all three rows are read-only, so EditRow ignores them; otherwise
    // they are edited as lists.
    const int kind = fixedInstrument_ ? ReadOnlyRow : ListRow;
    for (int i = 0; i < MarketRowCount; ++i) {
        const TIntegerInListSP& list = *marketLists_[i];
        auto* item = new QTreeWidgetItem(VST, {ToQ(list.DisplayName), ToQ(list.GetAsString())});
        item->setData(0, KindRole, kind);
        item->setData(0, ParameterRole, -1 - i);
        item->setSizeHint(0, QSize(0, RowHeight));
        SetItemBackground(*item, kind);
    }
}

// A negative index picks a market list; otherwise it picks the parameter, or null if that
// parameter isn't an integer-in-list one. Non-negative indices need parameters_, which EditRow
// checks.
const TIntegerInListSP* TSignalCalcPropFrameNEW::ListOf(const QTreeWidgetItem& item) const {
    const int index = item.data(0, ParameterRole).toInt();
    if (index < 0)
        return marketLists_[-1 - index].get();
    return dynamic_cast<const TIntegerInListSP*>(parameters_->GetItem(index));
}

// Each text falls back to its current value, so a key missing from the dictionary keeps the
// TConstantsTexts default.
void TSignalCalcPropFrameNEW::LoadTexts() {
    texts_.Format = Dictionary().GetText("invSparamFormat", texts_.Format);
    texts_.Range = Dictionary().GetText("invParamRange", texts_.Range);
}

// Matches names case-insensitively against the definition's parameters. Returns false without a
// definition or without a match.
bool TSignalCalcPropFrameNEW::IsReadOnlyProperty(const TSignalProperty& parameter) const {
    if (!definition_)
        return false;
    bool readOnly = false;
    const std::string name = UpperCase(parameter.Name);
    for (int i = 0; i < definition_->Parameters.Count(); ++i) {
        const TSignalProperty* p = definition_->Parameters.GetItem(i);
        if (UpperCase(p->Name) == name)
            readOnly = p->ReadOnly; // the last match decides
    }
    return readOnly;
}

void TSignalCalcPropFrameNEW::SetProperties(TSignalPropertyList* parameters) {
    // Closes the editor first, because VST->clear() deletes the item it sits on and editItem_
    // would dangle.
    CloseEditor();
    parameters_ = parameters;
    VST->clear();
    VST->setHeaderLabels({Term("SignalCalcPropFrame.NameOfParameter", "Name"),
                          Term("SignalCalcPropFrame.ValueOfParameter", "Value")});
    // Market rows come first, so in trading mode the parameter rows start at tree row 3;
    // ParameterRole, not the row number, links a row to its parameter.
    if (tradingMode_)
        AddMarketRows();
    // A null list leaves only the market rows, if there are any.
    const int count = parameters ? parameters->Count() : 0;
    for (int i = 0; i < count; ++i) {
        TSignalProperty* p = parameters->GetItem(i);
        const bool unnamed = p->DisplayName == "-";
        // Read-only wins over unnamed, and unnamed wins over list. An unnamed read-only parameter
        // is therefore a greyed row with an empty name that still shows its value, not a
        // separator.
        int kind = ValueRow;
        if (IsReadOnlyProperty(*p))
            kind = ReadOnlyRow;
        else if (unnamed)
            kind = SeparatorRow;
        else if (dynamic_cast<TIntegerInListSP*>(p))
            kind = ListRow;
        auto* item = new QTreeWidgetItem(VST, {unnamed ? QString() : ToQ(p->DisplayName),
                                               kind == SeparatorRow ? QString() : ToQ(p->GetAsString())});
        item->setData(0, KindRole, kind);
        item->setData(0, ParameterRole, i);
        item->setSizeHint(0, QSize(0, kind == SeparatorRow ? RowHeight - 10 : RowHeight));
        SetItemBackground(*item, kind);
    }
    FitColumns();
}

int TSignalCalcPropFrameNEW::RowKind(int row) const {
    const QTreeWidgetItem* item = VST->topLevelItem(row);
    // -1 for a row number outside the tree.
    return item ? item->data(0, KindRole).toInt() : -1;
}

// Writes every row's column-1 text back with SetAsString, with market rows going into their lists;
// separators and indices past the list's end are skipped. Outside trading mode there are no market
// rows, and the market values stay as set.
void TSignalCalcPropFrameNEW::ReadInstrumentRows() {
    for (int r = 0; r < VST->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = VST->topLevelItem(r);
        const int index = item->data(0, ParameterRole).toInt();
        if (index < 0)
            marketLists_[-1 - index]->SetAsString(FromQ(item->text(1)));
        else if (parameters_ && RowKind(r) != SeparatorRow && index < parameters_->Count())
            parameters_->GetItem(index)->SetAsString(FromQ(item->text(1)));
    }
    if (!tradingMode_)
        return;
    const int instrument = marketLists_[InstrumentList]->Value;
    // An out-of-range choice, such as -1 with no instruments, keeps the previous instrument id.
    if (instrument >= 0 && instrument < static_cast<int>(instrumentIds_.size()))
        instrumentId_ = instrumentIds_[static_cast<size_t>(instrument)];
    const int interval = marketLists_[IntervalList]->Value;
    if (interval >= 0 && interval < IntervalCount)
        intervalCode_ = IntervalCodes[static_cast<size_t>(interval)];
    // Side list row 0 (BID) gives "S"; row 1 (ASK) gives "B".
    side_.assign(1, marketLists_[SideList]->Value == 0 ? 'S' : 'B');
}

void TSignalCalcPropFrameNEW::EditRow(int row) {
    QTreeWidgetItem* item = VST->topLevelItem(row);
    const int kind = RowKind(row);
    // Ignores a missing row, the row already open, read-only and separator rows, and parameter
    // rows when no list is set.
    if (!item || item == editItem_ || (kind != ValueRow && kind != ListRow) ||
        (!parameters_ && item->data(0, ParameterRole).toInt() >= 0))
        return;
    // An open edit must be accepted first; a refused one keeps its editor, and this row stays
    // closed.
    if (Editing() && !EndEdit())
        return;
    if (kind == ListRow) {
        auto* combo = new QComboBox;
        const TIntegerInListSP* list = ListOf(*item);
        for (const std::string& text : list->Items)
            combo->addItem(ToQ(text));
        // Selects the item whose text the row shows.
        combo->setCurrentText(item->text(1));
        editor_ = combo;
    } else {
        auto* edit = new QLineEdit(item->text(1));
        edit->selectAll();
        editor_ = edit;
    }
    editor_->setObjectName(QStringLiteral("ValueEditor"));
    editor_->installEventFilter(this);
    editItem_ = item;
    VST->setCurrentItem(item);
    // The editor becomes the item widget over column 1; the row text stays unchanged until EndEdit
    // accepts.
    VST->setItemWidget(item, 1, editor_);
    editor_->setFocus();
    // The list opens at once, but only when the editor is already shown.
    if (auto* combo = qobject_cast<QComboBox*>(editor_); combo && combo->isVisible())
        combo->showPopup();
}

bool TSignalCalcPropFrameNEW::EndEdit() {
    if (!editor_)
        return true;
    const auto* combo = qobject_cast<QComboBox*>(editor_);
    const QString text = combo ? combo->currentText() : static_cast<QLineEdit*>(editor_)->text();
    // Only line edits are checked, because a combo's text is always one of its items. Line edits
    // sit only on value rows, and those always have a parameter.
    if (!combo) {
        const TSignalProperty* p = parameters_->GetItem(editItem_->data(0, ParameterRole).toInt());
        if (std::optional<std::string> error = CheckConstantText(*p, FromQ(text), texts_)) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Input error"), ToQ(*error),
                            QMessageBox::Ok, this);
            box.exec();
            editor_->setFocus();
            return false;
        }
    }
    // An accepted text only updates the row; the parameter gets it in ReadInstrumentRows, so
    // nothing is written until then.
    editItem_->setText(1, text);
    CloseEditor();
    return true;
}

void TSignalCalcPropFrameNEW::CancelEdit() {
    CloseEditor();
}

void TSignalCalcPropFrameNEW::CloseEditor() {
    if (!editor_)
        return;
    // The filter is removed first so no more key presses of the closing editor reach eventFilter.
    // editor_ is cleared before the removal, so Editing() is false from here on.
    editor_->removeEventFilter(this);
    editor_ = nullptr;
    // The view frees the editor later: this may run inside one of its own key presses.
    VST->removeItemWidget(editItem_, 1);
    editItem_ = nullptr;
    // Focus returns to the tree so the arrow keys move its rows.
    VST->setFocus();
}

bool TSignalCalcPropFrameNEW::eventFilter(QObject* watched, QEvent* event) {
    // A press elsewhere first ends the open edit; a refused value keeps the press from landing.
    if (watched == VST->viewport() && event->type() == QEvent::MouseButtonPress && Editing()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // itemAt is null on empty space, so a press there also ends the edit; a press on the
        // edited row passes through.
        if (VST->itemAt(press->position().toPoint()) != editItem_ && !EndEdit())
            return true;
    }
    // The columns share the viewport's width, whatever changed it (the frame, a scroll bar).
    if (watched == VST->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* combo = qobject_cast<QComboBox*>(editor_);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The key is consumed either way; a refused text keeps the editor open after the
            // message.
            EndEdit();
            return true;
        case Qt::Key_Escape:
            // Escape drops the typed text, and the row keeps its old value.
            CancelEdit();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Shift+arrow, and arrows while a combo's list is open, go to the editor itself.
            if (key->modifiers() & Qt::ShiftModifier || (combo && combo->view()->isVisible()))
                return false;
            // Otherwise the edit ends and the selection moves one row, stopping at the ends; the
            // new row is selected but not opened.
            if (EndEdit()) {
                const int row =
                    VST->indexOfTopLevelItem(VST->currentItem()) + (key->key() == Qt::Key_Up ? -1 : 1);
                if (row >= 0 && row < VST->topLevelItemCount())
                    VST->setCurrentItem(VST->topLevelItem(row));
            }
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSignalCalcPropFrameNEW::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitColumns();
}

void TSignalCalcPropFrameNEW::FitColumns() {
    int w = VST->viewport()->width();
    // Splits the viewport 60 / 40, less 2 pixels per column; a 300-pixel viewport gives 178 and
    // 118.
    VST->setColumnWidth(0, int(std::lround(w * 0.6)) - 2);
    VST->setColumnWidth(1, int(std::lround(w * 0.4)) - 2);
}

} // namespace korvane
