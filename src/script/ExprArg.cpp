/*
 * Implements the derived price streams and the bar-time decoding declared with the script argument
 * types. The median and typical streams seek every component stream to the same index. They
 * combine the components' values at one relative offset and report the high stream's position.
 */
#include "script/ExprArg.h"

namespace korvane {

int TmedianPriceInputStream::SeekTo(int index) {
    low_->SeekTo(index);
    // The low stream is moved as well, but only the index the high stream reached is returned.
    return high_->SeekTo(index);
}

TScriptValue TmedianPriceInputStream::Relative(int n) {
    const TScriptValue h = high_->GetRelative(n);
    const TScriptValue l = low_->GetRelative(n);
    if (h.Undefined || l.Undefined)
        return UndefinedValue();
    return DefinedValue((h.Value + l.Value) / 2.0);
}

int TtypicalPriceInputStream::SeekTo(int index) {
    TmedianPriceInputStream::SeekTo(index);
    // Reuses the base class to move the high and low streams, then returns the index the close
    // stream reached.
    return close_->SeekTo(index);
}

TScriptValue TtypicalPriceInputStream::Relative(int n) {
    const TScriptValue h = high_->GetRelative(n);
    const TScriptValue l = low_->GetRelative(n);
    const TScriptValue c = close_->GetRelative(n);
    if (h.Undefined || l.Undefined || c.Undefined)
        return UndefinedValue();
    return DefinedValue((h.Value + l.Value + c.Value) / 3.0);
}

// Narrows each decoded part to uint16_t. For the week day, core Sunday 1 gives (1 + 5) % 7 + 1 =
// 7, and Monday 2 gives 1.
TKODateTime::TKODateTime(TDateTime time) {
    const DateTimeParts p = DecodeDateTime(time);
    Year = static_cast<uint16_t>(p.year);
    Month = static_cast<uint16_t>(p.month);
    Day = static_cast<uint16_t>(p.day);
    Hour = static_cast<uint16_t>(p.hour);
    Minute = static_cast<uint16_t>(p.minute);
    Second = static_cast<uint16_t>(p.second);
    MSec = static_cast<uint16_t>(p.ms);
    // The core's week starts on Sunday (1); scripts count Monday as 1 and Sunday as 7.
    DayOfWeek = static_cast<uint16_t>((p.dayOfWeek + 5) % 7 + 1);
}

} // namespace korvane
