#include "trading/TradingServices.h"

#include "core/ActivityLog.h"
#include "core/Dictionary.h"
#include "core/ServerClock.h"
#include "core/VarParser.h"

namespace korvane {

TTradingServices& TradingServices() {
    static TTradingServices services;
    return services;
}

std::string NoticeText(const std::string& term, const std::string& def, const TVarParser& vars) {
    return vars.Substitute(Dictionary().GetText(term, def));
}

void AddActivityLogLine(MessageKind kind, const std::string& text) {
    AddActivityLogEntry(kind, NoActionIndex, {text}, ServerNow());
}

void AddActivityFileLine(const std::string& text) {
    if (TradingServices().ActivityFile)
        TradingServices().ActivityFile(text);
    else
        ActivityLog().Add(text);
}

void AddReceivedActivityLine(const std::string& text) {
    AddActivityFileLine("Recive\t" + text);
}

} // namespace korvane
