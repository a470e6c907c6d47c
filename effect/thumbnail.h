#pragma once
// The effect's thumbnail for a host's effect browser: rendered by
// lettora-render from the module itself (scripts/docs.sh) and embedded as the
// raw values the host takes, so handing it over is one copy.

#include <cstdint>

extern "C" {
/// thumbnailWidth x thumbnailHeight values 0xRRGGBBAA, stored little-endian, top row first.
extern const uint32_t lettora_thumbnail_pixels[];
}

namespace lettora {

constexpr uint32_t thumbnailWidth = 160;    ///< the size hosts show thumbnails at, pixel for pixel
constexpr uint32_t thumbnailHeight = 120;   ///< rows

// The values travel in the machine's byte order; the embedded data is little-endian, as
// are both targets (x64 Windows and Linux).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the embedded thumbnail is little-endian");

} // namespace lettora
