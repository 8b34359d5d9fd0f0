/*
 * Installs an application-wide event filter only when KORVANE_FIRST_PAINT_FD holds a non-negative
 * number. The first paint of a matching top-level window queues a report. The report reads the
 * shared objects mapped into the process, writes their count and paths to that descriptor, and
 * ends the process without shut-down.
 */
#include "FirstPaintProbe.h"

#include "core/NumberText.h"

#include <QApplication>
#include <QEvent>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include <unistd.h>

namespace korvane {

namespace {

// A maps line's path starts at its first '/'; lines with no path are skipped. The set drops
// duplicates, since one library maps several regions. For example, three regions of
// "/usr/lib/libfoo.so.1" count once.
std::set<std::string> MappedSharedObjects() {
    std::set<std::string> paths;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos)
            paths.insert(path);
    }
    return paths;
}

class TFirstPaintProbe : public QObject {
public:
    // Parented to the application object, which therefore deletes it.
    TFirstPaintProbe(int fd, QString window) : QObject(qApp), fd_(fd), window_(std::move(window)) {}

    // Always returns false, so the paint and every other event go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() &&
            (window_.isEmpty() || watched->objectName() == window_)) {
            // Set before queuing so that later paints cannot queue a second report.
            seen_ = true;
            // Queued, so that it runs once the paint has reached the screen.
            QTimer::singleShot(0, qApp, [this] { Report(); });
        }
        return false;
    }

private:
    void Report() {
        const std::set<std::string> mapped = MappedSharedObjects();
        std::string text = "painted " + std::to_string(mapped.size()) + "\n";
        for (const std::string& path : mapped)
            text += path + "\n";
        // Loops because write may take only part of the text; on an error or a zero write it stops
        // and still exits.
        for (size_t written = 0; written < text.size();) {
            const ssize_t n = write(fd_, text.data() + written, text.size() - written);
            if (n <= 0)
                break;
            written += static_cast<size_t>(n);
        }
        // Nothing of the run is of interest after this; no shut-down, no saved files.
        _exit(0);
    }

    int fd_;
    QString window_;
    bool seen_ = false;
};

} // namespace

void InstallFirstPaintProbe() {
    const char* text = std::getenv("KORVANE_FIRST_PAINT_FD");
    if (!text)
        return;
    int fd = -1;
    // Non-numeric text or a negative descriptor leaves the probe uninstalled.
    if (!TryParseInt(text, fd) || fd < 0)
        return;
    qApp->installEventFilter(new TFirstPaintProbe(fd, qEnvironmentVariable("KORVANE_FIRST_PAINT_WINDOW")));
}

} // namespace korvane
