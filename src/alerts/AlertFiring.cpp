/*
 * Carries out the three steps of a fired alert, each in its own try block, so a throw from one is
 * logged and the next still runs. The Activity Log line is stamped with server time, while the
 * window line uses the settable clock.
 */
#include "alerts/AlertFiring.h"

#include "core/ActivityLogSink.h"
#include "core/DetailedLog.h"
#include "core/ServerClock.h"
#include "core/WavPlayer.h"

#include <filesystem>

namespace korvane {

namespace {
constexpr MessageKind ConfirmKind = 7;
} // namespace

void TAlertFiring::Fire(const std::string& instrumentName, const std::string& logText,
                        const std::string& shownText, const std::string& soundFile, TFiredAlert copy) {
    const TDateTime now = clock_();
    try {
        AddActivityLogEntry(ConfirmKind, NoActionIndex, {instrumentName, " ", logText}, ServerNow());
    } catch (const std::exception& e) {
        LogFailure("The Activity Log line of a fired alert", e);
    }
    try {
        if (window_)
            window_->AddFiredAlert(FormatDateTime("yyyy.dd.mm hh:nn:ss", now) + " " + instrumentName + " " + shownText,
                                   std::move(copy));
    } catch (const std::exception& e) {
        LogFailure("The window line of a fired alert", e);
    }
    try {
        // The error_code overload makes a missing or unreadable path count as no file, so the
        // named sound plays instead of an exception being thrown.
        std::error_code error;
        if (!soundFile.empty() && std::filesystem::is_regular_file(soundFile, error))
            WavPlayer().PlayFile(soundFile);
        else
            WavPlayer().PlaySound("priceAlert");
    } catch (const std::exception& e) {
        LogFailure("The sound of a fired alert", e);
    }
}

} // namespace korvane
