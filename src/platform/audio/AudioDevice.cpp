// The sound device through Qt Multimedia, built as a module of its own: the program loads it
// (and Qt Multimedia with its audio back end) when the first sound plays, not at start.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <cstddef>
#include <cstring>

namespace {

// No alert sound lasts this long; a device that never reports the end does not block the queue.
constexpr int LongestSoundMs = 30000;

void Copy(const char* text, char* out, size_t size) {
    if (size == 0)
        return;
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

} // namespace

extern "C" {

// 1 when the machine has an audio output.
__attribute__((visibility("default"))) int KorvaneAudioHasOutput() {
    return QCoreApplication::instance() && !QMediaDevices::audioOutputs().isEmpty() ? 1 : 0;
}

// Plays one wave file to its end in a local event loop of the calling thread; 0 when it
// played, else 1 with the reason in `error`.
__attribute__((visibility("default"))) int KorvaneAudioPlay(const char* path, char* error, size_t size) {
    QSoundEffect effect;
    QEventLoop loop;
    bool failed = false;
    bool started = false;
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Error) {
            failed = true;
            loop.quit();
        } else if (effect.status() == QSoundEffect::Ready && !started) {
            started = true;
            effect.play();
        }
    });
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (started && !effect.isPlaying())
            loop.quit();
    });
    QTimer::singleShot(LongestSoundMs, &loop, &QEventLoop::quit);
    effect.setSource(QUrl::fromLocalFile(QString::fromUtf8(path)));
    if (effect.status() == QSoundEffect::Ready && !started) {
        started = true;
        effect.play();
    }
    loop.exec();
    effect.stop();
    if (failed)
        Copy("the device refused the file", error, size);
    return failed ? 1 : 0;
}

} // extern "C"
