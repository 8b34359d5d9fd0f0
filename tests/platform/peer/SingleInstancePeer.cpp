// Another running instance for the single-instance tests: checks in with the folder, login and
// address of its arguments, prints "owner" or "other", then answers peers until stdin closes,
// printing "forward" each time it is asked to come forward.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const std::string login = argv[2];
    korvane::TSingleInstanceManager manager(
        argv[1], [login] { return login; },
        [] {
            std::printf("forward\n");
            std::fflush(stdout);
        });
    std::printf(manager.Check(login, argv[3]) ? "owner\n" : "other\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char c;
        if (read(STDIN_FILENO, &c, 1) <= 0)
            app.quit();
    });
    return app.exec();
}
