#include "FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

#include <system_error>

#include <dlfcn.h>

namespace korvane {

namespace {

// The font configuration library comes with Qt Gui; it is found among the loaded ones.
void ReadFontConfiguration() {
    using TInit = int (*)();
    if (const auto init = reinterpret_cast<TInit>(dlsym(RTLD_DEFAULT, "FcInit")))
        (void)init();
}

} // namespace

TFontDatabaseWarmUp::TFontDatabaseWarmUp() {
    try {
        thread_ = std::thread([made = applicationMade_.get_future()]() mutable {
            ReadFontConfiguration();
            if (!made.get())
                return;
            (void)QFontDatabase::families();
            // The application font's match and fallbacks are kept for every thread.
            (void)QFontMetrics(QGuiApplication::font()).height();
        });
    } catch (const std::system_error&) {
        // No thread: the first text reads the configuration itself, as it would anyway.
    }
}

TFontDatabaseWarmUp::~TFontDatabaseWarmUp() {
    Wait();
}

void TFontDatabaseWarmUp::ApplicationMade() {
    if (told_)
        return;
    told_ = true;
    applicationMade_.set_value(true);
}

void TFontDatabaseWarmUp::Wait() {
    if (!told_) {
        told_ = true;
        applicationMade_.set_value(false);
    }
    if (thread_.joinable())
        thread_.join();
}

} // namespace korvane
