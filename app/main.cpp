#include "Composition.h"
#include "FirstPaintProbe.h"
#include "FontDatabaseWarmUp.h"
#include "TerminationSignals.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/WavPlayer.h"
#include "core/ui/GlobalVarBinding.h"
#include "core/ui/MainThreadBinding.h"
#include "core/ui/MessageBoxBinding.h"
#include "core/ui/PvlUrl.h"
#include "platform/ProgramHome.h"
#include "shell/KeptLogo.h"
#include "platform/SingleInstance.h"
#include "shell/TerminalStartup.h"

#include <QApplication>

#include <malloc.h>
#include <memory>

int main(int argc, char** argv) {
    // Buffers of a megabyte and more (a poll's reply, its parse, its log line) are mapped and
    // given back whole when freed. By default the threshold rises after such a free, the next
    // ones come from the heap and leave it fragmented: tens of megabytes kept after a big batch.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    korvane::TFontDatabaseWarmUp fonts;
    QApplication app(argc, argv);
    fonts.ApplicationMade();
    QApplication::setApplicationName("Korvane");
    QApplication::setQuitOnLastWindowClosed(false); // the application object decides when to exit
    korvane::InstallFirstPaintProbe();
    int rc = 0;
    try {
        korvane::BindMainThreadQueueToEventLoop();
        korvane::BindMessageBoxesToWidgets();
        korvane::BindUrlOpenerToDesktop();
        korvane::ProgramHome();
        korvane::BindGlobalsToWidgets();
        korvane::InitGlobalVar(argc, argv);
        korvane::BindSoundsToAudioDevice();

        korvane::TTerminalStartup startup;
        // The font thread draws the logo (its text loads fonts there) while this thread shows the
        // window, whose first paint then does no font work here. The logo kept from the last start
        // paints at once; the fresh drawing replaces it (and is kept) when they differ.
        const korvane::TLogoLook look = startup.Logo().StartupLook();
        const std::string keptPath = korvane::KeptLogoPath();
        const QImage kept = korvane::ReadKeptLogo(keptPath, look);
        startup.Logo().UsePicture(
            fonts.Draw([look, keptPath, kept] { return korvane::DrawAndKeepLogo(look, keptPath, kept); }),
            kept);
        // The logo paints first; the subsystems are connected in the moment after.
        std::unique_ptr<korvane::TTerminalComposition> composition;
        startup.SetAfterFirstPaint(
            [&] {
                composition = std::make_unique<korvane::TTerminalComposition>();
                composition->StartQuoteServer(korvane::SingleInstanceFolder());
            });
        korvane::TTerminationSignals terminationSignals([&startup] { startup.RequestExit(); });
        startup.Start();
        // An exit asked for while the start-up ran (a signal during a start-up box) has already
        // ended the event loops it could reach; a new one would wait for nothing.
        const int loopCode = startup.Application().Terminating() ? 0 : app.exec();
        rc = startup.Shutdown();
        if (rc == 0)
            rc = loopCode;
    } catch (const std::exception& e) {
        korvane::TTerminalStartup::ShowFatalError(e.what());
        rc = 1;
    }
    fonts.Join(); // before the application object goes
    korvane::FlushDetailedLog();
    korvane::StopDetailedLogger();
    return rc;
}
