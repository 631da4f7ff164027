#pragma once
// The pauses and time-outs of the modem dialogue. The program always runs with scale 1, the
// values the modem expects; tests and the simulator scale them down to run quickly.

#include <algorithm>
#include <cmath>

namespace telmara {

struct LinkTiming {
    double scale = 1.0;
    // Scaled values never drop below this, so a scaled time-out still outlasts the latency
    // of a pseudo-terminal.
    int floorMs = 5;

    // `nominalMs` is the value the modem dialogue is specified with.
    int ms(int nominalMs) const
    {
        if (scale == 1.0)
            return nominalMs;
        return std::max(floorMs, static_cast<int>(std::lround(nominalMs * scale)));
    }
};

}  // namespace telmara
