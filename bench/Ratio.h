#pragma once

// Bounds stated as ratios hold on a loaded machine only when both sides are timed in the same run: the work
// and its reference are timed in turns, and the counters give their times, the ratio and its bound.

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <string>

namespace zorv::bench {

template <class Work, class Reference>
void compareWith(benchmark::State& state, Work&& work, Reference&& reference, double bound)
{
    qint64 workNs = 0;
    qint64 referenceNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        work();
        workNs += timer.nsecsElapsed();
        timer.start();
        reference();
        referenceNs += timer.nsecsElapsed();
    }
    const double runs = double(state.iterations());
    state.counters["work_ms"] = double(workNs) / runs / 1e6;
    state.counters["reference_ms"] = double(referenceNs) / runs / 1e6;
    state.counters["ratio"] = referenceNs > 0 ? double(workNs) / double(referenceNs) : 0;
    state.counters["bound"] = bound;
}

} // namespace zorv::bench
