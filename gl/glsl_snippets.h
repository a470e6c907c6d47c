#pragma once
// GLSL texts carried by the module: the attribute-less full-screen vertex
// shader and the two snippets pasted in by the include markers.

namespace gl {

/// Vertex shader used when a program is built without one: one viewport-covering triangle, vUV 0..1.
extern const char* const fullScreenVertexShader;

/// The full-screen vertex shader for a program with scissorBatchGeometryShader: the same triangle, its UV as vFullScreenUV.
extern const char* const fullScreenBatchVertexShader;

/// Rectangles of a full-screen pass drawn by one draw call: each of the first
/// uRectCount viewports (at most scissorBatchSize) gets the triangle once, cut
/// by its own scissor box; hands vUV on unchanged.
extern const char* const scissorBatchGeometryShader;

/// Scissor boxes one batched draw can cut with: the least number of viewports any OpenGL 4.1 context has.
constexpr int scissorBatchSize = 16;

/// Shared GLSL helpers (hashes, noise, colour, matte), pasted at "//#include common".
extern const char* const commonGlslSnippet;

/// MSDF atlas sampling helpers and their uniforms, pasted at "//#include msdf".
extern const char* const msdfGlslSnippet;

} // namespace gl
