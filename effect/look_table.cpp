/*
 * Holds the colour table and turns an option index into the colours and mode a frame draws with.
 * selectLook clamps the index, so it reads a row inside the table whatever value arrives, then
 * copies that row's colours. The last row gives only its mode; its colours come from the
 * arguments. No state is kept between calls.
 */
#include "effect/look_table.h"

namespace lettora {

namespace {

// Colours are authored as 8-bit values; each component is the float nearest to k / 255.
constexpr Rgb rgb8(int r, int g, int b)
{
    return Rgb{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f};
}

} // namespace

// Rows list the outside pair before the inside pair, while selectLook takes its inside colours
// first. customLook is the last index, so "Custom" has to stay the final row.
const Look lookTable[lookCount] = {
    {"Red LED", rgb8(179, 13, 21), rgb8(255, 58, 58), rgb8(5, 5, 13), rgb8(208, 34, 51), LookMode::Duotone},
    {"Inverted Red", rgb8(5, 5, 10), rgb8(42, 10, 16), rgb8(200, 15, 26), rgb8(255, 96, 96), LookMode::Duotone},
    {"Camera In Text", rgb8(0, 0, 0), rgb8(16, 16, 16), rgb8(0, 0, 0), rgb8(255, 255, 255), LookMode::CameraInLetters},
    {"Camera Outside", rgb8(0, 0, 0), rgb8(255, 255, 255), rgb8(224, 22, 30), rgb8(255, 80, 80),
     LookMode::CameraInBackground},
    {"Neon Outline", rgb8(3, 0, 8), rgb8(20, 0, 42), rgb8(255, 43, 214), rgb8(255, 255, 255), LookMode::NeonOutline},
    {"Gold Stage", rgb8(26, 16, 0), rgb8(90, 58, 0), rgb8(42, 26, 0), rgb8(255, 211, 106), LookMode::Duotone},
    {"Blue Ice", rgb8(0, 26, 58), rgb8(42, 140, 255), rgb8(0, 4, 12), rgb8(159, 230, 255), LookMode::Duotone},
    {"Mono White", rgb8(216, 216, 216), rgb8(255, 255, 255), rgb8(0, 0, 0), rgb8(138, 138, 138), LookMode::Duotone},
    {"Green Matrix", rgb8(0, 19, 10), rgb8(0, 122, 58), rgb8(0, 0, 0), rgb8(60, 255, 122), LookMode::Duotone},
    {"Custom", rgb8(0, 0, 0), rgb8(255, 255, 255), rgb8(0, 0, 0), rgb8(255, 255, 255), LookMode::Duotone},
};

FrameLook selectLook(int32_t look, const Rgb& insideDark, const Rgb& insideLight, const Rgb& outsideDark,
                     const Rgb& outsideLight)
{
    int32_t index = look;
    if (index <= 0)
        index = 0;
    if (index >= lookCount)
        index = lookCount - 1;
    const Look& row = lookTable[index];
    // Tested after clamping: a look of 12 becomes 9 and takes the passed colours too.
    if (index == customLook)
        return FrameLook{outsideDark, outsideLight, insideDark, insideLight, row.mode};
    return FrameLook{row.darkOutside, row.lightOutside, row.darkInside, row.lightInside, row.mode};
}

} // namespace lettora
