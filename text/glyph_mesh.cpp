/*
 * Collects glyph quads as plain triangles on the CPU and streams them to one vertex buffer. Each
 * frame's order is clearVertices, appendQuad per glyph, upload, then draw or drawQuads; create
 * must have succeeded before upload has any effect. The draw calls take their counts from the CPU
 * list, so that list must not change between upload and drawing.
 */
#include "text/glyph_mesh.h"

#include "gl/gl_api.h"

#include <algorithm>
#include <cstddef>

namespace text {

namespace {

/// The buffer is never smaller than this, so short names never reallocate it.
constexpr uint64_t minimumBufferBytes = 65536;
constexpr int attributeCount = 3;
constexpr int floatsPerAttribute = 4;

/// Corner j's place within the quad, also its texture-rectangle selector.
constexpr float cornerPlace[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
/// The two triangles, as corner numbers.
constexpr int triangleCorners[6] = {0, 1, 2, 0, 2, 3};

} // namespace

void GlyphMesh::clearVertices()
{
    vertices.clear();
}

void GlyphMesh::appendQuad(const float p0[2], const float p1[2], const float p2[2], const float p3[2], float s0,
                              float t0, float s1, float t1, const float* a, const float* b)
{
    const float* corners[4] = {p0, p1, p2, p3};
    const float ax = a != nullptr ? a[0] : 0.0f;
    const float ay = a != nullptr ? a[1] : 0.0f;
    // Corners 0 and 2 are written twice, since the mesh is drawn without an index buffer.
    for (int corner : triangleCorners) {
        const float* place = cornerPlace[corner];
        TextVertex v;
        v.aPosUV[0] = corners[corner][0];
        v.aPosUV[1] = corners[corner][1];
        v.aPosUV[2] = place[0] == 0.0f ? s0 : s1;
        v.aPosUV[3] = place[1] == 0.0f ? t0 : t1;
        v.aA[0] = ax;
        v.aA[1] = ay;
        v.aA[2] = place[0];
        v.aA[3] = place[1];
        for (int k = 0; k < 4; ++k)
            v.aB[k] = b != nullptr ? b[k] : 0.0f;
        vertices.push_back(v);
    }
}

bool GlyphMesh::create()
{
    // The early return makes repeated calls harmless and keeps the existing names from being
    // overwritten and leaked.
    if (vao != 0)
        return true;
    GLuint arrayName = 0;
    GLuint bufferName = 0;
    glGenVertexArrays(1, &arrayName);
    glGenBuffers(1, &bufferName);
    vao = arrayName;
    vbo = bufferName;

    glBindVertexArray(vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this binding must
    // precede the loop.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    for (int i = 0; i < attributeCount; ++i) {
        // The attributes start at bytes 0, 16 and 32 of the 48-byte vertex.
        const std::size_t offset = static_cast<std::size_t>(i) * floatsPerAttribute * sizeof(float);
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribPointer(static_cast<GLuint>(i), floatsPerAttribute, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(sizeof(TextVertex)), reinterpret_cast<const void*>(offset));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return vao != 0 && vbo != 0;
}

void GlyphMesh::upload()
{
    if (vbo == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const uint64_t size = static_cast<uint64_t>(sizeof(TextVertex)) * vertices.size();
    // The storage is re-specified on every upload so the driver can hand out
    // fresh memory instead of waiting for the previous frame's draw.
    if (capacityBytes < size)
        capacityBytes = std::max(size, minimumBufferBytes);
    // A quad takes 288 bytes, so the minimum storage holds 227 quads; a longer list grows the
    // storage to exactly its own size.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacityBytes), nullptr, GL_STREAM_DRAW);
    if (size > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(size), vertices.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlyphMesh::draw() const
{
    if (vao == 0 || vertices.empty())
        return;
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

void GlyphMesh::drawQuads(std::size_t first, std::size_t count) const
{
    constexpr std::size_t verticesPerQuad = 6;
    const std::size_t quads = vertices.size() / verticesPerQuad;
    if (vao == 0 || first >= quads)
        return;
    // Subtracting first from quads cannot wrap after the check above. With 10 quads, first = 8 and
    // count = 5 draws 2.
    count = std::min(count, quads - first);
    if (count == 0)
        return;
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * verticesPerQuad),
                 static_cast<GLsizei>(count * verticesPerQuad));
}

void GlyphMesh::release()
{
    if (vbo != 0) {
        const GLuint name = vbo;
        glDeleteBuffers(1, &name);
    }
    if (vao != 0) {
        const GLuint name = vao;
        glDeleteVertexArrays(1, &name);
    }
    vbo = 0;
    vao = 0;
    capacityBytes = 0;
    // Swapping with an empty vector frees the heap storage, which clear would keep.
    std::vector<TextVertex>().swap(vertices);
}

} // namespace text
