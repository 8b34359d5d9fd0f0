/*
 * Asks before a disruptive command while systems trade automatically. ConfirmWithAutoTrading reads
 * the running systems through the seam, and AutoTradingConfirmationText builds the listing. The
 * question dialog's first button carries the confirming word.
 */
#include "shell/AutoTradingConfirmation.h"

#include "core/Seam.h"
#include "core/ui/QuestionDialogs.h"
#include "shell/ShellFlags.h"

namespace korvane {

namespace {
// "BID" is searched before "ASK", and the cut keeps that three-letter word. For example, "EURUSD
// BID 1.1" becomes "EURUSD BID". A caption with neither word is kept whole.
std::string CutAfterSide(const std::string& caption) {
    for (const char* side : {"BID", "ASK"})
        if (const size_t at = caption.find(side); at != std::string::npos)
            return caption.substr(0, at + 3);
    return caption;
}
} // namespace

std::string AutoTradingConfirmationText(const std::vector<TAutoTradingEntry>& systems,
                                        const std::string& question, bool chartWindows) {
    // The chart-windows header takes priority. Otherwise a single system, or an empty list, gets
    // the singular header.
    const char* header =
        chartWindows         ? "Chart window(s) contain trading system(s) running in Auto-Trade Mode:"
        : systems.size() < 2 ? "This window contains trading systems running in Auto-Trade Mode:"
                             : "These windows contain trading systems running in Auto-Trade Mode:";
    std::string text = std::string("\n") + header + "\n\n";
    for (const TAutoTradingEntry& e : systems)
        text += CutAfterSide(e.WindowCaption) + ": \"" + e.SystemName + "\"\n";
    return text + "\n" + question + "\n";
}

bool ConfirmWithAutoTrading(const std::string& caption, const std::string& question, bool chartWindows,
                            const std::string& confirmWord, QWidget* owner) {
    IAutoTradingSystems* running = Seam<IAutoTradingSystems>();
    // Without a login or a bound seam, the command goes ahead unasked.
    if (!ShellFlags().LoggedIn || !running)
        return true;
    const std::vector<TAutoTradingEntry> systems = running->AutoTradingSystems();
    if (systems.empty())
        return true;
    // True only when button 0, the confirming word, is chosen. Any other result stops the command.
    return TQyeryWindow::Execute(caption, AutoTradingConfirmationText(systems, question, chartWindows), owner,
                                 0, {confirmWord, "Cancel"}) == 0;
}

} // namespace korvane
