#pragma once
#include <QImage>

#include <functional>
#include <future>
#include <thread>

namespace korvane {

// Reading the system's font configuration is most of the work before the first window can show
// text. This reads it on a thread of its own while the main thread makes the application object,
// then fills Qt's font database there while the main thread gets on with the start-up. Make before
// the application object, call ApplicationMade once it exists, Wait before the main thread's
// first text (the configuration would otherwise be read twice at once) and Join before it goes.
// The thread can then draw the first window's picture with the fonts it has loaded (Draw): Qt keeps
// fonts per thread, so the main thread would load them anew.
class TFontDatabaseWarmUp {
public:
    TFontDatabaseWarmUp();
    ~TFontDatabaseWarmUp();
    TFontDatabaseWarmUp(const TFontDatabaseWarmUp&) = delete;
    TFontDatabaseWarmUp& operator=(const TFontDatabaseWarmUp&) = delete;

    void ApplicationMade();
    // Returns once the configuration has been read and the database filled.
    void Wait();
    // Waits as well for the thread's end, where it frees its own font caches.
    void Join();
    // Has the thread run `drawing` once the database is filled, and answers its image. An invalid
    // future when there is no thread to draw (or no application object). At most once, after
    // ApplicationMade.
    std::shared_future<QImage> Draw(std::function<QImage()> drawing);

private:
    std::promise<bool> applicationMade_;
    std::promise<std::function<void()>> drawing_;
    std::promise<void> readyPromise_;
    std::future<void> ready_;
    bool told_ = false;
    bool made_ = false;
    bool drawingTold_ = false;
    std::thread thread_;
};

} // namespace korvane
