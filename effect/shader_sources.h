#pragma once
// Fragment sources of the effect's three passes: background ("nc_out"),
// letters ("nc_text") and the mix with the untouched input ("nc_mix").

namespace lettora {

/// Background pass: the camera tone-mapped into the look's outside colours.
extern const char ncOutSource[];
/// Letter pass: distance-field letters with the camera inside, LED bands and flash.
extern const char ncTextSource[];
/// Mix pass: the untouched input, blended back by the host's "Mix".
extern const char ncMixSource[];

} // namespace lettora
