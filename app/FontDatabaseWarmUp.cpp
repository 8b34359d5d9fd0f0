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
        ready_ = readyPromise_.get_future();
        thread_ = std::thread([this, made = applicationMade_.get_future(),
                               drawing = drawing_.get_future()]() mutable {
            ReadFontConfiguration();
            const bool application = made.get();
            if (application) {
                (void)QFontDatabase::families();
                // The application font's match and fallbacks are kept for every thread.
                (void)QFontMetrics(QGuiApplication::font()).height();
            }
            readyPromise_.set_value();
            if (application) {
                if (const std::function<void()> draw = drawing.get())
                    draw();
            }
            // Its own font caches are freed as the thread ends, after this: the first paint need not wait.
        });
    } catch (const std::system_error&) {
        // No thread: the first text reads the configuration itself, as it would anyway.
        ready_ = {};
    }
}

TFontDatabaseWarmUp::~TFontDatabaseWarmUp() {
    Join();
}

void TFontDatabaseWarmUp::ApplicationMade() {
    if (told_)
        return;
    told_ = true;
    made_ = true;
    applicationMade_.set_value(true);
}

void TFontDatabaseWarmUp::Wait() {
    if (!told_) {
        told_ = true;
        applicationMade_.set_value(false);
    }
    if (ready_.valid())
        ready_.wait();
}

std::shared_future<QImage> TFontDatabaseWarmUp::Draw(std::function<QImage()> drawing) {
    if (!made_ || drawingTold_ || !thread_.joinable())
        return {};
    drawingTold_ = true;
    auto task = std::make_shared<std::packaged_task<QImage()>>(std::move(drawing));
    std::shared_future<QImage> image = task->get_future().share();
    drawing_.set_value([task] { (*task)(); });
    return image;
}

void TFontDatabaseWarmUp::Join() {
    Wait();
    if (!drawingTold_) {
        drawingTold_ = true;
        drawing_.set_value({});
    }
    if (thread_.joinable())
        thread_.join();
}

} // namespace korvane
