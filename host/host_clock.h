#pragma once
// The transport of a host: running time from the frame count and the frame
// rate, and the bar phase that a tempo-synced host sends with every frame.

#include <cmath>
#include <cstdint>

namespace host {

/// Host time and tempo at a fixed frame rate; a bar has four beats.
struct HostClock {
    double framesPerSecond = 60.0;   ///< output frame rate
    float bpm = 120.0f;              ///< tempo, beats per minute
    double startSeconds = 0.0;       ///< host time of frame 0

    /// Host time of frame `frame`, seconds.
    double timeAt(uint32_t frame) const { return startSeconds + static_cast<double>(frame) / framesPerSecond; }

    /// Position within the bar at frame `frame`, 0 to below 1.
    float barPhaseAt(uint32_t frame) const
    {
        const double bars = timeAt(frame) * static_cast<double>(bpm) / 240.0;
        return static_cast<float>(bars - std::floor(bars));
    }
};

} // namespace host
