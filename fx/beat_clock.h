#pragma once
// Turns the host's tempo and bar phase into a continuous beat position with
// new-beat and new-bar signals. Runs freely from the tempo until the host's
// bar phase is seen moving, then follows the host for good.

namespace fx {

/// What the clock reports for one frame.
struct BeatStep {
    double beats = 0.0;       ///< continuous beat position
    float barPhase = 0.0f;    ///< position within the bar, 0 to below 1
    bool newBeat = false;     ///< a beat boundary was crossed since the previous frame
    bool newBar = false;      ///< a bar boundary was crossed since the previous frame
};

/// Beat clock of one effect instance; four beats to the bar.
class BeatClock {
public:
    /// Takes the host's tempo and bar phase; values out of range are ignored.
    void setBeatInfo(float tempo, float phase);
    /// Advances by one frame of `step` seconds.
    BeatStep advance(double step);

    float bpm = 120.0f;             ///< tempo, beats per minute
    float hostPhase = 0.0f;         ///< last bar phase from the host, 0 to below 1
    float previousPhase = -1.0f;    ///< hostPhase used by the previous frame; negative when none
    bool phaseFollowed = false;     ///< the host's bar phase has been seen moving
    double barCount = 0.0;          ///< bars counted from host phase wrap-arounds
    double freeBeats = 0.0;         ///< beat position of the free-running mode
    double previousBeats = -1.0;    ///< beat position of the previous frame; negative when none
};

} // namespace fx
