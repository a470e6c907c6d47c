#include "host/camera_stand_in.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace host {

namespace {

struct Colour {
    float r, g, b;   ///< linear-ish 0..1 channels
};

/// A coloured stage light: a soft round glow.
struct SpotLight {
    float x, y;      ///< centre, fractions of width and height (y down)
    float radius;    ///< fraction of the height
    Colour colour;   ///< light colour
};

constexpr SpotLight spotLights[] = {
    {0.18f, 0.22f, 0.16f, {1.0f, 0.25f, 0.85f}},   // magenta
    {0.52f, 0.12f, 0.12f, {1.0f, 0.85f, 0.45f}},   // amber
    {0.84f, 0.25f, 0.18f, {0.2f, 0.85f, 1.0f}},    // cyan
};

/// Broadcast colour bars along the bottom edge.
constexpr Colour colourBars[] = {
    {0.75f, 0.75f, 0.75f}, {0.75f, 0.75f, 0.0f}, {0.0f, 0.75f, 0.75f}, {0.0f, 0.75f, 0.0f},
    {0.75f, 0.0f, 0.75f},  {0.75f, 0.0f, 0.0f},  {0.0f, 0.0f, 0.75f},
};

float smoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// Deterministic per-pixel grain in -1..1.
float grain(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

Colour sceneAt(float u, float v, float aspect, int px, int py)
{
    // Sky: light at the horizon, deeper blue at the top.
    Colour c{0.35f + 0.45f * v, 0.45f + 0.4f * v, 0.75f + 0.2f * v};
    // Floor: dark boards with a soft reflection band.
    if (v > 0.68f) {
        const float floorShade = 0.08f + 0.1f * std::exp(-std::pow((v - 0.72f) * 14.0f, 2.0f));
        c = {floorShade * 1.1f, floorShade * 0.9f, floorShade * 0.8f};
    }
    // Spot lights add light on top.
    for (const SpotLight& light : spotLights) {
        const float dx = (u - light.x) * aspect;
        const float dy = v - light.y;
        const float glow = std::exp(-(dx * dx + dy * dy) / (light.radius * light.radius));
        c.r += light.colour.r * glow;
        c.g += light.colour.g * glow;
        c.b += light.colour.b * glow;
    }
    // A dark figure in the middle: head and shoulders.
    const float headX = (u - 0.5f) * aspect;
    const float headY = v - 0.36f;
    const float head = 1.0f - smoothStep(0.085f, 0.09f, std::sqrt(headX * headX + headY * headY));
    const float shoulderX = (u - 0.5f) * aspect / 0.24f;
    const float shoulderY = (v - 0.72f) / 0.28f;
    const float shoulders = 1.0f - smoothStep(0.98f, 1.0f, std::sqrt(shoulderX * shoulderX + shoulderY * shoulderY));
    const float figure = std::max(head, shoulders);
    c.r = c.r * (1.0f - figure) + 0.05f * figure;
    c.g = c.g * (1.0f - figure) + 0.04f * figure;
    c.b = c.b * (1.0f - figure) + 0.06f * figure;
    // Fine detail: a line chart of one-pixel black and white stripes and a checkerboard, upper left.
    if (u > 0.03f && u < 0.13f && v > 0.45f && v < 0.6f) {
        const bool white = (v < 0.525f) ? (px % 2 == 0) : (((px / 2) + (py / 2)) % 2 == 0);
        const float level = white ? 0.95f : 0.03f;
        c = {level, level, level};
    }
    // Colour bars along the bottom edge.
    if (v > 0.9f) {
        const int bar = std::min(6, static_cast<int>(u * 7.0f));
        c = colourBars[bar];
    }
    return c;
}

uint8_t toByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Image makeCameraStandIn(int width, int height)
{
    Image image = Image::blank(width, height);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    for (int y = 0; y < height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const Colour c = sceneAt(u, v, aspect, x, y);
            const float noise = 0.02f * grain(x, y);
            uint8_t* out = image.pixel(x, y);
            out[0] = toByte(c.r + noise);
            out[1] = toByte(c.g + noise);
            out[2] = toByte(c.b + noise);
            out[3] = 255;
        }
    }
    return image;
}

} // namespace host
