/*
 * Stores the host's last valid tempo and phase, then once per frame derives the beat position:
 * summed steps until the phase first moves, afterwards phase plus counted bars.
 */
#include "fx/beat_clock.h"

#include <cmath>

namespace fx {

void BeatClock::setBeatInfo(float tempo, float phase)
{
    if (std::isfinite(tempo) && tempo > 1.0f && tempo < 1000.0f)
        bpm = tempo;
    // Keeps only the fraction: 1.25 becomes 0.25, and -0.25 becomes 0.75.
    if (std::isfinite(phase))
        hostPhase = phase - std::floor(phase);
}

BeatStep BeatClock::advance(double step)
{
    const float p = hostPhase;
    const float q = previousPhase;
    bool followed = phaseFollowed;
    // A negative q marks the first frame, which has nothing to compare with.
    if (p != q && q >= 0.0f) {
        // A phase that falls back by more than half a bar has wrapped into the next bar.
        if (q > p + 0.5f)
            barCount += 1.0;
        phaseFollowed = true;
        followed = true;
    }

    BeatStep result;
    if (followed) {
        // Phase 0.9 followed by 0.1 counts one bar: 0.4 + 4 = 4.4 beats.
        result.beats = static_cast<double>(p) * 4.0 + barCount * 4.0;
    } else {
        freeBeats = freeBeats + (static_cast<double>(bpm) * step) / 60.0;
        result.beats = freeBeats;
    }
    result.barPhase = static_cast<float>(result.beats / 4.0 - std::floor(result.beats / 4.0));
    if (previousBeats >= 0.0) {
        result.newBeat = std::floor(result.beats) != std::floor(previousBeats);
        result.newBar = std::floor(previousBeats / 4.0) != std::floor(result.beats / 4.0);
    }
    previousPhase = p;
    previousBeats = result.beats;
    return result;
}

} // namespace fx
