#pragma once
// The strict host's check of the FFGL context-state contract: after every
// call into a plug-in, the context must be back in the state the host handed
// over. Each broken item is reported by name.

#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// One broken item of the context-state contract, or a GL error, after one plug-in call.
struct StateViolation {
    std::string call;     ///< the plug-in call after which it was seen, e.g. "FF_PROCESS_OPENGL"
    std::string item;     ///< the contract item, e.g. "texture binding", "blending", "GL error"
    std::string detail;   ///< what was found, e.g. "unit 3 GL_TEXTURE_2D_ARRAY holds texture 5"
};

/// One line for a violation: "after CALL: ITEM: DETAIL".
std::string describeViolation(const StateViolation& violation);

/// The host side of the contract: knows the expected framebuffer and viewport, checks and restores.
class ContextStateChecker {
public:
    /// Sets the framebuffer and viewport the host hands over; reads the number of texture units.
    void expect(uint32_t framebuffer, int x, int y, int width, int height);
    /// Appends one violation per broken item (and one per pending GL error) to `violations`.
    void check(const std::string& call, std::vector<StateViolation>& violations) const;
    /// Appends one violation per pending GL error (and so clears them).
    static void checkErrors(const std::string& call, std::vector<StateViolation>& violations);
    /// Puts the context into the contract state: default state, host framebuffer and viewport.
    void restore() const;
    /// Discards pending GL errors (before the host hands its context over).
    static void clearErrors();

private:
    uint32_t framebuffer = 0;                 ///< host framebuffer the plug-in draws into
    int viewport[4] = {0, 0, 0, 0};           ///< host viewport: x, y, width, height
    int textureUnits = 0;                     ///< combined texture image units of the context
};

} // namespace host
