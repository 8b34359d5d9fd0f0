#include "platform/AudioOutput.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korvane {

namespace {

// No alert sound lasts this long; a device that never reports the end does not block the queue.
constexpr int LongestSoundMs = 30000;

} // namespace

void LowerCurrentThreadPriority() {
    // On Linux a thread id names one thread for setpriority.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    const int now = getpriority(PRIO_PROCESS, tid);
    (void)setpriority(PRIO_PROCESS, tid, now + 5);
}

bool HasAudioOutput() {
    return QCoreApplication::instance() && !QMediaDevices::audioOutputs().isEmpty();
}

void PlayWaveFileToEnd(const std::string& path) {
    if (!HasAudioOutput())
        throw std::runtime_error("no audio output");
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
    effect.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    if (effect.status() == QSoundEffect::Ready && !started) {
        started = true;
        effect.play();
    }
    loop.exec();
    effect.stop();
    if (failed)
        throw std::runtime_error("cannot play " + path);
}

} // namespace korvane
