#include "script/DataBrowser.h"

#include <cstring>

namespace korvane {

void TDataBrowser::First() {
    SeekTo(0);
    beyond_ = 0;
}

void TDataBrowser::Last() {
    SeekTo(LastIndex());
}

void TDataBrowser::SetSource(TDataSource* source) {
    source_ = source;
    First();
}

TScriptValue TDataBrowser::ValueAt(int index) const {
    if (!source_ || index < 0 || index >= source_->Count())
        return UndefinedValue();
    const TData* item = source_->Item(index);
    return item ? ExtractValue(*item) : UndefinedValue();
}

TScriptValue TDataBrowser::GetCurrent() {
    if (pastEnd_ || beforeFirst_)
        return UndefinedValue();
    return ValueAt(current_);
}

TScriptValue TDataBrowser::GetRelative(int n) {
    if (pastEnd_ && n < beyond_)
        return UndefinedValue();
    if (n == 0)
        return GetCurrent();
    if (current_ < 0)
        return UndefinedValue();
    const int back = n > 0 ? n - (pastEnd_ ? beyond_ : 0) : n;
    return ValueAt(current_ - back);
}

int TDataBrowser::SeekTo(int index) {
    beyond_ = 0;
    const int last = LastIndex();
    if (last < 0) {
        current_ = -1;
        pastEnd_ = beforeFirst_ = true;
        return -1;
    }
    if (index < 0) {
        current_ = -1;
        beforeFirst_ = true;
        pastEnd_ = false;
        return 0;
    }
    pastEnd_ = beforeFirst_ = false;
    if (index > last) {
        current_ = last;
        pastEnd_ = true;
        beyond_ = index - last;
        return last;
    }
    current_ = index;
    return index;
}

void TDataBrowser::DropLast() {
    if (!source_ || source_->Count() == 0)
        return;
    source_->DeleteLast();
    if (current_ > LastIndex())
        current_ = LastIndex();
    if (current_ < 0)
        pastEnd_ = beforeFirst_ = true;
}

int TDataBrowser::CurrentIndex() {
    if (LastIndex() < 0)
        return -1;
    if (pastEnd_)
        return LastIndex() + beyond_;
    if (beforeFirst_ || current_ < 0)
        return 0;
    return current_;
}

int64_t TCandleDataBrowser::GetStamp() {
    const auto* source = dynamic_cast<const TSHDataSource*>(source_);
    return source ? source->Stamp() : -1;
}

bool TCandleDataBrowser::IsMarked(int index) const {
    if (!source_ || index < 0 || index >= source_->Count())
        return false;
    const auto* candle = dynamic_cast<const Tcandle*>(source_->Item(index));
    return candle && candle->Marked;
}

TScriptValue TCandleDataBrowser::ExtractValue(const TData& item) const {
    const auto* c = dynamic_cast<const Tcandle*>(&item);
    if (!c || c->IsUndefined())
        return UndefinedValue();
    switch (field_) {
    case TCandleField::Close:
        return DefinedValue(c->Close);
    case TCandleField::High:
        return DefinedValue(c->High);
    case TCandleField::Low:
        return DefinedValue(c->Low);
    case TCandleField::Open:
        return DefinedValue(c->Open);
    case TCandleField::Volume:
        return DefinedValue(c->Volume);
    case TCandleField::DateParts:
        return DefinedValue(c->Time);
    case TCandleField::HAOpen:
        return DefinedValue(c->HAOpen);
    case TCandleField::HAClose:
        return DefinedValue(c->HAClose());
    case TCandleField::HAHigh:
        return DefinedValue(c->HAHigh());
    case TCandleField::HALow:
        return DefinedValue(c->HALow());
    }
    return UndefinedValue();
}

} // namespace korvane
