#pragma once
// The main of a benchmark program that builds widgets: a widget application on Qt's offscreen
// platform (nothing reaches a screen), then the registered benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

namespace korvane::bench {

// setUp runs once the application exists, before the first benchmark.
inline int RunOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& setUp = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (setUp)
        setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace korvane::bench
