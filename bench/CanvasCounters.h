#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include "platform/sdl/SoftwareCanvas.h"

// The CPU time of every thread of the process so far, in milliseconds.
inline double processCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Counters beside a canvas frame's wall time, so that time drawn in parallel
// is not taken for less work: how many threads drew, and the whole process's
// CPU time per frame since cpuStartMs (from processCpuMilliseconds).
inline void reportCanvasWork(benchmark::State& state, const platform::SoftwareCanvas& canvas, double cpuStartMs) {
  state.counters["workers"] = canvas.workers();
  state.counters["cpu_ms"] =
      benchmark::Counter(processCpuMilliseconds() - cpuStartMs, benchmark::Counter::kAvgIterations);
}

// A canvas frame benchmark's runs: drawn by the calling thread alone, and with
// its bands shared among four and eight threads, each timed by the wall clock
// with the process's CPU time beside it.
inline void drawnByOneFourAndEightThreads(benchmark::internal::Benchmark* frames) {
  frames->ArgName("workers")
      ->Arg(1)
      ->Arg(4)
      ->Arg(8)
      ->UseRealTime()
      ->MeasureProcessCPUTime()
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
}
