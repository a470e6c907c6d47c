#pragma once
// Time for the frame loop: a monotonic clock and the frame step, optionally
// fixed by the FXQOR_FIXED_DT environment variable (for renders and tests).

namespace fx {

/// Seconds since the first reading in the process (which returns 0.0).
double monotonicSeconds();

/// Parses FXQOR_FIXED_DT: -1.0 when absent, else the leading decimal number (0.0 when none).
double parseFixedStep(const char* text);

/// The process-wide fixed-step setting, reading the environment on first use.
double fixedStepSetting();

/// The step of a frame read at `now`, updating `lastClock`; fixed, measured, or 1/60 at the start.
double frameStep(double now, double& lastClock);

/// Replaces the clock with another source of seconds (null restores the monotonic clock); for tests.
void setClockForTesting(double (*clock)());

/// Makes the next frame read FXQOR_FIXED_DT again; for tests.
void resetFixedStepForTesting();

} // namespace fx
