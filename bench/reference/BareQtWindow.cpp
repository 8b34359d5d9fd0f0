// The start-up benchmark's references: the least Qt program that shows a window, and with
// "--text" the same window showing one line of text (what any first window with text pays for
// reading the system's font configuration).
#include "FirstPaintProbe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    korvane::InstallFirstPaintProbe();
    QWidget window;
    window.resize(400, 300);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QLabel(QStringLiteral("Build 1.8.6.1"), &window))->move(260, 206);
    window.show();
    return app.exec();
}
