#include "Composition.h"
#include "TerminationSignals.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/WavPlayer.h"
#include "core/ui/GlobalVarBinding.h"
#include "core/ui/MainThreadBinding.h"
#include "core/ui/MessageBoxBinding.h"
#include "core/ui/PvlUrl.h"
#include "platform/ProgramHome.h"
#include "shell/TerminalStartup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Korvane");
    QApplication::setQuitOnLastWindowClosed(false); // the application object decides when to exit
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
        korvane::TTerminalComposition composition;
        korvane::TTerminationSignals terminationSignals([&startup] { startup.RequestExit(); });
        startup.Start();
        const int loopCode = app.exec();
        rc = startup.Shutdown();
        if (rc == 0)
            rc = loopCode;
    } catch (const std::exception& e) {
        korvane::TTerminalStartup::ShowFatalError(e.what());
        rc = 1;
    }
    korvane::FlushDetailedLog();
    korvane::StopDetailedLogger();
    return rc;
}
