#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/WavPlayer.h"
#include "core/ui/GlobalVarBinding.h"
#include "core/ui/MainThreadBinding.h"
#include "core/ui/MessageBoxBinding.h"
#include "core/ui/PvlUrl.h"
#include "platform/ProgramHome.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Korvane");
    korvane::BindMainThreadQueueToEventLoop();
    korvane::BindMessageBoxesToWidgets();
    korvane::BindUrlOpenerToDesktop();
    korvane::ProgramHome();
    korvane::BindGlobalsToWidgets();
    korvane::InitGlobalVar(argc, argv);
    korvane::BindSoundsToAudioDevice();

    QMainWindow window;
    window.setWindowTitle("Korvane");
    window.resize(800, 600);
    window.show();
    const int rc = app.exec();
    // Lines queued since the logger's last period.
    korvane::FlushDetailedLog();
    korvane::StopDetailedLogger();
    return rc;
}
