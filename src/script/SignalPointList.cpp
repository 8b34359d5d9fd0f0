#include "script/SignalPointList.h"

#include "core/Dictionary.h"
#include "script/BuiltinCatalogue.h"
#include "script/ScriptErrors.h"
#include "script/Signal.h"
#include "script/SignalList.h"
#include "settings/ProgramOptions.h"

#include <algorithm>

namespace korvane {

namespace {

// Browser order: the fields of the price codes' table come from these positions.
constexpr TCandleField BrowserFields[] = {TCandleField::Close,    TCandleField::Open,   TCandleField::Low,
                                          TCandleField::High,     TCandleField::Volume, TCandleField::HAOpen,
                                          TCandleField::HAClose,  TCandleField::HAHigh, TCandleField::HALow,
                                          TCandleField::DateParts};
enum Browser { bClose, bOpen, bLow, bHigh, bVolume, bHAOpen, bHAClose, bHAHigh, bHALow, bDate };

int ConfiguredHistoryLength() {
    TProgramOptions* options = ProgramOptions();
    return options ? std::max(0, options->GetIntDef("CndlPodval", 0)) : 0;
}

bool IsPriceParameter(const TSignalProperty& p) {
    const auto* list = dynamic_cast<const TIntegerInListSP*>(&p);
    return list && list->ListKind == "price";
}

} // namespace

TSignalPointList::TSignalPointList(TDataSource* source)
    : TSignalPointList(source, ConfiguredHistoryLength()) {}

TSignalPointList::TSignalPointList(TDataSource* source, int historyLength) : historyLength_(historyLength) {
    for (TCandleField field : BrowserFields) {
        browsers_.push_back(std::make_unique<TCandleDataBrowser>(source, field));
        browsers_.back()->First();
    }
    median_ = std::make_unique<TmedianPriceInputStream>(browsers_[bHigh].get(), browsers_[bLow].get());
    typical_ = std::make_unique<TtypicalPriceInputStream>(browsers_[bHigh].get(), browsers_[bLow].get(),
                                                          browsers_[bClose].get());
}

std::unique_ptr<TSignalPointList> TSignalPointList::CreateForValidation(TDataSource* source) {
    return std::unique_ptr<TSignalPointList>(new TSignalPointList(source, 0));
}

TSignalPointList::~TSignalPointList() {
    points_.clear();
    script_.reset(); // its trees read the streams and browsers below
}

IdataStream* TSignalPointList::SeriesOf(int32_t code, IdataStream* parentSeries) {
    switch (code) {
    case 0:
        return browsers_[bClose].get();
    case 1:
        return browsers_[bOpen].get();
    case 2:
        return browsers_[bLow].get();
    case 3:
        return browsers_[bHigh].get();
    case 4:
        return median_.get();
    case 5:
        return typical_.get();
    case 6:
        return parentSeries ? parentSeries : browsers_[bClose].get();
    case 7:
        return browsers_[bVolume].get();
    case 8:
        return browsers_[bHAOpen].get();
    case 9:
        return browsers_[bHAClose].get();
    case 10:
        return browsers_[bHAHigh].get();
    case 11:
        return browsers_[bHALow].get();
    default:
        return nullptr;
    }
}

std::vector<std::pair<std::string, IdataStream*>>
TSignalPointList::StandardArrays(IdataStream* parentSeries) {
    IdataStream* parent = parentSeries ? parentSeries : browsers_[bClose].get();
    return {{"#DT", browsers_[bDate].get()},
            {"CLOSE", browsers_[bClose].get()},
            {"C", browsers_[bClose].get()},
            {"OPEN", browsers_[bOpen].get()},
            {"O", browsers_[bOpen].get()},
            {"LOW", browsers_[bLow].get()},
            {"L", browsers_[bLow].get()},
            {"HIGH", browsers_[bHigh].get()},
            {"H", browsers_[bHigh].get()},
            {"VOLUME", browsers_[bVolume].get()},
            {"V", browsers_[bVolume].get()},
            {"HAOPEN", browsers_[bHAOpen].get()},
            {"HAO", browsers_[bHAOpen].get()},
            {"HACLOSE", browsers_[bHAClose].get()},
            {"HAC", browsers_[bHAClose].get()},
            {"HAHIGH", browsers_[bHAHigh].get()},
            {"HAH", browsers_[bHAHigh].get()},
            {"HALOW", browsers_[bHALow].get()},
            {"HAL", browsers_[bHALow].get()},
            {"MedianPrice", median_.get()},
            {"TypicalPrice", typical_.get()},
            {"INDICATOR", parent},
            {"P", parent}};
}

void TSignalPointList::Compile(const std::string& scriptText, const TSignalPropertyList& parameters,
                               ItradingContext* tradingContext, IdataStream* parentSeries,
                               const TSignal& definition) {
    // A new compilation starts from nothing: the old trees read the old streams.
    script_.reset();
    ClearStreams();
    auto script = TexprScript::CreateStandard();
    if (TSignalList* library = IndicatorLibrary())
        script->Package().AddTable(&library->UserFunctions());
    script->TradingContext = tradingContext;
    for (const auto& [name, stream] : StandardArrays(parentSeries))
        script->AddDataArray(name, stream);
    for (int i = 0; i < parameters.Count(); ++i) {
        const TSignalProperty& p = *parameters.GetItem(i);
        if (IsPriceParameter(p))
            script->AddDataArray(p.Name, SeriesOf(p.GetAsInteger(), parentSeries));
        else
            script->AddParameter(p.Name, DefinedValue(p.GetAsFloat()));
    }
    script->StreamFactory = this;
    script->NameSpace()->Enter(definition.ShortName);
    try {
        script->Compile(scriptText);
    } catch (const ESparserError&) {
        script->Reset();
        script.reset();
        ClearStreams();
        throw;
    } catch (const std::exception& e) {
        script->Reset();
        script.reset();
        ClearStreams();
        throw ESparserError(SE_Unknown, {}, {}, 0,
                            TranslateById(110000, "Unknown error in process script") + e.what());
    }
    script_ = std::move(script);
    for (const auto& point : points_) {
        const int output = point->OutputIndex;
        point->Statement = output >= 0 && output < definition.GetOutputCount()
                               ? script_->StatementIndexOf(definition.GetOutputVarName(output))
                               : -1;
    }
    BindPointTrees();
}

void TSignalPointList::BindPointTrees() {
    for (const auto& point : points_) {
        point->Tree = TExprTree::CreateStandalone(&BuiltinFunctions());
        point->Tree->StreamFactory = this;
        if (!script_)
            continue;
        TVarSet& arrays = script_->DataArrays();
        for (int k = 0; k < arrays.Count(); ++k)
            if (auto* array = dynamic_cast<TexprDataProvider*>(arrays.Item(k)))
                point->Tree->DataArrays->AddDataArray(array->Name, array->Stream);
    }
}

void TSignalPointList::ApplyParameters(const TSignalPropertyList& parameters, IdataStream* parentSeries) {
    if (!script_)
        return;
    for (int i = 0; i < parameters.Count(); ++i) {
        const TSignalProperty& p = *parameters.GetItem(i);
        if (IsPriceParameter(p)) {
            IdataStream* series = SeriesOf(p.GetAsInteger(), parentSeries);
            if (TexprDataProvider* array = script_->DataArrays().FindDataArray(p.Name))
                array->Stream = series;
            for (const auto& point : points_)
                if (TexprDataProvider* array =
                        point->Tree ? point->Tree->DataArrays->FindDataArray(p.Name) : nullptr)
                    array->Stream = series;
        } else if (TexprVar* constant = script_->Constants().Find(p.Name)) {
            constant->Value = DefinedValue(p.GetAsFloat());
        }
    }
}

int TSignalPointList::Add(std::unique_ptr<TSignalPoint> point) {
    point->Owner = this;
    points_.push_back(std::move(point));
    return Count() - 1;
}

IdataStream* TSignalPointList::NewStream() {
    streams_.push_back(std::make_unique<TstreamPointDataBrowser>(historyLength_));
    return streams_.back().get();
}

int TSignalPointList::MaxRequestedDepth() const {
    int depth = 0;
    for (const auto& s : streams_)
        depth = std::max(depth, s->RequestedDepth());
    return depth;
}

void TSignalPointList::RollBack(int n) {
    for (const auto& s : streams_)
        CutAfter(*s, std::max(-1, s->LastIndex() - std::max(0, n)));
}

void TSignalPointList::Rewind() {
    for (const auto& b : browsers_)
        b->First();
    for (const auto& s : streams_)
        s->Clear();
}

void TSignalPointList::CalculateIncrementally(int lastComputed, int last, int context) {
    if (!script_)
        return;
    if (lastComputed < 0) {
        Rewind();
        script_->Calculate(0, last, context, true, true);
        return;
    }
    const int depth = MaxRequestedDepth();
    RollBack(depth);
    script_->Calculate(lastComputed - depth, last, context, false, true);
}

void TSignalPointList::SetSource(TDataSource* source) {
    for (const auto& b : browsers_)
        b->SetSource(source);
}

void TSignalPointList::Detach() {
    if (script_)
        script_->StreamFactory = nullptr;
    for (const auto& point : points_)
        if (point->Tree)
            point->Tree->ReleaseStreamFactory();
}

void TSignalPointList::ClearStreams() {
    streams_.clear();
}

} // namespace korvane
