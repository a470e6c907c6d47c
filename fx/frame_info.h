#pragma once
// What one frame hands to the effect's render hook.

#include <cstdint>

namespace fx {

/// The per-frame record, valid only during onRender.
struct FrameInfo {
    uint32_t inputTexture = 0;    ///< GL texture name of host input 0
    float maxU = 1.0f;            ///< used fraction of the input texture's width
    float maxV = 1.0f;            ///< used fraction of the input texture's height
    uint32_t inputWidth = 0;      ///< input width, pixels
    uint32_t inputHeight = 0;     ///< input height, pixels
    int32_t outputX = 0;          ///< left edge of the output within the host's framebuffer, pixels
    int32_t outputY = 0;          ///< bottom edge of the output within the host's framebuffer, pixels
    uint32_t outputWidth = 0;     ///< output width, pixels
    uint32_t outputHeight = 0;    ///< output height, pixels
    double time = 0.0;            ///< accumulated time after this frame's step, seconds
    float deltaTime = 0.0f;       ///< this frame's step, seconds
    float bpm = 120.0f;           ///< current tempo
    float barPhase = 0.0f;        ///< position within the bar, 0 to below 1
    double beats = 0.0;           ///< continuous beat position
    bool newBeat = false;         ///< a beat boundary was crossed since the previous frame
    bool newBar = false;          ///< a bar boundary was crossed since the previous frame
    uint32_t frameIndex = 0;      ///< frames processed before this one
};

} // namespace fx
