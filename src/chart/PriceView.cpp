#include "chart/PriceView.h"

#include "chart/CandleItem.h"

namespace korvane {

namespace {

std::unique_ptr<TSHDataSource> PriceSource(IDataSourceView* view) {
    return std::make_unique<TSHDataSource>(view);
}

std::unique_ptr<TSHDataSource> TradingSystemSource(IDataSourceView* view) {
    return std::make_unique<TTSdataSource>(view);
}

// Trading-system views draw nothing: their bar objects would have no pane.
const TChartObjectContext NoPane{};

} // namespace

bool TSSGraphicsView::TSourceView::HasChartWindow() const {
    return View.Owner() && View.Owner()->HasChartWindow();
}

TSSGraphicsView::TSSGraphicsView(const TChartObjectContext& context, TTicCandleStorage& storage)
    : TSSGraphicsView(context, &storage, PriceSource) {}

TSSGraphicsView::TSSGraphicsView(const TChartObjectContext& context)
    : TSSGraphicsView(context, nullptr, PriceSource) {}

TSSGraphicsView::TSSGraphicsView(const TChartObjectContext& context, TTicCandleStorage* storage,
                                 std::unique_ptr<TSHDataSource> (*create)(IDataSourceView*))
    : TBoxChartView(context, storage), dataSource_(create(&sourceView_)),
      candleData_(std::make_unique<TCandleDataSource>(*dataSource_)) {}

TSSGraphicsView::~TSSGraphicsView() {
    // The store must not reach the view once its data source is gone.
    DetachFromStorage();
}

void TSSGraphicsView::Clear() {
    // The source first: it must never hold bars the view has freed.
    dataSource_->Clear();
    TBoxChartView::Clear();
}

void TSSGraphicsView::AfterUpdate() {
    TBoxChartView::AfterUpdate();
    try {
        dataSource_->WakeWorker();
    } catch (const std::exception& e) {
        LogViewFailure("TGraphicsView.AfterUpdate(); if Assigned(DS) then begin", e);
    }
}

void TSSGraphicsView::RefreshLastValue() {
    dataSource_->WakeWorker();
    TBoxChartView::RefreshLastValue();
}

std::vector<std::unique_ptr<TData>> TSSGraphicsView::RemoveRange(double from, double to) {
    std::vector<std::unique_ptr<TData>> removed = TBoxChartView::RemoveRange(from, to);
    // The bars removed, not a time range: the range is of axis positions, the source's of times.
    std::vector<const TData*> gone;
    gone.reserve(removed.size());
    for (const auto& item : removed)
        gone.push_back(item.get());
    ItemsRemoved(gone);
    return removed;
}

void TSSGraphicsView::DetachHolders() {
    dataSource_->ResetHolders();
}

void TSSGraphicsView::ItemAdded(TData* item) {
    dataSource_->AddPending(item);
}

void TSSGraphicsView::ItemInserted(int index, TData* item) {
    dataSource_->EnterSection();
    dataSource_->Insert(index, item);
    dataSource_->CountChangeInSection();
    dataSource_->LeaveSection();
}

void TSSGraphicsView::BeginItemChange() {
    dataSource_->EnterSection();
}

void TSSGraphicsView::EndItemChange() {
    dataSource_->LeaveSection();
}

void TSSGraphicsView::LastItemChanged() {
    dataSource_->CountChangeInSection();
}

void TSSGraphicsView::ItemsRemoved(const std::vector<const TData*>& items) {
    dataSource_->Forget(items);
}

// ---- trading-system view

TTSGraphicsView::TTSGraphicsView(TTicCandleStorage& storage, int32_t instrumentId, int32_t interval,
                                 const std::string& side)
    : TSSGraphicsView(NoPane, &storage, TradingSystemSource) {
    InstrumentId = instrumentId;
    SetName(side); // a text other than "S" or "B" gets no quotes
    SetInterVal(interval); // a tick view for interval 0
    PriceView = true;
    SetChartType(TChartGraphType::FilledCandles);
    AttachToStorage(&storage);
}

TTSGraphicsView::~TTSGraphicsView() = default;

void TTSGraphicsView::EndOfData() {
    Loaded = true;
    try {
        DataSource().WakeWorker();
    } catch (const std::exception&) {
        // The next batch of rates wakes it again.
    }
}

void TTSGraphicsView::RefreshLastValue() {
    DataSource().WakeWorker();
}

} // namespace korvane
