/*
 * Shows the currency reference rates as a long spreadsheet with one row per currency pair.
 * TakeSnapshot keeps only each row's pair names and the newest receive time among the pairs'
 * dealing quotes. Every cell, sort key and colour then finds the record again by pair, so the grid
 * always shows the container's current values. The model supplies texts, comparisons and
 * backgrounds, while the delegate paints the bid and ask cells from the record and its live quote.
 * The popup menu and left clicks on rate cells open order, alert and property dialogs. Draw flags,
 * colours and layout are kept in program options and in the window XML.
 */
#include "grids/ui/DealingRatesLongFrame.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"
#include "core/VarParser.h"
#include "core/ui/QtText.h"
#include "core/ui/SymbolFont.h"
#include "gridbase/GridFonts.h"
#include "gridbase/TableProperties.h"
#include "grids/LongRates.h"
#include "grids/SpreadSheetLayout.h"
#include "grids/ui/GridFrameHelpers.h"
#include "grids/ui/QuoteOrders.h"
#include "grids/ui/SetPriceAlert.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "orders/EntryOrderRules.h"
#include "orders/ui/OrderRequestWinEx.h"
#include "settings/ProgramOptions.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace korvane {

namespace {

// Field names in creation order, with initial widths and header terms.
struct TLongRateColumn {
    // Name of the model column, and the key used for captions, layout entries and dictionary
    // lookups.
    const char* field;
    int width;
    // Text whose width becomes the column's width mask.
    const char* sample;
    // Fallback header and hint texts, used when the dictionary has no entry.
    const char* captionDefault;
    const char* hintDefault;
};

// The order of these entries is the order in which model columns are created. LocalizeCaptions
// also walks them in this order and copies captions into the default column list by index, so
// reordering the entries changes which default entry gets which caption.
const TLongRateColumn LongRateColumns[] = {
    {"Cur1", 40, "EUR", "Cur1", "Currency1"},
    {"Cur2", 40, "EUR", "Cur2", "Currency2"},
    {"LastSellRate", 70, "9.9999", "Bid (Sell)", "Bid (Sell)"},
    {"LastBuyRate", 70, "9.9999", "Ask (Buy)", "Ask (Buy)"},
    {"Spread", 70, "99", "Spread", "Spread"},
    {"UpdateDate", 50, "00:00:00", "Update Date", "UpdateDate"},
    {"High", 50, "9.9999", "High", "High"},
    {"Low", 50, "9.9999", "Low", "Low"},
    {"InterestBuy", 70, "9.9999", "Interest Buy", "InterestBuy"},
    {"InterestSell", 70, "9.9999", "Interest Sell", "InterestSell"},
    {"PipValue", 50, "9.9999", "Pip Value", "PipValue"},
};

// These are the two columns the delegate paints itself; in the model their text is only blank
// filler.
bool IsRateField(const std::string& field) {
    return field == "LastSellRate" || field == "LastBuyRate";
}

// Text that cannot be parsed becomes -1e99, so an empty or malformed rate sorts below every real
// one.
double NumberOf(const std::string& text) {
    double v = 0;
    return TryRateTextToFloat(text, v) ? v : -1e99;
}

// A spread that cannot be parsed counts as 0, so it sorts together with a zero spread.
int SpreadOf(const TCurrencyReferenceRatesModel& r) {
    int spread = 0;
    return TryParseInt(SpreadText(r.BuyShown.Text(), r.SellShown.Text()), spread) ? spread : 0;
}

// Null when the instrument has no dealing quote; callers then treat the move as 0.
const TDealingRatesModel* QuoteOf(const TCurrencyReferenceRatesModel& r) {
    return DealingRatesContainer().FindByInstrumentId(r.InstrumentIdText);
}

} // namespace

// Cells, order and colours of the long grid's rows.
class TDealingRatesLongModel : public TGridModel {
public:
    explicit TDealingRatesLongModel(TDealingRatesLongFrame& frame) : frame_(frame) {}

    // row is a source row; the frame looks its pair up again each time.
    std::string CellText(int row, int column) const override {
        return frame_.CellText(row, Column(column).FieldName);
    }

    // If the pair has left the container since the snapshot, the comparison returns equal, so such
    // rows keep their relative place. Currency columns compare locale-aware; all other columns
    // compare as numbers.
    int CompareRows(int a, int b, int column) const override {
        const TCurrencyReferenceRatesModel* x = frame_.SourceRecord(a);
        const TCurrencyReferenceRatesModel* y = frame_.SourceRecord(b);
        if (!x || !y)
            return 0;
        const std::string& field = Column(column).FieldName;
        if (field == "Cur1" || field == "Cur2")
            return QString::localeAwareCompare(ToQ(frame_.CellText(a, field)),
                                               ToQ(frame_.CellText(b, field)));
        // Rate cells hold only blanks, so the sort reads the shown rates from the record.
        if (field == "LastSellRate")
            return CompareNumbers(NumberOf(x->SellShown.Text()), NumberOf(y->SellShown.Text()));
        if (field == "LastBuyRate")
            return CompareNumbers(NumberOf(x->BuyShown.Text()), NumberOf(y->BuyShown.Text()));
        if (field == "Spread")
            return CompareNumbers(SpreadOf(*x), SpreadOf(*y));
        // Update times compare as seconds of the day, not as text.
        if (field == "UpdateDate")
            return CompareNumbers(TimeOfDaySeconds(x->TimeText), TimeOfDaySeconds(y->TimeText));
        // Pip values closer than 1e-8 count as equal, so rounding noise cannot split rows that
        // tie, e.g. 0.1 and 0.100000001.
        if (field == "PipValue") {
            const TCurrencyReferenceRatesContainer& all = CurrencyReferenceRatesContainer();
            const double p = PipValue(*x, all), q = PipValue(*y, all);
            return std::abs(p - q) <= 1e-8 ? 0 : CompareNumbers(p, q);
        }
        // High, Low and the interests compare by parsing their cell text; text that cannot be
        // parsed sinks to the bottom.
        return CompareNumbers(NumberOf(frame_.CellText(a, field)), NumberOf(frame_.CellText(b, field)));
    }

    // Only backgrounds are supplied. When DrawFreshRates is on, a currency cell whose pair's quote
    // arrived in the newest batch gets the fresh colour. Every other cell is striped by display
    // row: display rows 0, 2, 4 take drlOddColorModel, because the top row counts as the first,
    // odd row.
    QVariant CellDecoration(int row, int column, int role) const override {
        if (role != Qt::BackgroundRole)
            return {};
        const TCurrencyReferenceRatesModel* r = frame_.SourceRecord(row);
        const std::string& field = Column(column).FieldName;
        if (r && frame_.DrawFreshRates && (field == "Cur1" || field == "Cur2")) {
            const TDealingRatesModel* quote = QuoteOf(*r);
            if (quote && quote->ReceiveTime == frame_.LatestBatchTime())
                return frame_.ModelColor("drlFreshRateColorModel");
        }
        return frame_.ModelColor(DisplayRowOf(row) % 2 == 0 ? "drlOddColorModel" : "drlEvenColorModel");
    }

    // The rate cells' delegate paints the live rate, its move and the frame's look.
    std::string CellPaintKey(int row, int column) const override {
        const std::string& field = Column(column).FieldName;
        const TCurrencyReferenceRatesModel* r = frame_.SourceRecord(row);
        // Non-rate cells, and rows whose pair has gone, return an empty key.
        if (!r || !IsRateField(field))
            return {};
        const bool bid = field == "LastSellRate";
        const TDealingRatesModel* quote = QuoteOf(*r);
        const int mark = quote ? (bid ? quote->SellDirection : quote->BuyDirection) : 0;
        const TFontDesc& font = frame_.CellFont();
        // The key joins every input the delegate paints from: the shown rate, the move direction,
        // both draw flags, the fill and arrow colours for that direction, and every part of the
        // cell font. Any change to one of them changes the key.
        return (bid ? r->SellShown.Text() : r->BuyShown.Text()) + '|' + std::to_string(mark) + '|' +
               std::to_string(frame_.DrawCells) + std::to_string(frame_.DrawArrows) + '|' +
               frame_.ModelColor(mark > 0 ? "drlFillUpColorModel" : "drlFillDownColorModel")
                   .name()
                   .toStdString() +
               frame_.ModelColor(mark > 0 ? "drlArrowUpColorModel" : "drlArrowDownColorModel")
                   .name()
                   .toStdString() +
               '|' + font.Name + '|' + std::to_string(font.Size) + std::to_string(font.Bold) +
               std::to_string(font.Italic) + '|' + std::to_string(font.Color);
    }

private:
    TDealingRatesLongFrame& frame_;
};

namespace {

// Paints the bid and ask cells: the fill of the last move, the rate with its last two digits
// apart and, with arrows on, the arrow of the move.
class TLongRateDelegate : public QStyledItemDelegate {
public:
    explicit TLongRateDelegate(TDealingRatesLongFrame* frame) : QStyledItemDelegate(frame), frame_(frame) {}

    // The base paint draws the background and selection first; the rate is then drawn over them.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        const std::string& field = frame_->Model()->Column(index.column()).FieldName;
        if (IsRateField(field))
            PaintRate(p, option, index, field == "LastSellRate");
    }

private:
    void PaintRate(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index,
                   bool bid) const {
        // index.row() is a display row, so RowRecord maps it through the sort to the source row.
        const TCurrencyReferenceRatesModel* r = frame_->RowRecord(index.row());
        if (!r)
            return;
        const TDealingRatesModel* quote = QuoteOf(*r);
        const int mark = quote ? (bid ? quote->SellDirection : quote->BuyDirection) : 0;
        const QRect cell = option.rect;
        p->save();
        // The fill appears only when cell drawing is on and the last move was up or down.
        if (frame_->DrawCells && mark != 0)
            p->fillRect(cell, frame_->ModelColor(mark > 0 ? "drlFillUpColorModel" : "drlFillDownColorModel"));
        // The head and the tail are drawn separately, so the tail can take the arrow colour.
        const TRateParts parts = SplitRate(bid ? r->SellShown.Text() : r->BuyShown.Text());
        const QFont font = ToQFont(frame_->CellFont());
        const QFontMetrics fm(font);
        // All offsets are fractions of w, the width of a typical rate in the cell font, so the
        // spacing follows the font size. For example, with w = 50 px, scaled(0.2) is 10 and
        // scaled(0.85) is 42.5, which rounds half-even to 42.
        const int w = fm.horizontalAdvance(QStringLiteral("8.8888"));
        const int headWidth = fm.horizontalAdvance(ToQ(parts.Head));
        const int margin = 4;
        const Qt::Alignment align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        auto scaled = [w](double f) { return static_cast<int>(RoundHalfEven(w * f)); };
        int headLeft = 0, tailLeft = 0, arrowLeft = 0;
        // Left alignment: the head starts 4 px in, the tail follows it directly, and the arrow
        // sits 0.2w past the end of the tail.
        if (align & Qt::AlignLeft) {
            headLeft = cell.left() + margin;
            tailLeft = cell.left() + margin + headWidth;
            arrowLeft = tailLeft + fm.horizontalAdvance(ToQ(parts.Tail)) + scaled(0.2);
        } else if (align & Qt::AlignHCenter) {
            // Qt's right() is left + width - 1, so a cell at left 100 with width 71 has right 170,
            // and c is 100 + 35 = 135.
            const int c = cell.left() + static_cast<int>(RoundHalfEven((cell.right() - cell.left()) / 2.0));
            // With arrows on, the head ends 0.1w left of the centre, leaving space for the tail
            // and the arrow. Without arrows, it ends 0.1w right of the centre.
            headLeft = frame_->DrawArrows ? c - headWidth - scaled(0.1) : c + scaled(0.1) - headWidth;
            tailLeft = headLeft + headWidth;
            arrowLeft = headLeft + headWidth + scaled(0.5);
        } else {
            // Right alignment leaves 0.85w after the head when arrows are drawn and 0.55w when
            // they are not; that space holds the tail, and the arrow when there is one.
            headLeft = cell.right() - headWidth - scaled(frame_->DrawArrows ? 0.85 : 0.55);
            tailLeft = headLeft + headWidth;
            arrowLeft = headLeft + headWidth + scaled(0.5);
        }
        const QColor textColor = ToQColor(frame_->CellFont().Color);
        auto drawAt = [&](int left, const QFont& f, const QColor& color, const QString& s) {
            const QFontMetrics m(f);
            p->setFont(f);
            p->setPen(color);
            // The rectangle is exactly as wide as the text plus 1, so left-aligned text starts
            // precisely at left and is centred vertically in the cell.
            p->drawText(QRect(left, cell.top(), m.horizontalAdvance(s) + 1, cell.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, s);
        };
        drawAt(headLeft, font, textColor, ToQ(parts.Head));
        QColor tailColor = textColor;
        // The tail takes the arrow colour only when arrows are on and there was a move; the arrow
        // glyph uses the same colour.
        if (frame_->DrawArrows && mark != 0)
            tailColor = frame_->ModelColor(mark > 0 ? "drlArrowUpColorModel" : "drlArrowDownColorModel");
        drawAt(tailLeft, font, tailColor, ToQ(parts.Tail));
        if (frame_->DrawArrows && mark != 0) {
            // pointSizeF() is -1 for a font sized in pixels, so 8 points is used in that case.
            QFont arrow = SymbolFont(font.pointSizeF() > 0 ? font.pointSizeF() : 8);
            drawAt(arrowLeft, arrow, tailColor, SymbolGlyph(QChar(mark > 0 ? 'A' : 'B')));
        }
        // Undoes the font, pen and fill changes, so the following cells paint with the painter's
        // own state.
        p->restore();
    }

    TDealingRatesLongFrame* frame_;
};

} // namespace

// The model is created before the columns. Columns come from LongRateColumns with default captions
// until LocalizeCaptions replaces them. Width masks and the fit to headers run last, after the
// default properties and fonts are loaded.
TDealingRatesLongFrame::TDealingRatesLongFrame(QWidget* parent) : TBaseGrFrame(parent) {
    rows_model_ = new TDealingRatesLongModel(*this);
    SetModel(rows_model_);
    SetAdvKeys({"DRWL_Font", "DRWL_FontH", "DRWL_cfColor"});
    SetCaption(Dictionary().GetText("SpreadsheetWCaption", "Spreadsheet"));
    colors_.InitCurrencyRefRateTypes();
    std::vector<std::string> fields, captions, samples;
    std::vector<int> widths;
    for (const TLongRateColumn& c : LongRateColumns) {
        fields.emplace_back(c.field);
        captions.emplace_back(c.captionDefault);
        samples.emplace_back(c.sample);
        widths.push_back(c.width);
    }
    VSTSetColumns(fields);
    VSTSetColumnCaptions(captions);
    SetColumnWidths(widths);
    VST()->setItemDelegate(new TLongRateDelegate(this));
    // The viewport filter records which mouse button was pressed and turns a release over a cell
    // into a column click.
    VST()->viewport()->installEventFilter(this);
    VST()->header()->setSectionsMovable(true);

    InitDealingRatesLongColumns(layout_);
    UseColumnLayout(*this, layout_);

    // The default handler opens a new-position order for the window. TradeSelected does nothing
    // when this handler is empty.
    ShowNewPosition = [this](TInstrumentModel& instrument, bool sell, double rate) {
        PlaceNewPositionOrder(instrument, sell, rate, window());
    };
    BuildMenu();
    Listen(CurrencyReferenceRatesContainer().Waiters());
    LoadDefaultProperties();
    VSTSetWidthMasks(samples);
    FitColumnsToHeaders(false);
}

TDealingRatesLongFrame::~TDealingRatesLongFrame() {
    ReleaseView(); // its delegate reads the frame's colours and rows
}

void TDealingRatesLongFrame::BuildMenu() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("DRWLongPopupMenu"));
    auto item = [this](const char* name, const char* caption) { return AddNamedItem(popup_, name, caption); };
    IDM_Buy_ = item("IDM_Buy_", "Buy");
    IDM_Sell = item("IDM_Sell", "Sell");
    EntryBuyStop = item("EntryBuyStop", "Entry Buy Stop");
    EntyBuyLimit = item("EntyBuyLimit", "Enty Buy Limit");
    EntrySellStop = item("EntrySellStop", "Entry Sell Stop");
    EntrySellLimit = item("EntrySellLimit", "Entry Sell Limit");
    IDM_Setpricealert = item("IDM_Setpricealert", "Set price alert");
    popup_->addSeparator()->setObjectName(QStringLiteral("N1"));
    IDM_Properties = item("IDM_Properties", "Properties");
    PMSetdefaultproperties = item("PMSetdefaultproperties", "Set default properties");
    Defaultcolumnwidth = item("Defaultcolumnwidth", "Default column width");
    Drawingproperties1 = item("Drawingproperties1", "Drawing properties");
    // Created hidden. PopupMenuPopup only changes whether it is enabled, so it stays hidden.
    Drawingproperties1->setVisible(false);
    ID_Tablefont = popup_->addMenu(QStringLiteral("Table font"));
    ID_Tablefont->setObjectName(QStringLiteral("ID_Tablefont"));
    SetTableFontMenu(ID_Tablefont);

    connect(IDM_Buy_, &QAction::triggered, this, [this] { IDM_BuyClick(); });
    connect(IDM_Sell, &QAction::triggered, this, [this] { IDM_SellClick(); });
    struct Entry {
        QAction* item;
        TQuoteSide side;
        const char* kind;
    };
    // Buy entries use the ask side and sell entries the bid side; kind "S" means stop and "L"
    // means limit. side and kind are copied into locals, so each lambda holds values instead of
    // pointing into the temporary list.
    for (const Entry& e :
         {Entry{EntryBuyStop, TQuoteSide::Ask, "S"}, Entry{EntyBuyLimit, TQuoteSide::Ask, "L"},
          Entry{EntrySellStop, TQuoteSide::Bid, "S"}, Entry{EntrySellLimit, TQuoteSide::Bid, "L"}}) {
        const TQuoteSide side = e.side;
        const std::string kind = e.kind;
        connect(e.item, &QAction::triggered, this, [this, side, kind] {
            const TCurrencyReferenceRatesModel* r = RowRecord(SelectedRow());
            if (!r)
                return;
            // The anchor is the grandparent widget, or null when the frame has no parent.
            QWidget* anchor = parentWidget() ? parentWidget()->parentWidget() : nullptr;
            TOrderRequestWinEx dialog(window());
            dialog.ShowEntryOrder(r->InstrumentId, side, anchor, kind);
        });
    }
    connect(IDM_Properties, &QAction::triggered, this, [this] {
        EditTableProperties(&colors_, &layout_, 1);
        ApplyColumnProperties(); // whatever the answer
    });
    connect(IDM_Setpricealert, &QAction::triggered, this, [this] {
        if (const TCurrencyReferenceRatesModel* r = RowRecord(SelectedRow()))
            SetPriceAlert(r->Ccy1, r->Ccy2);
    });
    connect(PMSetdefaultproperties, &QAction::triggered, this, [this] { RestoreDefaults(); });
    connect(Defaultcolumnwidth, &QAction::triggered, this, [this] { DefaultcolumnwidthClick(); });

    AttachPopupMenu(*this, popup_, [this] { PopupMenuPopup(); });
}

// Each translated caption and hint is written to three places: the layout entry (created if
// missing), the default column at the same index, and the model column's display name. The header
// is then told that every section changed.
void TDealingRatesLongFrame::LocalizeCaptions() {
    const TDictionary& d = Dictionary();
    SetCaption(d.GetText("SpreadsheetWCaption", "Spreadsheet"));
    TGridColPropertyList& defaults = DefaultDealingRatesLongColumns();
    int index = 0;
    for (const TLongRateColumn& c : LongRateColumns) {
        const std::string caption =
            d.GetText(std::string("SpreadsheetWLongHeader") + c.field, c.captionDefault);
        const std::string hint = d.GetText(std::string("SpreadsheetWLongColHint") + c.field, c.hintDefault);
        TGridColProperty& entry = layout_.FindOrAdd(c.field);
        entry.Caption = caption;
        entry.Hint = hint;
        // A default list shorter than the table leaves the extra columns out of the defaults.
        if (index < defaults.Count()) {
            defaults.Items(index).Caption = caption;
            defaults.Items(index).Hint = hint;
        }
        const int column = FindColumn(c.field);
        Model()->Column(column).DisplayName = caption;
        ++index;
    }
    emit Model()->headerDataChanged(Qt::Horizontal, 0, Model()->ColumnCount() - 1);
    // The %rate% placeholder in these templates is filled by PopupMenuPopup each time the menu
    // opens.
    buyTemplate_ = d.GetText("SpreadsheetWPMBuy", "Buy: %rate%");
    sellTemplate_ = d.GetText("SpreadsheetWPMSell", "Sell: %rate%");
    entryTemplates_[0] = d.GetText("SpreadsheetWPMEBS", "Entry Buy Stop %rate%");
    entryTemplates_[1] = d.GetText("SpreadsheetWPMEBL", "Enty Buy Limit %rate%");
    entryTemplates_[2] = d.GetText("SpreadsheetWPMESS", "Entry Sell Stop %rate%");
    entryTemplates_[3] = d.GetText("SpreadsheetWPMESL", "Entry Sell Limit %rate%");
    IDM_Properties->setText(ToQ(d.GetText("SpreadsheetWPMProperties", "Properties")));
    Drawingproperties1->setText(ToQ(d.GetText("SpreadsheetWPMDProperties", "Drawing properties")));
    ID_Tablefont->setTitle(ToQ(d.GetText("SpreadsheetWPMTableFont", "Table font")));
    PMSetdefaultproperties->setText(ToQ(d.GetText("PMSetDefaultProperties", "Set default properties")));
    Defaultcolumnwidth->setText(ToQ(d.GetText("SpreadsheetWPMDefaultColWidth", "Default column width")));
    IDM_Setpricealert->setText(ToQ(d.GetText("SpreadsheetWPMSetPriceAlert", "Set price alert")));
    // Translated captions change widths, so the columns are fitted to the headers again.
    FitColumnsToHeaders(false);
}

void TDealingRatesLongFrame::RequestRefresh(void*, int32_t eventCode) {
    // A cleared container rebuilds the rows even when their number stays.
    PostRefresh(eventCode == 3 ? GridFullRebuildCode : eventCode);
}

int TDealingRatesLongFrame::TakeSnapshot() {
    // Only pair names are kept, so later cells read the container's current values. latestBatch_
    // starts at 1.0 and rises to the largest quote receive time: quotes received at 5 and 7 give
    // 7. The return value is the row count.
    rows_.clear();
    latestBatch_ = 1.0;
    const TCurrencyReferenceRatesContainer& records = CurrencyReferenceRatesContainer();
    for (int i = 0; i < records.Count(); ++i) {
        const TCurrencyReferenceRatesModel& r = records.Items(i);
        rows_.push_back({r.Ccy1, r.Ccy2});
        if (const TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies(r.Ccy1, r.Ccy2))
            latestBatch_ = std::max(latestBatch_, static_cast<double>(quote->ReceiveTime));
    }
    return static_cast<int>(rows_.size());
}

std::string TDealingRatesLongFrame::RowKey(int sourceRow) const {
    // Gives keys like "EUR/USD". at() throws on a bad row, unlike SourceRecord, which returns
    // null.
    const TRowPair& pair = rows_.at(static_cast<size_t>(sourceRow));
    return pair.Ccy1 + "/" + pair.Ccy2;
}

// The record is looked up by pair every time, so a pair removed since the snapshot yields null and
// its cells show empty text.
TCurrencyReferenceRatesModel* TDealingRatesLongFrame::SourceRecord(int sourceRow) const {
    if (sourceRow < 0 || sourceRow >= static_cast<int>(rows_.size()))
        return nullptr;
    const TRowPair& pair = rows_[static_cast<size_t>(sourceRow)];
    return CurrencyReferenceRatesContainer().FindByCurrencies(pair.Ccy1, pair.Ccy2);
}

TCurrencyReferenceRatesModel* TDealingRatesLongFrame::RowRecord(int displayRow) const {
    if (displayRow < 0 || displayRow >= Model()->RowCount())
        return nullptr;
    // A display row is mapped through the model's sort before the lookup; null when the row is out
    // of range.
    return SourceRecord(Model()->SourceRow(displayRow));
}

std::string TDealingRatesLongFrame::CellText(int sourceRow, const std::string& field) const {
    const TCurrencyReferenceRatesModel* record = SourceRecord(sourceRow);
    if (!record)
        return {};
    const TCurrencyReferenceRatesModel& r = *record;
    if (field == "Cur1")
        return r.Ccy1;
    if (field == "Cur2")
        return r.Ccy2;
    if (IsRateField(field))
        return rateFiller_; // painted by the delegate; the blanks only size the column when fitting
    if (field == "Spread")
        return SpreadText(r.BuyShown.Text(), r.SellShown.Text());
    if (field == "UpdateDate")
        return r.TimeText;
    if (field == "High")
        return r.DisplayHigh.Text();
    if (field == "Low")
        return r.DisplayLow.Text();
    if (field == "InterestSell")
        return InterestText(r.LeftInterest);
    if (field == "InterestBuy")
        return InterestText(r.RightInterest);
    if (field == "PipValue")
        return PipValueText(PipValue(r, CurrencyReferenceRatesContainer()));
    // Fields this grid does not know show empty text.
    return {};
}

QColor TDealingRatesLongFrame::ModelColor(const char* name) const {
    // A missing colour model paints white. The const_cast is there only so the non-const
    // FindByName can be called.
    const TOrderCondTypeModel* m = const_cast<TOrderCondTypeList&>(colors_).FindByName(name);
    return m ? ToQColor(m->ColorInGrid) : QColor(Qt::white);
}

int TDealingRatesLongFrame::SelectedRow() const {
    // Uses the first selected row, as a display row; -1 when nothing is selected.
    const QModelIndexList rows = VST()->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TDealingRatesLongFrame::SelectionChanged() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The unfocused selection keeps the row's stripe colour, with the same display-row parity the
    // background uses.
    SetUnfocusedSelectionColor(*this, ModelColor(row % 2 == 0 ? "drlOddColorModel" : "drlEvenColorModel"));
}

bool TDealingRatesLongFrame::eventFilter(QObject* watched, QEvent* e) {
    // A press records its button; a release over a valid cell becomes a column click. Every event
    // is still passed on to the base filter.
    if (watched == VST()->viewport()) {
        if (e->type() == QEvent::MouseButtonPress)
            lastButton_ = static_cast<QMouseEvent*>(e)->button();
        else if (e->type() == QEvent::MouseButtonRelease) {
            const QModelIndex index = VST()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (index.isValid())
                VSTColumnClick(index.column());
        }
    }
    return TBaseGrFrame::eventFilter(watched, e);
}

void TDealingRatesLongFrame::VSTColumnClick(int column) {
    // The button is cleared once it is read, so each press counts for one release only. A release
    // with no recorded press sees NoButton and does nothing.
    const Qt::MouseButton button = lastButton_;
    lastButton_ = Qt::NoButton;
    if (button != Qt::LeftButton || SelectedRow() < 0 || column < 0 || column >= Model()->ColumnCount())
        return;
    const std::string& field = Model()->Column(column).FieldName;
    // Only a left click on a selected row trades: the ask cell buys and the bid cell sells.
    if (field == "LastBuyRate")
        IDM_BuyClick();
    else if (field == "LastSellRate")
        IDM_SellClick();
}

void TDealingRatesLongFrame::TradeSelected(bool sell) {
    const TCurrencyReferenceRatesModel* r = RowRecord(SelectedRow());
    if (!r)
        return;
    // Nothing happens without a dealing quote, a matching instrument or a ShowNewPosition handler.
    // A sell uses the quote's SellRate and a buy its BuyRate.
    const TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies(r->Ccy1, r->Ccy2);
    TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(r->Ccy1, r->Ccy2);
    if (!quote || !instrument || !ShowNewPosition)
        return;
    ShowNewPosition(*instrument, sell, sell ? quote->SellRate : quote->BuyRate);
}

void TDealingRatesLongFrame::PopupMenuPopup() {
    // The trade items are hidden first and made visible again only at the end. Each early return
    // therefore leaves them hidden: when the grid is not visible, or when no row with a live
    // record is selected.
    EnableSetDefaultItem(PMSetdefaultproperties);
    const std::initializer_list<QAction*> tradeItems = {IDM_Buy_,     IDM_Sell,      EntryBuyStop,
                                                        EntyBuyLimit, EntrySellStop, EntrySellLimit};
    for (QAction* a : tradeItems)
        a->setVisible(false);
    const bool shown = VST()->isVisible();
    for (QAction* a : tradeItems)
        a->setEnabled(shown);
    for (QAction* a : {Drawingproperties1, ID_Tablefont->menuAction(), Defaultcolumnwidth})
        a->setEnabled(shown);
    IDM_Setpricealert->setEnabled(shown && CanSetPriceAlert() && RowRecord(SelectedRow()));
    if (!shown)
        return;
    CheckFontSizeItem();
    const TCurrencyReferenceRatesModel* r = RowRecord(SelectedRow());
    if (!r)
        return;
    // Captions show the current shown rates, passed through Parenthesize.
    IDM_Buy_->setText(ToQ(FillTemplate(buyTemplate_, {"rate"}, {Parenthesize(r->BuyShown.Text())})));
    IDM_Sell->setText(ToQ(FillTemplate(sellTemplate_, {"rate"}, {Parenthesize(r->SellShown.Text())})));
    struct Entry {
        QAction* item;
        TQuoteSide side;
        bool stop;
    };
    // This order matches entryTemplates_ indices 0 to 3 as LocalizeCaptions fills them: buy stop,
    // buy limit, sell stop, sell limit.
    const Entry entries[] = {{EntryBuyStop, TQuoteSide::Ask, true},
                             {EntyBuyLimit, TQuoteSide::Ask, false},
                             {EntrySellStop, TQuoteSide::Bid, true},
                             {EntrySellLimit, TQuoteSide::Bid, false}};
    for (int i = 0; i < 4; ++i)
        entries[i].item->setText(ToQ(FillTemplate(
            entryTemplates_[i], {"rate"},
            {Parenthesize(FormatDefaultEntryRate(r->InstrumentId, entries[i].side, entries[i].stop))})));
    for (QAction* a : tradeItems)
        a->setVisible(true);
}

void TDealingRatesLongFrame::DefaultcolumnwidthClick() {
    // Rate cells hold only filler, so after the auto-fit each rate column is widened to at least
    // the larger of the "9.9999" width and the caption width, plus 12. For example, sample 40 and
    // caption 55 give 67.
    AutoFitColumns(true);
    const int sample = MeasureTextWidth(CellFont(), "9.9999");
    for (const char* field : {"LastSellRate", "LastBuyRate"}) {
        const int column = FindColumn(field);
        const int caption = MeasureTextWidth(HeaderFont(), Model()->Column(column).DisplayName);
        // The cell and header margins come on top of the text.
        const int least = std::max(sample, caption) + 12;
        if (ColumnWidth(column) < least)
            VST()->setColumnWidth(column, least);
    }
}

void TDealingRatesLongFrame::FontsApplied() {
    const QFontMetrics fm(ToQFont(CellFont()));
    // rateFiller_ gets the fewest spaces whose total width covers "9.9999", by rounding the
    // division up. With a 38 px sample and 4 px blanks, (38 + 3) / 4 gives 10 spaces, 40 px wide.
    // The max with 1 keeps the divisor above zero.
    const int blank = std::max(fm.horizontalAdvance(QLatin1Char(' ')), 1);
    rateFiller_.assign(
        static_cast<size_t>((fm.horizontalAdvance(QStringLiteral("9.9999")) + blank - 1) / blank), ' ');
}

void TDealingRatesLongFrame::ApplyColumnProperties() {
    ApplyLayoutList();
}

void TDealingRatesLongFrame::RestoreDefaults() {
    // After the base reset, the colours and default columns are reloaded from the program options.
    RestoreDefaultProperties();
    colors_.LoadColorsFromOptions();
    DefaultDealingRatesLongColumns().LoadFromOptions();
}

void TDealingRatesLongFrame::LoadDefaultProperties() {
    // Colours are loaded first. If reading the flags fails, the failure is logged and the flags
    // keep their earlier values. Fonts, then the default layout, are applied afterwards.
    colors_.LoadColorsFromOptions();
    TBaseGrFrame::LoadDefaultProperties();
    if (TProgramOptions* options = ProgramOptions()) {
        try {
            DrawArrows = options->GetBool("DRWL_DrawArrows");
            DrawCells = options->GetBool("DRWL_DrawCells");
            DrawFreshRates = options->GetBool("DRWL_DrawFreshRates");
        } catch (const std::exception& e) {
            LogFailure("TDealingRatesLongFrame.LoadDefaultProperties", e);
        }
    }
    ApplyFonts();
    layout_.LoadDefaults(DefaultDealingRatesLongColumns());
    ApplyColumnProperties();
}

void TDealingRatesLongFrame::SaveDefaultProperties() {
    TBaseGrFrame::SaveDefaultProperties();
    if (TProgramOptions* options = ProgramOptions()) {
        try {
            options->SetBool("DRWL_DrawArrows", DrawArrows);
            options->SetBool("DRWL_DrawCells", DrawCells);
            options->SetBool("DRWL_DrawFreshRates", DrawFreshRates);
        } catch (const std::exception& e) {
            LogFailure("TDealingRatesLongFrame.SaveDefaultProperties", e);
        }
    }
}

bool TDealingRatesLongFrame::GetDrawingSettings(TTableDrawingSettings& settings) const {
    settings.Arrows = DrawArrows;
    settings.Cells = DrawCells;
    settings.FreshRates = DrawFreshRates;
    // Always returns true.
    return true;
}

void TDealingRatesLongFrame::SetDrawingSettings(const TTableDrawingSettings& settings) {
    DrawArrows = settings.Arrows;
    DrawCells = settings.Cells;
    DrawFreshRates = settings.FreshRates;
    // The delegate and the backgrounds read the flags at paint time, so a viewport repaint is
    // enough to show the change.
    VST()->viewport()->update();
}

void TDealingRatesLongFrame::SaveAdvProperties(pugi::xml_node adv) {
    TBaseGrFrame::SaveAdvProperties(adv);
    adv.append_attribute("DrawArrows") = DrawArrows;
    adv.append_attribute("DrawCells") = DrawCells;
    adv.append_attribute("DrawFreshRates") = DrawFreshRates;
}

void TDealingRatesLongFrame::LoadAdvProperties(pugi::xml_node adv) {
    // Missing attributes give arrows off, cell fills on and fresh-rate colouring on. The flags are
    // read before the base properties.
    DrawArrows = adv.attribute("DrawArrows").as_bool(false);
    DrawCells = adv.attribute("DrawCells").as_bool(true);
    DrawFreshRates = adv.attribute("DrawFreshRates").as_bool(true);
    TBaseGrFrame::LoadAdvProperties(adv);
}

void TDealingRatesLongFrame::SaveToNode(pugi::xml_node parent) {
    pugi::xml_node element = parent.append_child("TDealingRatesLongFrame");
    // Layout positions are captured before layout_ is written.
    CaptureLayoutPositions();
    layout_.SaveToXML(element);
    colors_.SaveToXML(element);
    SaveToXML(element);
}

void TDealingRatesLongFrame::LoadFromNode(const pugi::xml_node& element) {
    // Nodes with another name are ignored. Each part is read only when its child exists, so parts
    // that are missing keep their current values. The frame's own XML state is read only when the
    // element holds a nested TDealingRatesLongFrame child.
    if (std::string(element.name()) != "TDealingRatesLongFrame")
        return;
    if (const pugi::xml_node list = element.child("GridColPropertyList"))
        layout_.LoadFromXML(list);
    if (element.child("TDealingRatesLongFrame"))
        LoadFromXML(element);
    if (const pugi::xml_node list = element.child("CurrencyRefRateTypeList"))
        colors_.LoadFromXML(list);
    ApplyColumnProperties();
}

} // namespace korvane
