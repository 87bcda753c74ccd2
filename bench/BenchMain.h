#pragma once

#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

namespace clawline {

/// What each bench program's main does: the game's log kept off the terminal (the figures are
/// what is read), then Google Benchmark run over the command line. 1 for an argument it does
/// not know, else 0; a program with figures of its own prints them after.
inline int RunBenchmarks(int argc, char** argv) {
    Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace clawline
