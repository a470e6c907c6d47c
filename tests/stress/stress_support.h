#pragma once
// Shared pieces of the stress and soak programs: the workload sizes, a test
// picture, random operator text and the parameter clamping a host can expect.

#include "host/image.h"
#include "host/plugin_metadata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace stress {

/// How much work each stress case does.
struct Workload {
    int cycles;        ///< instantiate, frames, de-instantiate rounds
    int fontFrames;    ///< frames with a new font each
    int nameFrames;    ///< frames with a new names text each
};

// Under the sanitizers every call is several times slower; the same cases run
// with fewer rounds there, the full counts run in the plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr Workload workload = {20, 120, 120};
#else
constexpr Workload workload = {100, 1000, 1000};
#endif

/// A picture with a gradient and a bright square, so every look has something to show.
inline host::Image testPicture(int width, int height)
{
    host::Image image = host::Image::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.pixel(x, y);
            const bool square = x > width / 3 && x < width * 2 / 3 && y > height / 3 && y < height * 2 / 3;
            p[0] = static_cast<uint8_t>(255 * x / std::max(1, width - 1));
            p[1] = static_cast<uint8_t>(255 * y / std::max(1, height - 1));
            p[2] = square ? 255 : 40;
        }
    return image;
}

/// Text an operator could paste: valid UTF-8 of many scripts, accents typed as
/// combining marks, byte-order marks, separators, and now and then broken bytes.
inline std::string randomNamesText(std::mt19937& random, size_t maxBytes)
{
    static const char32_t pieces[] = {
        U'A', U'z', U'0', U' ', U' ', U',', U'|', U'\t', U'\n', U'\r', 0x00E9, 0x00DF, 0x0142, 0x01A1,
        0x1EF3, 0x0301, 0x0323, 0x0302, 0xFEFF, 0x4E2D, 0x0416, 0x05D0, 0x1F600, 0x10FFFF, 0xFFFD, 0x7F,
    };
    std::uniform_int_distribution<size_t> length(0, maxBytes);
    std::uniform_int_distribution<size_t> pick(0, sizeof pieces / sizeof pieces[0] - 1);
    std::uniform_int_distribution<int> anyByte(1, 255);   // a host passes a C string: no zero byte
    std::uniform_int_distribution<int> percent(0, 99);
    const size_t target = length(random);
    std::string text;
    while (text.size() < target) {
        if (percent(random) < 3) {
            text += static_cast<char>(anyByte(random));   // broken or stray byte
            continue;
        }
        const char32_t c = pieces[pick(random)];
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    text.resize(std::min(text.size(), target));
    return text;
}

/// What a finite write should store, from the parameter's type and range.
inline float expectedStoredValue(const host::ParameterInfo& parameter, float written)
{
    switch (parameter.type) {
    case 0:   // boolean
    case 1:   // event
        return written > 0.5f ? 1.0f : 0.0f;
    case 11:  // option
        return written < 0.0f ? 0.0f : std::min(written, parameter.max);
    default:  // standard and colour channels
        return written < parameter.min ? parameter.min : std::min(written, parameter.max);
    }
}

} // namespace stress
