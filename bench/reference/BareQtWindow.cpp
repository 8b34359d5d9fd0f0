// The start-up benchmark's reference: the least Qt program that shows a window.
#include "FirstPaintProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    korvane::InstallFirstPaintProbe();
    QWidget window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
