#pragma once
// Small helpers the benchmarks share for turning rounds of timings into one figure.

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace telmara::bench {

// The middle value of the rounds (0 for none): steadier than the mean on a busy machine.
inline double median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double msSince(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace telmara::bench
