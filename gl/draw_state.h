#pragma once
// Per-instance draw state: the empty vertex array for full-screen passes, the
// host's framebuffer for this frame, texture-unit tracking, blending, and the
// end-of-frame reset to the state an FFGL host expects back.

#include <cstdint>

// <windows.h> (wingdi.h) maps DrawState to DrawStateA; this type owns the name.
#ifdef DrawState
#undef DrawState
#endif

namespace gl {

/// Draw state of one plug-in instance; begin and end bracket every frame.
struct DrawState {
    uint32_t vertexArray = 0;       ///< empty vertex array for attribute-less draws, 0 = none
    uint32_t hostFramebuffer = 0;   ///< framebuffer the host gave for the current frame
    int32_t highestUnit = -1;       ///< highest texture unit bound since begin, -1 = none
    bool blendEnabled = false;      ///< blendPremultipliedOver or blendConstantAlpha has switched blending on
    bool constantBlend = false;     ///< blendConstantAlpha has set the blend colour and factors
    bool hostScissorKnown = false;  ///< the host's scissor state has been read this frame
    bool hostScissorOn = false;     ///< the host left the scissor test on: the frame leaves it alone
    int32_t hostScissorBox[4] = {0, 0, 0, 0};   ///< the host's scissor box, put back when the frame is done with its own
    bool scissorEnabled = false;    ///< scissorTo has switched the scissor test on

    /// Creates the vertex array if there is none; true when one exists.
    bool create();
    /// Deletes the vertex array if any.
    void release();
    /// Starts a frame drawing into the host's framebuffer.
    void begin(uint32_t hostFramebuffer);
    /// Binds a 2D texture on a unit, leaves that unit active and remembers it for end.
    void bindTexture(int32_t unit, uint32_t texture);
    /// Binds the host's framebuffer with the output's viewport in it.
    void bindOutput(int32_t x, int32_t y, int32_t width, int32_t height);
    /// Draws the full-screen triangle (three vertices, no attributes).
    void drawFullScreen();
    /// Premultiplied "over" blending: source plus destination times one minus source alpha.
    void blendPremultipliedOver();
    /// Constant-weight blending: source times `sourceWeight` plus destination times one minus
    /// it, for colour and alpha alike (the weight travels as the blend colour's alpha).
    void blendConstantAlpha(float sourceWeight);
    /// Switches blending off if this frame switched it on; after blendConstantAlpha also puts
    /// the factors (one, zero) and the blend colour 0 back.
    void blendOff();
    /// True when the frame may use the scissor test: the host left it off. Asks the GL once per frame.
    bool scissorFree();
    /// Restricts drawing to a rectangle of the framebuffer (window pixels), switching the scissor test on.
    /// Only when scissorFree.
    void scissorTo(int32_t x, int32_t y, int32_t width, int32_t height);
    /// Gives viewports 0 to count - 1 (at most scissorBatchSize) a scissor box each, from `boxes` (x, y,
    /// width, height in window pixels, one after another), switching the scissor test on. Only when scissorFree.
    void scissorToEach(const int32_t* boxes, int32_t count);
    /// Switches the scissor test off again, with the host's box back (in every viewport), if scissorTo or
    /// scissorToEach switched it on.
    void scissorOff();
    /// Puts blending, scissor, texture units, program, vertex array, array buffer and framebuffer back to defaults.
    void end();
};

} // namespace gl
