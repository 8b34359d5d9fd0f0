/*
 * Helpers that word trading notices and write Activity Log and activity-file lines. The file line
 * goes to the bound activity-file seam when one exists, and otherwise falls back to the general
 * activity log.
 */
#include "trading/TradingServices.h"

#include "core/ActivityLog.h"
#include "core/Dictionary.h"
#include "core/Seam.h"
#include "core/ServerClock.h"
#include "core/VarParser.h"
#include "trading/ActivityFile.h"

namespace korvane {

std::string NoticeText(const std::string& term, const std::string& def, const TVarParser& vars) {
    return vars.Substitute(Dictionary().GetText(term, def));
}

void AddActivityLogLine(MessageKind kind, const std::string& text) {
    AddActivityLogEntry(kind, NoActionIndex, {text}, ServerNow());
}

void AddActivityFileLine(const std::string& text) {
    // With no activity file bound, the line still reaches the general log, so nothing is lost
    // before the seam is bound.
    if (IActivityFile* file = Seam<IActivityFile>())
        file->AddLine(text);
    else
        ActivityLog().Add(text);
}

void AddReceivedActivityLine(const std::string& text) {
    AddActivityFileLine("Recive\t" + text);
}

} // namespace korvane
