#pragma once
// The main routine of the benchmarks of windows: a QApplication on the
// offscreen platform (unless QT_QPA_PLATFORM names another), the benchmarks,
// then AtExit, where windows kept between runs go before the application does.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

inline int RunOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& atExit = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (atExit) atExit();
    benchmark::Shutdown();
    return 0;
}
