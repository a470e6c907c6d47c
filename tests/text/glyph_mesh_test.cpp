/*
 * Pins down what text drawing hands to its vertex shader: the byte layout of a vertex, the six
 * vertices made from one quad, and the shader source itself. The three belong together, since the
 * attributes at locations 0, 1 and 2 are the three vec4 members of a vertex. A change to one of
 * them usually needs the same change in the others.
 */
#include "text/glyph_mesh.h"
#include "text/text_vertex_shader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Values are compared exactly because they are expected to arrive as passed in. The index only
// labels the failure message.
void expectVertex(const text::TextVertex& v, const float posUV[4], const float a[4], const float b[4], int index)
{
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v.aPosUV[k], posUV[k]) << "vertex " << index << " aPosUV[" << k << "]";
        EXPECT_EQ(v.aA[k], a[k]) << "vertex " << index << " aA[" << k << "]";
        EXPECT_EQ(v.aB[k], b[k]) << "vertex " << index << " aB[" << k << "]";
    }
}

TEST(TextVertexLayout, ThreeVec4AttributesAtOffsets0_16_32)
{
    // Three attributes of four 4-byte floats make 48 bytes, which leaves no room for padding
    // between vertices.
    EXPECT_EQ(sizeof(text::TextVertex), 48u);
    EXPECT_EQ(offsetof(text::TextVertex, aPosUV), 0u);
    EXPECT_EQ(offsetof(text::TextVertex, aA), 16u);
    EXPECT_EQ(offsetof(text::TextVertex, aB), 32u);
}

TEST(AppendQuad, MakesTwoTrianglesWithCornerPlacesAndPerQuadValues)
{
    text::GlyphMesh mesh;
    // The corners form an uneven shape with no repeated coordinate, so swapped corners or axes
    // show up.
    const float p0[2] = {10, 20};
    const float p1[2] = {50, 21};
    const float p2[2] = {52, 80};
    const float p3[2] = {11, 79};
    const float a[2] = {7, 0.5f};
    const float b[4] = {1, 2, 3, 4};
    mesh.appendQuad(p0, p1, p2, p3, 0.125f, 0.25f, 0.5f, 0.75f, a, b);
    ASSERT_EQ(mesh.vertices.size(), 6u);

    // Corners 0, 1, 2, 3 with their positions, atlas coordinates and places.
    const float posUV[4][4] = {{10, 20, 0.125f, 0.25f}, {50, 21, 0.5f, 0.25f}, {52, 80, 0.5f, 0.75f},
                               {11, 79, 0.125f, 0.75f}};
    // The first two components repeat the quad's own pair and the last two give the corner's
    // place, (1, 1) for corner 2.
    const float aA[4][4] = {{7, 0.5f, 0, 0}, {7, 0.5f, 1, 0}, {7, 0.5f, 1, 1}, {7, 0.5f, 0, 1}};
    // Both triangles share the diagonal from corner 0 to corner 2, so those two corners appear
    // twice.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        expectVertex(mesh.vertices[i], posUV[order[i]], aA[order[i]], b, i);
}

TEST(AppendQuad, AbsentValuesAreZeroAndClearingKeepsStorage)
{
    text::GlyphMesh mesh;
    const float p[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.appendQuad(p[0], p[1], p[2], p[3], 0, 0, 1, 1);
    mesh.appendQuad(p[0], p[1], p[2], p[3], 0, 0, 1, 1);
    ASSERT_EQ(mesh.vertices.size(), 12u);
    const float zero[4] = {0, 0, 0, 0};
    const float cornerTwo[4] = {0, 0, 1, 1};
    const float posUV[4] = {1, 1, 1, 1};
    // Vertex 8 is the third one of the second quad (6 + 2), which is corner 2: atlas place (1, 1),
    // with zeros for the values left out.
    expectVertex(mesh.vertices[8], posUV, cornerTwo, zero, 8);

    const text::TextVertex* storage = mesh.vertices.data();
    mesh.clearVertices();
    EXPECT_TRUE(mesh.vertices.empty());
    mesh.appendQuad(p[0], p[1], p[2], p[3], 0, 0, 1, 1);
    // One quad fits in the storage already grown for two, so an unchanged address shows that
    // clearing kept the capacity.
    EXPECT_EQ(mesh.vertices.data(), storage);
}

TEST(TextVertexShader, IsTheSharedSourceLineByLine)
{
    const char* const lines[] = {
        "#version 410 core",
        "layout(location = 0) in vec4 aPosUV;",
        "layout(location = 1) in vec4 aA;",
        "layout(location = 2) in vec4 aB;",
        "uniform vec2 uViewport;",
        "out vec2 vAtlas;",
        "out vec2 vScreen;   // 0..1 screen uv",
        "out vec4 vA;",
        "out vec4 vB;",
        "void main()",
        "{",
        "\tvAtlas = aPosUV.zw;",
        "\tvScreen = aPosUV.xy / uViewport;",
        "\tvA = aA;",
        "\tvB = aB;",
        "\tgl_Position = vec4(vScreen * 2.0 - 1.0, 0.0, 1.0);",
        "}",
    };
    std::string expected;
    for (const char* line : lines)
        expected += std::string(line) + "\n";
    EXPECT_EQ(std::string(text::textVertexShader), expected);
    // The fixed length catches an edit made alike to the shader and to the list above.
    EXPECT_EQ(std::strlen(text::textVertexShader), 369u);
}

} // namespace
