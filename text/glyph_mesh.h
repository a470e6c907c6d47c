#pragma once
// The glyph mesh: a list of six vertices per glyph, streamed each frame into
// one vertex buffer and drawn in one call.

#include "text/text_vertex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace text {

/// Vertex list plus its GL vertex array and buffer. Create and release the
/// GL objects explicitly with the context current; destruction makes no GL call.
struct GlyphMesh {
    std::vector<TextVertex> vertices;   ///< six per quad; cleared, never freed, between frames
    uint32_t vao = 0;                   ///< vertex array object, 0 = none
    uint32_t vbo = 0;                   ///< vertex buffer, 0 = none
    uint64_t capacityBytes = 0;         ///< size of the buffer's storage

    /// Empties the vertex list, keeping its storage.
    void clearVertices();

    /// Appends one quad as triangles 0-1-2 and 0-2-3 of corners p0..p3
    /// (x, y in pixels), with atlas rectangle (s0, t0)-(s1, t1). `a` (two
    /// floats) and `b` (four floats) are optional per-quad values; null gives zeros.
    void appendQuad(const float p0[2], const float p1[2], const float p2[2], const float p3[2], float s0, float t0,
                    float s1, float t1, const float* a = nullptr, const float* b = nullptr);

    /// Creates the vertex array and buffer with the vertex layout declared,
    /// unless they exist; true when both exist.
    bool create();

    /// Copies the vertex list into the buffer, growing its storage when needed
    /// (never shrinking) and orphaning the old contents.
    void upload();

    /// Draws the uploaded list as triangles in one call; nothing without GPU
    /// objects or vertices. Leaves the vertex array bound.
    void draw() const;

    /// Draws `count` uploaded quads from quad `first` on, as draw does; nothing
    /// without GPU objects or beyond the list.
    void drawQuads(std::size_t first, std::size_t count) const;

    /// Deletes the buffer and vertex array and empties the list.
    void release();
};

} // namespace text
