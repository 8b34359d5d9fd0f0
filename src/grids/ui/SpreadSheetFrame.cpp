/*
 * Shows instrument rows with their bid and ask rates, an optional spread column and an optional
 * one-click tick-box column, and turns left clicks on rate cells into trades. TakeSnapshot keeps
 * only the currency pairs of the shown instruments that have a quote. The model and the delegate
 * look up each pair's live rate record through SourceRowModel whenever they need it, so the rows
 * hold no rates of their own. Rebuild resets the rows or repaints changed cells, and FitToSize
 * then splits the view's height and width and picks one font size. Viewport mouse events go
 * through eventFilter, which moves rows on a drag and passes clicks to VSTColumnClick. The
 * one-click mode is a single value in this file, read by every frame through OneClickMode.
 */
#include "grids/ui/SpreadSheetFrame.h"

#include "gridbase/TableProperties.h"

#include "core/ActivityLogSink.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/Rounding.h"
#include "core/ServerClock.h"
#include "core/TextUtils.h"
#include "core/VarParser.h"
#include "core/XMLUtils.h"
#include "core/ui/QtText.h"
#include "core/ui/SymbolFont.h"
#include "gridbase/GridFonts.h"
#include "gridbase/TableProperties.h"
#include "grids/ui/QuoteOrders.h"
#include "grids/ui/SetPriceAlert.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/AccountContainer.h"
#include "market/SettingsContainer.h"
#include "market/UsersContainer.h"
#include "orders/EntryOrderRules.h"
#include "orders/ui/OrderRequestWinEx.h"
#include "core/GlobalVar.h"
#include "core/NumberText.h"
#include "platform/TickCount.h"
#include "settings/ProgramOptions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>

namespace korvane {

namespace {

// One value for the whole process, shared by every spreadsheet frame. The code here only tests it
// for 1, which shows the 1CO column, draws one-click frames on the rates of checked instruments
// and puts rate clicks through the click delay.
uint8_t g_oneClickMode = 0;

// These values match the order of the names given to VSTSetColumns in the constructor and index
// captions_. Because the header sections cannot be moved, a column's number is the same in the
// model and on screen.
enum Column { ColInstr = 0, ColBid = 1, ColAsk = 2, ColCheckers = 3, ColSpread = 4 };

// The action index of the click-delay line: it names no action.
constexpr uint8_t ClickDelayActionIndex = 14;

} // namespace

uint8_t OneClickMode() {
    return g_oneClickMode;
}
// Only stores the mode. ApplyTradingMode is what shows or hides the 1CO column and refits a frame
// after a change.
void SetOneClickMode(uint8_t mode) {
    g_oneClickMode = mode;
}

// Cell texts, row colours and the fresh-rate light of the spreadsheet's rows.
class TSpreadSheetModel : public TGridModel {
public:
    // Keeps no rows itself. Each call maps a row to the frame's currency pair and finds the live
    // rate record, so a pair whose record is gone yields empty text and no colour.
    explicit TSpreadSheetModel(TSpreadSheetFrame& frame) : frame_(frame) {}

    // Here row is a source row, not a display row. Bid, ask and 1CO cells return no text because
    // the delegate paints them. The spread is worked out from the two shown rate texts.
    std::string CellText(int row, int column) const override {
        const TDealingRatesModel* rates = frame_.SourceRowModel(row);
        if (!rates)
            return {};
        const TDealingRatesModel& m = *rates;
        switch (column) {
        case ColInstr:
            return m.Ccy1 + "/" + m.Ccy2;
        case ColSpread:
            return SpreadText(m.BuyShown.Text(), m.SellShown.Text());
        default:
            return {};
        }
    }

    // Rows whose rate record has vanished compare equal. The Bid column sorts on the sell side and
    // Ask on the buy side. A side without a value counts as -1e99, so it sorts first in ascending
    // order. Instruments compare locale-aware on "CCY1 CCY2", so "EUR USD" comes before "GBP USD".
    int CompareRows(int a, int b, int column) const override {
        const TDealingRatesModel* pa = frame_.SourceRowModel(a);
        const TDealingRatesModel* pb = frame_.SourceRowModel(b);
        if (!pa || !pb)
            return 0;
        const TDealingRatesModel& ma = *pa;
        const TDealingRatesModel& mb = *pb;
        if (column == ColInstr)
            return QString::localeAwareCompare(ToQ(ma.Ccy1 + " " + ma.Ccy2), ToQ(mb.Ccy1 + " " + mb.Ccy2));
        if (column == ColBid || column == ColAsk) {
            auto number = [&](const TDealingRatesModel& m) {
                const TShownRate& shown = column == ColBid ? m.SellShown : m.BuyShown;
                return shown.HasValue() ? shown.Value() : -1e99;
            };
            const double x = number(ma), y = number(mb);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return 0;
    }

    // The fresh-rate colour is used only in the instrument column, and only when fresh-rate
    // drawing is on and the record's receive time equals the newest time of the last snapshot.
    // Other cells take alternating stripes by display row, so the stripes follow on-screen order
    // after a sort: display row 0 gets "sprOddColorModel" and row 1 gets "sprEvenColorModel".
    QVariant CellDecoration(int row, int column, int role) const override {
        if (role != Qt::BackgroundRole)
            return {};
        const TDealingRatesModel* rates = frame_.SourceRowModel(row);
        if (!rates)
            return {};
        const TDealingRatesModel& m = *rates;
        if (column == ColInstr && frame_.DrawFreshRates && m.ReceiveTime == frame_.LatestBatchTime())
            return frame_.ModelColor("sprFreshRateColorModel");
        return frame_.ModelColor(DisplayRowOf(row) % 2 == 0 ? "sprOddColorModel" : "sprEvenColorModel");
    }

    // The delegate paints the rates, their moves, the one-click frames and the tick boxes from
    // the live rows and the frame's look.
    std::string CellPaintKey(int row, int column) const override;

private:
    // The frame owns the row list and the look this model reads.
    TSpreadSheetFrame& frame_;
};

namespace {

// Row heights of the fitting, the painted rate cells and the one-click tick boxes.
class TSpreadSheetDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps a reference to the frame's fit_, so each refit is seen without passing
    // anything again. This is why the frame releases its view before fit_ is destroyed.
    TSpreadSheetDelegate(TSpreadSheetFrame* frame, const TRowFit& fit)
        : QStyledItemDelegate(frame), frame_(frame), fit_(fit) {}

    // Keeps the base width and takes the row's height from the last fit, with at least 1 pixel so
    // a row never collapses.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(fit_.HeightOf(index.row()), 1));
        return size;
    }

    // The base paint runs first and draws the background from CellDecoration. Then right and
    // bottom grid lines are drawn in the palette's Midlight colour. The rate or tick-box content
    // is painted last, on top.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        p->setPen(option.palette.color(QPalette::Midlight));
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
        if (index.column() == ColBid || index.column() == ColAsk)
            PaintRate(p, option.rect, index);
        else if (index.column() == ColCheckers)
            PaintCheck(p, option.rect, index);
    }

private:
    // Looked up by pair on every paint. It may be null for a pair that has a rate but no
    // instrument.
    TInstrumentModel* Instrument(const TDealingRatesModel& m) const {
        return InstrumentContainer().FindByCurrencies(m.Ccy1, m.Ccy2);
    }

    // index.row() is a display row, so RowModel maps it before the lookup. The bid cell shows the
    // sell side and its direction. A direction above zero means up, below zero means down, and
    // zero draws no move colour.
    void PaintRate(QPainter* p, const QRect& cell, const QModelIndex& index) const {
        const TDealingRatesModel* m = frame_->RowModel(index.row());
        if (!m)
            return;
        const bool bid = index.column() == ColBid;
        const int mark = bid ? m->SellDirection : m->BuyDirection;
        const std::string& text = bid ? m->SellShown.Text() : m->BuyShown.Text();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QColor fill = Qt::transparent;
        // The move fill is used only when cell filling is on. Otherwise fill stays transparent.
        if (frame_->DrawCells && mark != 0)
            fill = frame_->ModelColor(mark > 0 ? "sprFillUpColorModel" : "sprFillDownColorModel");
        const TInstrumentModel* instrument = Instrument(*m);
        // Checked instruments in one-click mode get an inset rounded frame. While the click delay
        // locks this cell, the pen takes the fill colour, so the black outline disappears until
        // the lock ends.
        if (OneClickMode() == 1 && instrument && instrument->Checked()) {
            const bool locked = frame_->OneClickFrameHidden(index.row(), index.column());
            p->setPen(locked ? QPen(fill) : QPen(Qt::black));
            p->setBrush(fill);
            p->drawRoundedRect(QRectF(cell.adjusted(1, 1, -2, -2)), 2.5, 2.5);
        } else if (fill.alpha() > 0) {
            p->fillRect(cell, fill);
        }

        // The rate text is split into a head in the fitted font and a smaller or larger tail. The
        // tail size is head size times LastDigitsPercent / 100, rounded half-even, with at least 1
        // pixel. Example: head 20 px at 150 % gives a 30 px tail.
        const TRateParts parts = SplitRate(text);
        QFont head = frame_->FittedFont();
        QFont tail = head;
        tail.setPixelSize(std::max(
            1, static_cast<int>(RoundHalfEven(head.pixelSize() * frame_->LastDigitsPercent / 100.0))));
        tail.setBold(frame_->LastDigitsFont.Bold);
        tail.setItalic(frame_->LastDigitsFont.Italic);
        const QFontMetrics hm(head), tm(tail);
        // w is the width of a sample rate in these fonts, and shift is a tenth of it. With arrows
        // the head ends shift pixels left of the cell centre, leaving room for the tail and the
        // arrow. Without arrows it ends shift pixels right of the centre. Example: left 100 and
        // right 199 give c = 150; with w = 60 and headWidth 40, headLeft is 104 with arrows and
        // 116 without.
        const int w = hm.horizontalAdvance("8.88") + tm.horizontalAdvance("88");
        const int headWidth = hm.horizontalAdvance(ToQ(parts.Head));
        const int c = cell.left() + static_cast<int>(RoundHalfEven((cell.right() - cell.left()) / 2.0));
        const int shift = static_cast<int>(RoundHalfEven(w * 0.1));
        const int headLeft = frame_->DrawArrows ? c - headWidth - shift : c + shift - headWidth;
        const int tailLeft = headLeft + headWidth;
        // The arrow sits half a sample width after the head, whatever the tail's own width.
        const int arrowLeft = headLeft + headWidth + static_cast<int>(RoundHalfEven(w * 0.5));
        const QColor textColor = ToQColor(frame_->CellFont().Color);
        // Each piece is centred vertically in the cell using its own font's height. The +1 keeps
        // the last glyph from being clipped.
        auto drawAt = [&](int left, const QFont& font, const QColor& color, const QString& s) {
            const QFontMetrics fm(font);
            p->setFont(font);
            p->setPen(color);
            const int top = cell.top() + (cell.height() - fm.height()) / 2;
            p->drawText(QRect(left, top, fm.horizontalAdvance(s) + 1, fm.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, s);
        };
        drawAt(headLeft, head, textColor, ToQ(parts.Head));
        QColor tailColor = textColor;
        // With arrows on, the tail and the arrow take the direction's colour. Otherwise the tail
        // uses the same colour as the head.
        if (frame_->DrawArrows && mark != 0)
            tailColor = frame_->ModelColor(mark > 0 ? "sprArrowUpColorModel" : "sprArrowDownColorModel");
        drawAt(tailLeft, tail, tailColor, ToQ(parts.Tail));
        if (frame_->DrawArrows && mark != 0) {
            // Because tail has a pixel size, Qt reports its point size as -1, so the symbol font
            // is built at 8 points and then set to the tail's pixel size. 'A' selects the glyph
            // for an upward move and 'B' the one for a downward move.
            QFont arrow = SymbolFont(tail.pointSizeF() > 0 ? tail.pointSizeF() : 8);
            arrow.setPixelSize(tail.pixelSize());
            drawAt(arrowLeft, arrow, tailColor, SymbolGlyph(QChar(mark > 0 ? 'A' : 'B')));
        }
        p->restore();
    }

    void PaintCheck(QPainter* p, const QRect& cell, const QModelIndex& index) const {
        const TDealingRatesModel* m = frame_->RowModel(index.row());
        if (!m)
            return;
        // A pair with no check-list item counts as ticked. CellPaintKey follows the same rule, so
        // painting and repaint detection agree.
        const TCheckListItem* item = frame_->Lists().FindCheck(m->Ccy1, m->Ccy2);
        const bool ticked = !item || item->Checked;
        // A 14 by 14 box centred in the cell. The tick is a three-point green polyline inside it.
        const QRect box(cell.center().x() - 7, cell.center().y() - 7, 14, 14);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(QColor(90, 90, 90), 1));
        p->setBrush(Qt::white);
        p->drawRect(box);
        if (ticked) {
            p->setPen(QPen(QColor(0, 150, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p->drawPolyline(QPolygonF({QPointF(box.left() + 3, box.center().y()),
                                       QPointF(box.left() + 6, box.bottom() - 3),
                                       QPointF(box.right() - 2, box.top() + 3)}));
        }
        p->restore();
    }

    TSpreadSheetFrame* frame_;
    // A reference to the frame's fit_, read by sizeHint on every layout.
    const TRowFit& fit_;
};

} // namespace
TSpreadSheetFrame::TSpreadSheetFrame(QWidget* parent) : TBaseGrFrame(parent) {
    // The model is set before the columns are declared, so VSTSetColumns and the captions apply to
    // this model.
    rows_model_ = new TSpreadSheetModel(*this);
    SetModel(rows_model_);
    colors_.InitDealingRatesTypes();
    VSTSetColumns({"Instr", "BID", "ASK", "Checkers", "Spread"});
    captions_ = {"Instrument", "Bid (Sell)", "Ask (Buy)", "1CO", "Spread"};
    VSTSetColumnCaptions(captions_);
    SetColumnWidths({100, 100, 100, 40, 100});
    for (int i = 0; i < Model()->ColumnCount(); ++i)
        Model()->SetColumnAlignment(i, 2);

    QTreeView* tree = VST();
    tree->setUniformRowHeights(false);
    // The delegate shares fit_ by reference. Scroll bars are off because FitToSize always sizes
    // the rows and columns to fill the view.
    tree->setItemDelegate(new TSpreadSheetDelegate(this, fit_));
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Clicks and drags on the cells are caught by eventFilter rather than by the view's own click
    // signals.
    tree->viewport()->installEventFilter(this);
    tree->viewport()->setMouseTracking(false);
    QHeaderView* header = tree->header();
    // A header click does not sort this grid, and its header has no column popup.
    disconnect(header, &QHeaderView::sectionClicked, this, nullptr);
    header->setSortIndicatorShown(false);
    header->setContextMenuPolicy(Qt::PreventContextMenu);
    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    // FitToSize sets column widths itself, which emits this signal again. The fitting_ flag stops
    // those widths from being stored as the trader's shares and stops a nested refit.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!fitting_) {
            StoreColumnShares();
            FitToSize();
        }
    });
    // The menu's items are updated for the current selection just before it opens.
    connect(tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenuPopup();
        popup_->popup(VST()->viewport()->mapToGlobal(pos));
    });

    OneCORepaintTimer_.setInterval(2050);
    // The handler stops the timer on its first timeout, so each start gives a single delayed
    // repaint.
    connect(&OneCORepaintTimer_, &QTimer::timeout, this, [this] { OneCORepaintTimerTimer(); });
    SetupPopup();

    // TradeSelected calls these two hooks and checks each for emptiness first. The constructor
    // fills them with the default routes: direct one-click orders, and a new-position dialog owned
    // by the frame's window.
    OrderRoute.PlaceOneClickOrders = [](TInstrumentModel& instrument, bool sell) {
        korvane::PlaceOneClickOrders(instrument, sell);
    };
    OrderRoute.ShowNewPosition = [this](TInstrumentModel& instrument, bool sell, double rate) {
        PlaceNewPositionOrder(instrument, sell, rate, window());
    };
    // Defaults are loaded before visibility is set. The 1CO column starts hidden until
    // ApplyTradingMode shows it. Listening begins last, after the frame is fully set up.
    LoadDefaultProperties();
    SetColumnVisible(ColCheckers, false);
    SetColumnVisible(ColSpread, lists_.ShowSpread);
    Listen(DealingRatesContainer().Waiters());
}

TSpreadSheetFrame::~TSpreadSheetFrame() {
    ReleaseView(); // its delegate reads the row fitting
}

void TSpreadSheetFrame::SetupPopup() {
    popup_ = new QMenu(this);
    // The buy and sell captions are rewritten by PopupMenuPopup each time the menu opens.
    IDM_Buy_ = popup_->addAction("Buy", this, [this] { IDM_BuyClick(); });
    IDM_Sell_ = popup_->addAction("Sell", this, [this] { IDM_SellClick(); });
    // Builds one entry-order item. Buy items pass the ask side and sell items the bid side; kind
    // "S" or "L" goes to ShowEntryOrder. The item does nothing when no row is selected or the
    // row's pair has no instrument.
    auto entry = [this](const char* name, TQuoteSide side, const char* kind) {
        QAction* a = popup_->addAction(QString::fromLatin1(name), this, [this, side, kind] {
            const TDealingRatesModel* m = RowModel(SelectedRow());
            const TInstrumentModel* instrument = m ? InstrumentContainer().FindByCurrencies(m->Ccy1, m->Ccy2) : nullptr;
            if (!instrument)
                return;
            TOrderRequestWinEx dialog(window());
            dialog.ShowEntryOrder(instrument->InstrumentId(), side, parentWidget() ? parentWidget()->parentWidget() : nullptr,
                                  kind);
        });
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    EntryBuyStop_ = entry("EntryBuyStop", TQuoteSide::Ask, "S");
    EntyBuyLimit_ = entry("EntyBuyLimit", TQuoteSide::Ask, "L");
    EntrySellStop_ = entry("EntrySellStop", TQuoteSide::Bid, "S");
    EntrySellLimit_ = entry("EntrySellLimit", TQuoteSide::Bid, "L");
    IDM_Setpricealert_ = popup_->addAction("Set price alert", this, [this] {
        if (const TDealingRatesModel* m = RowModel(SelectedRow()))
            SetPriceAlert(m->Ccy1, m->Ccy2);
    });
    IDM_Setpricealert_->setObjectName(QStringLiteral("IDM_Setpricealert"));
    IDM_Properties_ = popup_->addAction("Instruments", this, [this] { IDM_PropertiesClick(); });
    Drawingproperties1_ = popup_->addAction("Drawing properties", this, [this] { Drawingproperties1Click(); });
    Drawingproperties1_->setObjectName(QStringLiteral("Drawingproperties1"));
    popup_->addSeparator();
    // Does nothing when the frame already uses the default properties. Otherwise it marks the
    // frame as using them, reloads them from the program options, and then refreshes and refits so
    // the new fonts and widths take effect.
    Setdefaultproperties1_ = popup_->addAction("Set default properties", this, [this] {
        if (DefaultProperties())
            return;
        SetDefaultProperties(true);
        LoadDefaultProperties();
        RequestRefresh(this, 0);
        FitToSize();
    });
    DefCW_ = popup_->addAction("Default column width", this, [this] { DefCWClick(); });
    popup_->addSeparator();
    IDM_Copy_ = popup_->addAction("Copy", this, [this] { CopyToClipboard(); });
}

// The order of captions_ must follow Column, because CopyToClipboard reads captions_[ColBid] and
// captions_[ColAsk].
void TSpreadSheetFrame::LocalizeCaptions() {
    const TDictionary& d = Dictionary();
    SetCaption(d.GetText("SpreadsheetWCaption", "Spreadsheet"));
    captions_ = {d.GetText("SpreadsheetWHeaderQuotes", "Instrument"),
                 d.GetText("SpreadsheetWHeaderBID", "Bid (Sell)"),
                 d.GetText("SpreadsheetWHeaderASK", "Ask (Buy)"), d.GetText("SpreadsheetWHeader1CO", "1CO"),
                 d.GetText("SpreadsheetWHeaderSpread", "Spread")};
    for (int i = 0; i < Model()->ColumnCount(); ++i)
        Model()->Column(i).DisplayName = captions_[static_cast<size_t>(i)];
    emit Model()->headerDataChanged(Qt::Horizontal, 0, Model()->ColumnCount() - 1);
    // The copy caption uses the instrument header's term but falls back to "Quotes". The buy and
    // sell templates keep a %rate% placeholder that PopupMenuPopup fills in.
    quotesCopyCaption_ = d.GetText("SpreadsheetWHeaderQuotes", "Quotes");
    buyTemplate_ = d.GetText("SpreadsheetWPMBuy", "Buy: %rate%");
    sellTemplate_ = d.GetText("SpreadsheetWPMSell", "Sell: %rate%");
    IDM_Properties_->setText(ToQ(d.GetText("SpreadsheetWPMDInstruments", "Instruments")));
    IDM_Setpricealert_->setText(ToQ(d.GetText("SpreadsheetWPMSetPriceAlert", "Set price alert")));
    Drawingproperties1_->setText(ToQ(d.GetText("SpreadsheetWPMDProperties", "Drawing properties")));
    Setdefaultproperties1_->setText(ToQ(d.GetText("PMSetDefaultProperties", "Set default properties")));
    DefCW_->setText(ToQ(d.GetText("SpreadSheetDefCW", "Default column width")));
}

// Both arguments are ignored. Every request becomes the same posted refresh.
void TSpreadSheetFrame::RequestRefresh(void*, int32_t) {
    PostRefresh(0);
}

// The visible list is set up on first use, and stale entries are dropped only when an order list
// exists. Rows store pairs rather than pointers, so each later lookup goes through the rate
// container. The newest time text is chosen by plain string comparison starting from "0", so
// "10:15:02" wins over "09:59:59". The newest receive time starts at 1.0.
int TSpreadSheetFrame::TakeSnapshot() {
    if (!lists_.VisibleInitialised)
        lists_.InitialiseVisible();
    if (!lists_.Order.empty())
        lists_.DropStale();
    rows_.clear();
    std::string newest = "0";
    latestBatch_ = 1.0;
    for (TInstrumentModel* instrument : lists_.ShownInstruments()) {
        // An instrument without a quote has no row.
        TDealingRatesModel* m =
            DealingRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2());
        if (!m)
            continue;
        rows_.push_back({m->Ccy1, m->Ccy2});
        if (m->TimeText > newest)
            newest = m->TimeText;
        latestBatch_ = std::max(latestBatch_, static_cast<double>(m->ReceiveTime));
    }
    longTime_ = korvane::LongTimeText(newest);
    shortTime_ = korvane::ShortTimeText(newest);
    return static_cast<int>(rows_.size());
}

// The rows are reset only when the row count changed or a rebuild was asked for. Then the first
// row becomes current and the layout is refitted. Otherwise the same rows are kept and only
// changed cells are repainted. AfterRefresh runs on both paths.
void TSpreadSheetFrame::Rebuild(int32_t) {
    const int count = TakeSnapshot();
    if (count != Model()->RowCount() || rebuild_) {
        Model()->ResetRows(count);
        if (count > 0)
            VST()->setCurrentIndex(Model()->index(0, 0));
        rebuild_ = false;
        FitToSize();
    } else {
        RepaintChangedCells();
    }
    if (AfterRefresh)
        AfterRefresh(*this);
}

// Maps a display row to its source row. Returns null outside the model's range or when the pair's
// rate record no longer exists.
TDealingRatesModel* TSpreadSheetFrame::RowModel(int displayRow) const {
    if (displayRow < 0 || displayRow >= Model()->RowCount())
        return nullptr;
    return SourceRowModel(Model()->SourceRow(displayRow));
}

TDealingRatesModel* TSpreadSheetFrame::SourceRowModel(int sourceRow) const {
    if (sourceRow < 0 || sourceRow >= static_cast<int>(rows_.size()))
        return nullptr;
    const TRowPair& pair = rows_[static_cast<size_t>(sourceRow)];
    return DealingRatesContainer().FindByCurrencies(pair.Ccy1, pair.Ccy2);
}

// Pairs without a rate record are skipped, so the result can be shorter than the snapshot.
std::vector<TDealingRatesModel*> TSpreadSheetFrame::Rows() const {
    std::vector<TDealingRatesModel*> models;
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row)
        if (TDealingRatesModel* m = SourceRowModel(row))
            models.push_back(m);
    return models;
}

// Looks up a colour by name in the frame's colour list. An unknown name gives white. FindByName is
// non-const, hence the cast.
QColor TSpreadSheetFrame::ModelColor(const char* name) const {
    const TOrderCondTypeModel* m = const_cast<TOrderCondTypeList&>(colors_).FindByName(name);
    return m ? ToQColor(m->ColorInGrid) : QColor(Qt::white);
}

// The cell font at the pixel size chosen by the last FitToSize.
QFont TSpreadSheetFrame::FittedFont() const {
    QFont font = ToQFont(const_cast<TSpreadSheetFrame*>(this)->CellFont());
    font.setPixelSize(fittedPixels_);
    return font;
}

// Does nothing with no rows or while a fit is already running. FitRows splits the view's height
// into a header height and per-row heights for n rows. The column widths come from the stored
// shares for the current spread and one-click layout.
void TSpreadSheetFrame::FitToSize() {
    const int n = Model()->RowCount();
    if (n == 0 || fitting_)
        return;
    QTreeView* tree = VST();
    const int H = tree->height();
    const int W = tree->width();
    fit_ = FitRows(H, n);
    tree->header()->setFixedHeight(fit_.HeaderHeight);

    const bool oneClick = OneClickMode() == 1;
    std::vector<TFitColumn> columns;
    for (int i = 0; i < Model()->ColumnCount(); ++i)
        columns.push_back({Model()->Column(i).FieldName, ColumnVisible(i)});
    const std::vector<int> widths =
        FitColumnWidths(W, columns, lists_.WidthList, lists_.ShowSpread, oneClick);
    // While widths are applied, fitting_ blocks the resize handler. A hidden column only gets its
    // width recorded in the model, so it is ready when the column is shown.
    fitting_ = true;
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        if (ColumnVisible(i))
            tree->setColumnWidth(i, widths[static_cast<size_t>(i)]);
        else
            Model()->Column(i).Width = widths[static_cast<size_t>(i)];
    }
    fitting_ = false;

    // The largest font whose sample and caption fit every column.
    const int f = fit_.RowHeight - 1;
    int smallest = 255;
    for (int i = 0; i < Model()->ColumnCount(); ++i) {
        if (!ColumnVisible(i) || i == ColCheckers)
            continue;
        const bool rate = i == ColBid || i == ColAsk;
        // Rate cells draw their last digits at LastDigitsPercent, so the search starts at f scaled
        // by 100 / percent. For example, f = 19 at 150 % starts at 13. The 1CO column is skipped
        // because its box has a fixed size.
        const char* sample = i == ColInstr ? "AAA/AAA" : (rate ? (DrawArrows ? "9.9999AA" : "9.9999") : "99");
        int height =
            rate ? static_cast<int>(RoundHalfEven(f / static_cast<double>(LastDigitsPercent) * 100)) : f;
        // 16 pixels of each column are kept as margin. The search goes down one pixel at a time
        // until both the sample and the caption fit. Height 0 is tried at 1 pixel. If nothing
        // fits, height ends at -1 and the column does not count.
        const int room = tree->columnWidth(i) - 16;
        QFont font = ToQFont(CellFont());
        for (; height >= 0; --height) {
            font.setPixelSize(std::max(height, 1));
            const QFontMetrics fm(font);
            if (fm.horizontalAdvance(sample) <= room &&
                fm.horizontalAdvance(ToQ(Model()->Column(i).DisplayName)) <= room)
                break;
        }
        if (height >= 0)
            smallest = std::min(smallest, height);
    }
    // The smallest fitting size over all measured columns is used, but never less than 12 pixels.
    // If no column is measured, smallest stays at 255.
    fittedPixels_ = std::max(smallest, 12);
    const QFont fitted = FittedFont();
    tree->setFont(fitted);
    QFont header = ToQFont(HeaderFont());
    header.setPixelSize(fittedPixels_);
    tree->header()->setFont(header);
    // The header paints on its viewport, which may carry a dialog font of its own.
    tree->header()->viewport()->setFont(header);
    // Forces the layout again so sizeHint reads the new fit_, then repaints.
    tree->doItemsLayout();
    tree->viewport()->update();
}

// Stores each listed column's width as a share of the view width in the slot for the current
// spread and one-click layout. For example, 150 of 600 pixels stores 0.25. A hidden column stores
// 0 unless one-click mode is on. A view with no width stores nothing, which avoids dividing by
// zero.
void TSpreadSheetFrame::StoreColumnShares() {
    const int W = VST()->width();
    if (W <= 0)
        return;
    const bool oneClick = OneClickMode() == 1;
    for (TWidthListItem& item : lists_.WidthList) {
        const int i = FindColumn(item.ColumnName);
        if (i < 0)
            continue;
        const double share = static_cast<double>(VST()->columnWidth(i)) / W;
        item.Share(lists_.ShowSpread, oneClick) = oneClick || ColumnVisible(i) ? share : 0.0;
    }
}

// The 1CO column is shown only in one-click mode. The reference-rate container is told about the
// change. The layout is refitted because the share slot depends on the mode.
void TSpreadSheetFrame::ApplyTradingMode() {
    SetColumnShown(ColCheckers, OneClickMode() == 1);
    CurrencyReferenceRatesContainer().NotifyChanged();
    FitToSize();
}

void TSpreadSheetFrame::SetShowSpread(bool show) {
    lists_.ShowSpread = show;
    // Guards against being called before the columns exist.
    if (Model()->ColumnCount() > ColSpread)
        SetColumnShown(ColSpread, show);
}

void TSpreadSheetFrame::SetColumnShown(int column, bool shown) {
    // The header reports a column it shows or hides as resized; that is no width the trader chose,
    // and the shares of the layout it leaves or enters must not take it.
    fitting_ = true;
    SetColumnVisible(column, shown);
    fitting_ = false;
}

// Returns the display row of the first selected row, or -1 when nothing is selected.
int TSpreadSheetFrame::SelectedRow() const {
    const QModelIndexList rows = VST()->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The lock is kept per display row and column and is checked against the current tick count.
bool TSpreadSheetFrame::OneClickFrameHidden(int displayRow, int column) const {
    return delay_.IsLocked(displayRow, column, GetTickCount());
}

// Joins with '|' every value PaintRate or PaintCheck reads for this cell, so an unchanged key
// means the cell would be painted the same. Here row is a source row, and DisplayRowOf turns it
// into the display row the click delay is keyed by. Columns the delegate does not paint get an
// empty key.
std::string TSpreadSheetModel::CellPaintKey(int row, int column) const {
    const TDealingRatesModel* m = frame_.SourceRowModel(row);
    if (!m)
        return {};
    if (column == ColCheckers) {
        const TCheckListItem* item = frame_.Lists().FindCheck(m->Ccy1, m->Ccy2);
        return !item || item->Checked ? "1" : "0";
    }
    if (column != ColBid && column != ColAsk)
        return {};
    const bool bid = column == ColBid;
    const int mark = bid ? m->SellDirection : m->BuyDirection;
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(m->Ccy1, m->Ccy2);
    const QColor fill = frame_.ModelColor(mark > 0 ? "sprFillUpColorModel" : "sprFillDownColorModel");
    const QColor arrow = frame_.ModelColor(mark > 0 ? "sprArrowUpColorModel" : "sprArrowDownColorModel");
    const TFontDesc& tail = frame_.LastDigitsFont;
    return (bid ? m->SellShown.Text() : m->BuyShown.Text()) + '|' + std::to_string(mark) + '|' +
           std::to_string(OneClickMode()) + std::to_string(instrument && instrument->Checked()) +
           std::to_string(frame_.OneClickFrameHidden(DisplayRowOf(row), column)) + '|' +
           std::to_string(frame_.DrawCells) + std::to_string(frame_.DrawArrows) + '|' +
           std::to_string(frame_.LastDigitsPercent) + '|' + std::to_string(fill.rgba()) + '|' +
           std::to_string(arrow.rgba()) + '|' + frame_.FittedFont().key().toStdString() + '|' +
           std::to_string(tail.Bold) + std::to_string(tail.Italic) + '|' +
           std::to_string(frame_.CellFont().Color);
}

bool TSpreadSheetFrame::eventFilter(QObject* watched, QEvent* e) {
    // A press records the button, row and position and clears any drag. A move with the left
    // button held past the platform drag distance starts a drag.
    if (watched == VST()->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            const auto* me = static_cast<QMouseEvent*>(e);
            lastButton_ = me->button();
            pressRow_ = VST()->indexAt(me->position().toPoint()).row();
            pressPos_ = me->position().toPoint();
            dragging_ = false;
        } else if (e->type() == QEvent::MouseMove) {
            const auto* me = static_cast<QMouseEvent*>(e);
            if ((me->buttons() & Qt::LeftButton) && pressRow_ >= 0 &&
                (me->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance())
                dragging_ = true;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            const QModelIndex index = VST()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            // A drag that ends on another valid row moves that shown row and forces a rebuild,
            // because the row count stays the same and would otherwise only repaint.
            if (dragging_ && index.isValid() && pressRow_ >= 0 && index.row() != pressRow_) {
                lists_.MoveShownRow(pressRow_, index.row());
                rebuild_ = true;
                RequestRefresh(this, 0);
            }
            // The click handler also runs after a drag released off the rows, so that it can clear
            // the drag flag.
            if (index.isValid() || dragging_)
                VSTColumnClick(index.row(), index.column());
        }
    }
    // The event always goes on to the base filter, and its result is returned.
    return TBaseGrFrame::eventFilter(watched, e);
}

// The row argument is ignored. The trade uses the selected row, which the press has already
// selected. Clearing lastButton_ makes any further call treated as a non-left click until the next
// press records a button.
void TSpreadSheetFrame::VSTColumnClick(int, int column) {
    // Right clicks and the end of a drag never trade.
    if (lastButton_ != Qt::LeftButton || dragging_) {
        dragging_ = false;
        return;
    }
    lastButton_ = Qt::NoButton; // a second click event before the next press is ignored
    const int row = SelectedRow();
    const TDealingRatesModel* m = RowModel(row);
    TInstrumentModel* instrument = m ? InstrumentContainer().FindByCurrencies(m->Ccy1, m->Ccy2) : nullptr;
    const bool rateCell = column == ColBid || column == ColAsk;
    // The click delay guards only rate cells of checked instruments in one-click mode.
    const bool guarded = OneClickMode() == 1 && instrument && instrument->Checked() && rateCell;
    // A refused click restarts a running repaint timer and logs an error entry naming the pair and
    // side instead of trading. Bid cells log as SELL and other cells as BUY.
    if (delay_.Refuse(row, column, GetTickCount(), guarded)) {
        if (OneCORepaintTimer_.isActive())
            OneCORepaintTimer_.start();
        TVarParser vars;
        vars.AddVar("cur1", m->Ccy1);
        vars.AddVar("cur2", m->Ccy2);
        vars.AddVar("BS", column == ColBid ? "SELL" : "BUY");
        const std::string text = Dictionary().GetText(
            "1CODelayError",
            "1-Click Order Request: %cur1%/%cur2% %BS% was not executed due to 1CO click delay");
        AddActivityLogEntry(MessageKindError, ClickDelayActionIndex, {vars.Substitute(text)}, ServerNow());
        return;
    }
    // An accepted click ends any pending delayed repaint and repaints at once.
    if (OneCORepaintTimer_.isActive()) {
        OneCORepaintTimer_.stop();
        VST()->viewport()->update();
    }
    if (!m)
        return;
    // A Bid click sells and an Ask click buys, through the menu handlers. A click in the 1CO cell
    // toggles the instrument's tick.
    if (column == ColBid)
        IDM_SellClick();
    else if (column == ColAsk)
        IDM_BuyClick();
    else if (column == ColCheckers && instrument) {
        lists_.ToggleCheck(*instrument);
        VST()->viewport()->update();
    }
}

void TSpreadSheetFrame::TradeSelected(bool sell) {
    const TDealingRatesModel* m = RowModel(SelectedRow());
    TInstrumentModel* instrument = m ? InstrumentContainer().FindByCurrencies(m->Ccy1, m->Ccy2) : nullptr;
    if (!instrument)
        return;
    // Without one-click mode, or when the instrument is unticked, the new-position route is
    // offered with the side's rate: SellRate for a sale, BuyRate for a purchase.
    if (OneClickMode() != 1 || !instrument->Checked()) {
        if (OrderRoute.ShowNewPosition)
            OrderRoute.ShowNewPosition(*instrument, sell, sell ? m->SellRate : m->BuyRate);
        return;
    }
    // After one-click orders are placed, the grid repaints now and again once the timer fires.
    if (OrderRoute.PlaceOneClickOrders)
        OrderRoute.PlaceOneClickOrders(*instrument, sell);
    VST()->viewport()->update();
    OneCORepaintTimer_.start();
}

void TSpreadSheetFrame::OneCORepaintTimerTimer() {
    // Repaints only when the click delay has a last row.
    if (delay_.LastRow() >= 0)
        VST()->viewport()->update();
    OneCORepaintTimer_.stop();
}

void TSpreadSheetFrame::PopupMenuPopup() {
    EnableSetDefaultItem(Setdefaultproperties1_);
    // The order items are hidden first and shown again only at the end. Any early return (no row,
    // no instrument, or no reference rates) leaves them hidden.
    const std::initializer_list<QAction*> orderItems = {IDM_Buy_,      IDM_Sell_,     EntryBuyStop_,
                                                         EntyBuyLimit_, EntrySellStop_, EntrySellLimit_};
    for (QAction* a : orderItems)
        a->setVisible(false);
    IDM_Properties_->setVisible(true);
    const TDealingRatesModel* m = RowModel(SelectedRow());
    // Set price alert needs a selected row and CanSetPriceAlert to be true.
    IDM_Setpricealert_->setEnabled(m && CanSetPriceAlert());
    TInstrumentModel* instrument = m ? InstrumentContainer().FindByCurrencies(m->Ccy1, m->Ccy2) : nullptr;
    const TCurrencyReferenceRatesModel* reference =
        instrument ? CurrencyReferenceRatesContainer().FindByCurrencies(m->Ccy1, m->Ccy2) : nullptr;
    if (!reference)
        return;
    if (DealerMode)
        SetDealerCaptions(*m, *instrument, *reference);
    else {
        TVarParser vars;
        vars.AddVar("rate", Parenthesize(instrument->FormatRate(m->BuyRate)));
        IDM_Buy_->setText(ToQ(vars.Substitute(buyTemplate_)));
        vars.AddVar("rate", Parenthesize(instrument->FormatRate(m->SellRate)));
        IDM_Sell_->setText(ToQ(vars.Substitute(sellTemplate_)));
    }
    struct EntryItem {
        QAction* item;
        const char* term;
        const char* def;
        TQuoteSide side;
        bool stop;
    };
    // Each entry caption fills %rate% with the default entry rate for its quote side and its stop
    // or limit kind, formatted by the instrument and put in parentheses.
    for (const EntryItem& e :
         {EntryItem{EntryBuyStop_, "SpreadsheetWPMEBS", "Entry Buy Stop %rate%", TQuoteSide::Ask, true},
          EntryItem{EntyBuyLimit_, "SpreadsheetWPMEBL", "Enty Buy Limit %rate%", TQuoteSide::Ask, false},
          EntryItem{EntrySellStop_, "SpreadsheetWPMESS", "Entry Sell Stop %rate%", TQuoteSide::Bid, true},
          EntryItem{EntrySellLimit_, "SpreadsheetWPMESL", "Entry Sell Limit %rate%", TQuoteSide::Bid, false}})
        e.item->setText(ToQ(FillTemplate(Dictionary().GetText(e.term, e.def), {"rate"},
                                         {Parenthesize(FormatDefaultEntryRate(instrument->InstrumentId(), e.side, e.stop))})));
    for (QAction* a : orderItems)
        a->setVisible(true);
}

// The dealer's captions show the shift of the current account's owner; the current account is the
// marked one when exactly one is marked.
void TSpreadSheetFrame::SetDealerCaptions(const TDealingRatesModel& m, const TInstrumentModel& instrument,
                                          const TCurrencyReferenceRatesModel& reference) {
    // The plain captions are set first, so a disabled item still reads Buy or Sell.
    IDM_Buy_->setText(QStringLiteral("Buy"));
    IDM_Sell_->setText(QStringLiteral("Sell"));
    const TAccountModel* current = nullptr;
    int marked = 0;
    // Counts the marked accounts. current ends as the last marked one and is used only when
    // exactly one is marked.
    for (int i = 0; i < AccountContainer().Count(); ++i)
        if (AccountContainer().Items(i).Selected()) {
            current = &AccountContainer().Items(i);
            ++marked;
        }
    const TKOUser* user = marked == 1 ? UsersContainer().FindByName(current->owner_name) : nullptr;
    // Both items are disabled unless exactly one account is marked and its owner is a known user.
    IDM_Buy_->setEnabled(user != nullptr);
    IDM_Sell_->setEnabled(user != nullptr);
    if (!user)
        return;
    // The shift is read from the user's setting with "0" as the default, and any text that does
    // not parse counts as 0. It is shown in price units: a shift of 3 with a point size of 0.0001
    // is formatted from 0.0003.
    auto caption = [&](const char* side, double rate, const char* setting) {
        double shift = 0;
        if (!TryParseFloat(SettingsContainer().GetStrValue(setting, user->user_id, "0"), shift))
            shift = 0;
        return ToQ(std::string(side) + " " + Parenthesize(instrument.FormatRate(rate)) + "  " +
                   instrument.FormatRate(shift * reference.PointSize));
    };
    IDM_Buy_->setText(caption("Buy", m.BuyRate, "TRADER_BUY_RATE_SHIFT"));
    IDM_Sell_->setText(caption("Sell", m.SellRate, "TRADER_SELL_RATE_SHIFT"));
}

// Each setColumnWidth emits a resize while fitting_ is false. So the resize handler stores these
// widths as shares and refits after every column.
void TSpreadSheetFrame::DefCWClick() {
    const std::vector<int> widths = DefaultColumnWidths(VST()->width(), OneClickMode() == 1);
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
        VST()->setColumnWidth(i, widths[static_cast<size_t>(i)]);
}

// Refits because the edited properties can change fonts and the last-digits size.
void TSpreadSheetFrame::Drawingproperties1Click() {
    EditTableProperties(&colors_, nullptr, 0);
    FitToSize();
}

// Always succeeds. The fields mirror SetDrawingSettings.
bool TSpreadSheetFrame::GetDrawingSettings(TTableDrawingSettings& s) const {
    s.Arrows = DrawArrows;
    s.Cells = DrawCells;
    s.FreshRates = DrawFreshRates;
    s.ShowSpread = ShowSpread();
    s.LastDigitsPercent = LastDigitsPercent;
    s.LastDigitsBold = LastDigitsFont.Bold;
    s.LastDigitsItalic = LastDigitsFont.Italic;
    s.LastDigitsUnderline = LastDigitsFont.Underline;
    s.LastDigitsStrikeOut = LastDigitsFont.StrikeOut;
    return true;
}

void TSpreadSheetFrame::SetDrawingSettings(const TTableDrawingSettings& s) {
    DrawArrows = s.Arrows;
    DrawCells = s.Cells;
    DrawFreshRates = s.FreshRates;
    // Goes through SetShowSpread so the spread column is shown or hidden along with the flag.
    SetShowSpread(s.ShowSpread);
    LastDigitsPercent = s.LastDigitsPercent;
    LastDigitsFont.Bold = s.LastDigitsBold;
    LastDigitsFont.Italic = s.LastDigitsItalic;
    LastDigitsFont.Underline = s.LastDigitsUnderline;
    LastDigitsFont.StrikeOut = s.LastDigitsStrikeOut;
}

// The dialog works on copies, so a cancel leaves the lists untouched. On accept, sorting is
// cleared (column -1) so rows follow the chosen order, and a rebuild is forced.
void TSpreadSheetFrame::IDM_PropertiesClick() {
    if (!ChooseInstruments)
        return;
    std::vector<TInstrumentModel*> order = lists_.Order;
    std::vector<TInstrumentModel*> visible = lists_.Visible;
    if (!ChooseInstruments(visible, order))
        return;
    lists_.Order = std::move(order);
    lists_.Visible = std::move(visible);
    Model()->SortRows(-1, Qt::AscendingOrder);
    rebuild_ = true;
    RequestRefresh(this, 0);
}

void TSpreadSheetFrame::CopyToClipboard() {
    std::vector<TCopyRow> copy;
    // Rows are copied in display order. Pairs without a rate record are skipped. Bid texts come
    // from the sell side and ask texts from the buy side.
    for (int row = 0; row < Model()->RowCount(); ++row)
        if (const TDealingRatesModel* m = RowModel(row))
            copy.push_back({m->Ccy1, m->Ccy2, m->SellShown.Text(), m->BuyShown.Text()});
    QApplication::clipboard()->setText(
        ToQ(SpreadsheetCopyText(quotesCopyCaption_, captions_[ColBid], captions_[ColAsk], copy)));
}

// The grid settings, colours and instrument lists are written under one child element, in that
// order.
void TSpreadSheetFrame::SaveToNode(pugi::xml_node parent) {
    pugi::xml_node element = parent.append_child("TSpreadSheetFrame");
    SaveToXML(element);
    colors_.SaveToXML(element);
    lists_.SaveToNode(element);
}

// Each part loads in its own try, so a failed grid or colour section does not stop the rest. The
// lists load last, the spread column follows their flag, and the next Rebuild resets the rows.
void TSpreadSheetFrame::LoadFromNode(const pugi::xml_node& element) {
    try {
        if (element.child("TSpreadSheetFrame"))
            LoadFromXML(element);
    } catch (const std::exception& e) {
        LogFailure("Loading the spreadsheet's grid properties", e);
    }
    try {
        if (const pugi::xml_node list = element.child("DealingRatesTypeList"))
            colors_.LoadFromXML(list);
    } catch (const std::exception& e) {
        LogFailure("Loading the spreadsheet's colours", e);
    }
    lists_.LoadFromNode(element);
    SetShowSpread(lists_.ShowSpread);
    rebuild_ = true;
}

// The attribute and child names mirror LoadAdvProperties.
void TSpreadSheetFrame::SaveAdvProperties(pugi::xml_node adv) {
    adv.append_attribute("cfColor") = GridColor();
    adv.append_attribute("DrawArrows") = DrawArrows;
    adv.append_attribute("DrawCells") = DrawCells;
    adv.append_attribute("DrawFreshRates") = DrawFreshRates;
    adv.append_attribute("lstRate") = LastDigitsPercent;
    WriteFontAttributes(adv.append_child("Ffont"), CellFont());
    WriteFontAttributes(adv.append_child("sysFont"), HeaderFont());
    WriteFontAttributes(adv.append_child("LFont"), LastDigitsFont);
}

void TSpreadSheetFrame::LoadAdvProperties(pugi::xml_node adv) {
    // A missing frame colour or digits percent ends the reading there.
    int32_t color = 0;
    if (!VariantToInt(adv.attribute("cfColor").value(), color))
        return;
    SetGridColor(color);
    // Absent flags default to no arrows, filled cells and fresh-rate marking.
    DrawArrows = adv.attribute("DrawArrows").as_bool(false);
    DrawCells = adv.attribute("DrawCells").as_bool(true);
    DrawFreshRates = adv.attribute("DrawFreshRates").as_bool(true);
    int32_t percent = 0;
    if (!VariantToInt(adv.attribute("lstRate").value(), percent))
        return;
    LastDigitsPercent = percent;
    // A bad font attribute is logged, and ApplyFonts still runs with whatever fonts were read
    // before it.
    try {
        ReadFontAttributes(adv.child("Ffont"), CellFont());
        ReadFontAttributes(adv.child("sysFont"), HeaderFont());
        ReadFontAttributes(adv.child("LFont"), LastDigitsFont);
    } catch (const std::invalid_argument& e) {
        LogFailure("Loading the spreadsheet's fonts", e);
    }
    ApplyFonts();
}

void TSpreadSheetFrame::LoadDefaultProperties() {
    // With no program options nothing is loaded and the fonts are not reapplied.
    TProgramOptions* options = ProgramOptions();
    if (!options)
        return;
    // An exception stops the remaining option reads, leaving earlier values in place. ApplyFonts
    // still runs afterwards.
    try {
        colors_.LoadColorsFromOptions();
        CellFont() = options->GetFont("sprFont");
        HeaderFont() = options->GetFont("sprSYSFont");
        LastDigitsFont = options->GetFont("SpreadSheetLstFont");
        DrawArrows = options->GetBool("sprDrawArrows");
        DrawCells = options->GetBool("sprDrawCells");
        DrawFreshRates = options->GetBool("sprDrawFreshRates");
        SetShowSpread(options->GetBool("sprShowSpread"));
        LastDigitsPercent = options->GetInt("sprDLproc");
        SetGridColor(options->GetColor("sprCellsFrameColor"));
    } catch (const std::exception& e) {
        LogFailure("TSpreadSheetFrame.LoadDefaultProperties", e);
    }
    ApplyFonts();
}

void TSpreadSheetFrame::SaveDefaultProperties() {
    // Writes the same option names that LoadDefaultProperties reads, except the spread flag, which
    // is not written here.
    TProgramOptions* options = ProgramOptions();
    if (!options)
        return;
    try {
        SetOptionFont(*options, "sprFont", CellFont());
        SetOptionFont(*options, "sprSYSFont", HeaderFont());
        SetOptionFont(*options, "SpreadSheetLstFont", LastDigitsFont);
        options->SetBool("sprDrawArrows", DrawArrows);
        options->SetBool("sprDrawCells", DrawCells);
        options->SetBool("sprDrawFreshRates", DrawFreshRates);
        options->SetInt("sprDLproc", LastDigitsPercent);
        options->SetColor("sprCellsFrameColor", GridColor());
    } catch (const std::exception& e) {
        LogFailure("TSpreadSheetFrame.SaveDefaultProperties", e);
    }
}

} // namespace korvane
