#pragma once
// The transition played when the shown name changes. Stateless: every value
// is a function of the option, the change count and the age of the name.

#include <cstdint>
#include <iterator>

namespace lettora {

/// Values of the "Transition" option.
enum TransitionKind : int32_t {
    TransitionCut = 0,
    TransitionFlash = 1,
    TransitionGlitch = 2,
    TransitionWipe = 3,
    TransitionZoom = 4,
};

/// Labels of the "Transition" option, label i for value i.
inline constexpr const char* transitionLabels[] = {"Cut", "Flash", "Glitch", "Wipe", "Zoom"};
static_assert(std::size(transitionLabels) == TransitionZoom + 1, "one \"Transition\" label per value");

/// What the letter pass applies this frame.
struct LetterTransition {
    float zoom = 1.0f;     ///< scale of the glyph corners about the frame centre
    float wipe = 1.0f;     ///< a glyph shows when its centre, as a fraction of the width from where the name starts, is at most this
    bool wipeFromRight = false;   ///< the name reads right to left: the wipe starts at the right edge
    bool glitch = false;   ///< whether glyphs are shifted sideways
};

/// Flash level: how far the letters are mixed toward white (the background takes 0.6 of it).
float flashLevel(TransitionKind transition, int64_t changeCount, float nameAge);

/// Zoom, wipe and glitch state of the letter pass.
LetterTransition letterTransition(TransitionKind transition, int64_t changeCount, float nameAge);

/// Sideways shift in pixels of the glyph at code-point position k while the glitch runs.
float glitchShift(float nameAge, int32_t k, float width);

} // namespace lettora
