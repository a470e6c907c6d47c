#pragma once
// The vertex shader shared by every program that draws text.

namespace text {

/// Passes the atlas coordinate (vAtlas), the 0..1 viewport position
/// (vScreen) and the per-quad vectors (vA, vB) to the fragment stage;
/// positions arrive in pixels and uViewport holds the viewport size.
extern const char textVertexShader[];

} // namespace text
