#pragma once
// The background and letter passes are compiled once for each look mode that
// shades them differently, with the mode written into the source as a
// constant. Chosen by a uniform, every look would pay for the others' work: a
// software rasteriser runs both sides of a branch for every pixel, masked.

#include "effect/look_table.h"

#include <string>

namespace lettora {

/// One compiled form of a pass.
struct PassVariant {
    const char* name;   ///< its program's name in the diagnostics
    LookMode mode;      ///< the look mode written into its source
};

/// Background forms: two colours, or the camera's own colours.
constexpr int backgroundVariantCount = 2;
/// The background pass drawn whole, per form.
extern const PassVariant backgroundVariants[backgroundVariantCount];
/// The background pass through batches of rectangles, per form, in the same order.
extern const PassVariant batchedBackgroundVariants[backgroundVariantCount];

/// Letter forms: two colours, the camera inside, the neon outline.
constexpr int letterVariantCount = 3;
/// The letter pass, per form.
extern const PassVariant letterVariants[letterVariantCount];

/// Index into backgroundVariants of the form a look mode draws its background with.
int backgroundVariantOf(LookMode mode);
/// Index into letterVariants of the form a look mode draws its letters with.
int letterVariantOf(LookMode mode);

/// `source` with its "//#include mode" line made the constant `mode`.
std::string withModeConstant(const std::string& source, LookMode mode);

} // namespace lettora
