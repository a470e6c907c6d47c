#pragma once
// GLSL texts carried by the module: the attribute-less full-screen vertex
// shader and the two snippets pasted in by the include markers.

namespace gl {

/// Vertex shader used when a program is built without one: one viewport-covering triangle, vUV 0..1.
extern const char* const fullScreenVertexShader;

/// Shared GLSL helpers (hashes, noise, colour, matte), pasted at "//#include common".
extern const char* const commonGlslSnippet;

/// MSDF atlas sampling helpers and their uniforms, pasted at "//#include msdf".
extern const char* const msdfGlslSnippet;

} // namespace gl
