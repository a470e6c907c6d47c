// The text engine on a real OpenGL context: atlas loading and its pixel
// cache, the streamed vertex buffer, and glyphs drawn through the text
// vertex shader and read back.
#include "gl/gl_loader.h"
#include "gl/shader_program.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/text/tiny_atlas.h"
#include "text/face_cache.h"
#include "text/font_atlas.h"
#include "text/glyph_mesh.h"
#include "text/text_vertex_shader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using texttest::tinyAtlasTexel;

/// Size of the buffer's storage as the GL reports it.
GLint bufferStorageBytes(GLuint buffer)
{
    using GetBufferParameteriv = void(APIENTRYP)(GLenum, GLenum, GLint*);
    // Looked up once, on the first call, so a GL context has to be current by then; the static
    // keeps the pointer for later calls.
    static auto getParameter = reinterpret_cast<GetBufferParameteriv>(gl::getGlProcAddress("glGetBufferParameteriv"));
    // Starts at a value no expected size equals, so a query that writes nothing fails the
    // comparison.
    GLint size = -1;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    getParameter(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // Unbinds instead of restoring, so a caller can't rely on its GL_ARRAY_BUFFER binding after
    // this call.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return size;
}

/// Integer parameter of a 2D texture, leaving unit 0's binding as found.
GLint textureParameter(GLuint texture, GLenum name)
{
    const GLint old = testgl::getInt(GL_TEXTURE_BINDING_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(old));
    return value;
}

// Compares exactly, without tolerance: the atlas colours use only 0 and 255, which pass through an
// 8-bit target unchanged when nothing filters them.
bool sameColour(const testgl::Rgba8& p, const texttest::Texel& t)
{
    return p.r == t.r && p.g == t.g && p.b == t.b && p.a == t.a;
}

// Gives each test a face over PNG copy 0. That copy is shared, so an earlier test may already have
// put its pixels in the face cache; tests that count new cache entries take other copy numbers.
class FontAtlasGl : public testgl::GlTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before anything else. An empty PNG would mean the encoder
        // failed, and a fatal failure in SetUp keeps the test body from running.
        testgl::GlTest::SetUp();
        ASSERT_FALSE(texttest::tinyAtlasPng(0).empty());
        face = texttest::makeTinyAtlasFace(texttest::tinyAtlasPng(0));
    }

    fonts::FontFace face{};
};

TEST_F(FontAtlasGl, LoadBuildsMipmappedTextureOfDecodedSizeAndTakesTables)
{
    text::FontAtlas atlas;
    ASSERT_TRUE(atlas.create(face));
    ASSERT_NE(atlas.texture, 0u);
    EXPECT_TRUE(glIsTexture(atlas.texture));
    EXPECT_EQ(atlas.width, texttest::tinyAtlasWidth);
    EXPECT_EQ(atlas.height, texttest::tinyAtlasHeight);
    EXPECT_EQ(atlas.pxRange, 4.0f);
    EXPECT_EQ(atlas.ascender, 1.0f);
    EXPECT_EQ(atlas.descender, -0.5f);
    EXPECT_EQ(atlas.lineHeight, 1.5f);
    EXPECT_EQ(atlas.capHeight, 0.9f);
    // Compares addresses, not contents: the atlas points at the face's glyph table, which
    // therefore has to outlive it.
    EXPECT_EQ(atlas.glyphs, texttest::tinyAtlasGlyphs);
    EXPECT_EQ(atlas.glyphCount, 2);
    EXPECT_EQ(atlas.kerningCount, 0);
    // The fallback is the record for U+003F, the second in the table, again checked by address.
    EXPECT_EQ(atlas.fallback, &texttest::tinyAtlasGlyphs[1]);

    EXPECT_EQ(textureParameter(atlas.texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureParameter(atlas.texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(atlas.texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(atlas.texture, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    // textureParameter puts back the binding it found, so this still sees what create left behind.
    EXPECT_EQ(testgl::getInt(GL_TEXTURE_BINDING_2D), 0);

    // Saved because release sets the member to 0, while glIsTexture needs the old name to show
    // that the texture is gone. Release drops only the GPU object: size and table pointers stay,
    // and a second release changes nothing.
    const GLuint name = atlas.texture;
    atlas.release();
    EXPECT_EQ(atlas.texture, 0u);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(atlas.width, texttest::tinyAtlasWidth);
    EXPECT_EQ(atlas.glyphs, texttest::tinyAtlasGlyphs);
    atlas.release();
    EXPECT_EQ(atlas.texture, 0u);
}

TEST_F(FontAtlasGl, SameFaceIsDecodedOnceForTwoAtlases)
{
    // Copy 3 is used by no other test here, so its first decode falls between the two cache
    // counts.
    const fonts::FontFace unseen = texttest::makeTinyAtlasFace(texttest::tinyAtlasPng(3));
    const std::size_t before = text::faceCacheSize();
    text::FontAtlas first;
    text::FontAtlas second;
    ASSERT_TRUE(first.create(unseen));
    ASSERT_TRUE(second.create(unseen));
    EXPECT_EQ(text::faceCacheSize(), before + 1);
    // The decoded pixels are shared, but each atlas owns its own texture, so releasing one can't
    // take the other's image away.
    EXPECT_NE(first.texture, second.texture);
    EXPECT_TRUE(glIsTexture(first.texture));

    // Reloading replaces the texture and decodes nothing new.
    const GLuint old = first.texture;
    ASSERT_TRUE(first.create(unseen));
    if (old != first.texture) {   // the GL may hand the freed name out again
        EXPECT_FALSE(glIsTexture(old));
    }
    EXPECT_EQ(text::faceCacheSize(), before + 1);

    // Equal bytes at another address are another face.
    fonts::FontFace other = texttest::makeTinyAtlasFace(texttest::tinyAtlasPng(4));
    // The second atlas already holds a texture; loading another face into it adds one cache entry,
    // two in total since the start of the test.
    ASSERT_TRUE(second.create(other));
    EXPECT_EQ(text::faceCacheSize(), before + 2);
    first.release();
    second.release();
}

TEST_F(FontAtlasGl, FailedLoadLeavesNoTextureAndKeepsTheRest)
{
    text::FontAtlas atlas;
    ASSERT_TRUE(atlas.create(face));
    const GLuint loaded = atlas.texture;
    const std::size_t before = text::faceCacheSize();

    // Begins like a PNG but can't be decoded. It is static so that its address stays taken for the
    // whole process, because the cache tells faces apart by address.
    static const std::vector<unsigned char> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
    fonts::FontFace broken = texttest::makeTinyAtlasFace(garbage);
    // These values differ from the loaded face's 4.0 and 2, so a load that copied fields before it
    // failed would show in the checks below.
    broken.distanceRange = 99.0f;
    broken.glyphCount = 1;
    // No PNG bytes at all: the pointer is null and the size 0.
    fonts::FontFace empty{};
    empty.glyphCount = 7;
    // The first pass starts from a loaded atlas, the second from one whose load has just failed,
    // so the old tables have to survive two failures in a row.
    for (const fonts::FontFace* bad : {&broken, &empty}) {
        EXPECT_FALSE(atlas.create(*bad));
        EXPECT_EQ(atlas.texture, 0u);
        EXPECT_EQ(atlas.pxRange, 4.0f);
        EXPECT_EQ(atlas.glyphCount, 2);
        EXPECT_EQ(atlas.width, texttest::tinyAtlasWidth);
        EXPECT_EQ(atlas.fallback, &texttest::tinyAtlasGlyphs[1]);
    }
    EXPECT_FALSE(glIsTexture(loaded));
    // Bytes that fail to decode leave no entry in the cache.
    EXPECT_EQ(text::faceCacheSize(), before);
}

TEST_F(FontAtlasGl, TextureFailureDeletesTheNewTextureButKeepsDecodedPixels)
{
    const fonts::FontFace fresh = texttest::makeTinyAtlasFace(texttest::tinyAtlasPng(2));   // not decoded yet
    const std::size_t before = text::faceCacheSize();
    // The next texture names the GL hands out; the failed load's must not survive.
    GLuint probe = 0;
    glGenTextures(1, &probe);
    glDeleteTextures(1, &probe);

    text::FontAtlas atlas;
    // A pixel-unpack buffer too small for the atlas makes the upload itself fail.
    GLuint tooSmall = 0;
    // While a buffer is bound to GL_PIXEL_UNPACK_BUFFER, the GL reads the pixel pointer of an
    // upload as an offset into that buffer. A 32 x 16 image needs at least 512 bytes even at one
    // byte per texel, so 4 bytes can't supply it and the GL reports an error.
    glGenBuffers(1, &tooSmall);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, tooSmall);
    glBufferData(GL_PIXEL_UNPACK_BUFFER, 4, nullptr, GL_STATIC_DRAW);
    // The result is only stored here and checked after the buffer is unbound, since the later
    // retry would otherwise read from that buffer too.
    const bool loaded = atlas.create(fresh);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glDeleteBuffers(1, &tooSmall);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(atlas.texture, 0u);
    // This atlas had never been loaded, so its untouched defaults show that a failed upload takes
    // over neither size nor tables.
    EXPECT_EQ(atlas.width, 0);
    EXPECT_EQ(atlas.glyphs, nullptr);
    // Decoding came before the upload and succeeded, so its entry stays in the cache.
    EXPECT_EQ(text::faceCacheSize(), before + 1);
    // Checks a few names from the probed one on, as the GL need not hand out exactly that one:
    // with probe 5, names 5 to 8. glIsTexture is false for names not in use.
    for (GLuint name = probe; name < probe + 4; ++name)
        EXPECT_FALSE(glIsTexture(name)) << name;

    // With the unpack buffer gone the same face loads, and the unchanged count shows that the
    // cached pixels were used again.
    ASSERT_TRUE(atlas.create(fresh));
    EXPECT_EQ(text::faceCacheSize(), before + 1);
    atlas.release();
}

/// A text program built from the shared vertex shader and a fragment shader that shows one thing.
class TextDrawGl : public FontAtlasGl {
protected:
    // Returns void because ASSERT_TRUE needs that; the compile and link log is added to the
    // failure message.
    void buildProgram(const char* fragmentSource)
    {
        ASSERT_TRUE(program.create(fragmentSource, "text test", text::textVertexShader)) << program.log;
    }

    // Also runs when an ASSERT ends a test early. The GL objects are released before the base
    // fixture is torn down, and the releases have to cope with objects a test never created.
    void TearDown() override
    {
        program.release();
        mesh.release();
        target.release();
        FontAtlasGl::TearDown();
    }

    gl::ShaderProgram program;
    text::GlyphMesh mesh;
    testgl::RenderTarget target;
};

// Shows level 0 texels with no filtering, so the mipmaps and linear filter of the atlas can't
// blend neighbours. Multiplying by the size and flooring turns 0..1 into a texel index: 0.140625 *
// 32 = 4.5 gives column 4.
const char* const atlasTexelFragment =
    "#version 410 core\n"
    "in vec2 vAtlas;\n"
    "uniform sampler2D uAtlas;\n"
    "uniform vec2 uAtlasSize;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texelFetch(uAtlas, ivec2(floor(vAtlas * uAtlasSize)), 0); }\n";

TEST_F(TextDrawGl, GlyphCoversItsBoxWithUprightAtlasAndNothingElse)
{
    text::FontAtlas atlas;
    ASSERT_TRUE(atlas.create(face));
    buildProgram(atlasTexelFragment);
    ASSERT_TRUE(target.create(64, 48));
    ASSERT_TRUE(mesh.create());

    std::vector<text::GlyphQuad> quads;
    // The space yields no quad and only moves the pen by 0.25 em, hence a single quad for two
    // characters.
    atlas.layout(U" ?", quads, 0.0f, 0.0f, 0.0f, 0);
    ASSERT_EQ(quads.size(), 1u);
    // 32 pixels per em; after the space the glyph box lands on pixels (8, 8)..(40, 40).
    const float scale = 32.0f;
    // Takes the space's advance back out: 8 - 0.25 * 32 = 0, so x0 = 0.25 lands on pixel 8 and x1
    // = 1.25 on pixel 40.
    const float offX = 8.0f - 0.25f * scale;
    const float offY = 8.0f;
    const text::GlyphQuad& q = quads[0];
    const float left = offX + q.x0 * scale, right = offX + q.x1 * scale;
    const float bottom = offY + q.y0 * scale, top = offY + q.y1 * scale;
    // Corners run counter-clockwise from the lower left, matching s0, t0 at the first corner and
    // s1, t1 at the third.
    const float p0[2] = {left, bottom}, p1[2] = {right, bottom}, p2[2] = {right, top}, p3[2] = {left, top};
    mesh.clearVertices();
    mesh.appendQuad(p0, p1, p2, p3, q.s0, q.t0, q.s1, q.t1);
    mesh.upload();

    target.bind();
    program.use();
    program.setVec2("uViewport", 64.0f, 48.0f);
    program.setInt("uAtlas", 0);
    program.setVec2("uAtlasSize", static_cast<float>(atlas.width), static_cast<float>(atlas.height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    mesh.draw();
    // Drawing leaves the mesh's vertex array bound; code that follows can't assume binding 0.
    EXPECT_EQ(testgl::getInt(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(mesh.vao));

    const std::vector<testgl::Rgba8> pixels = target.readPixels();
    int mismatches = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Half-open on both axes, because a pixel is covered when its centre is inside: 39.5
            // is, 40.5 isn't. Pixel (20, 9) shows texel (4 + 3, 2 + 0), which is red.
            const bool inBox = x >= 8 && x < 40 && y >= 8 && y < 40;
            // 4 pixels per texel inside the box, starting at the box's lower-left texel.
            const texttest::Texel want = inBox ? tinyAtlasTexel(texttest::tinyBoxLeft + (x - 8) / 4,
                                                                texttest::tinyBoxBottom + (y - 8) / 4)
                                               : texttest::Texel{0, 0, 0, 0};
            // Every mismatch is counted, but only the first five are reported, so a wholly wrong
            // picture doesn't print thousands of lines.
            if (!sameColour(pixels[static_cast<std::size_t>(y) * 64 + x], want) && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The box's lower-left on screen shows the lower-left of its ink in the upright image.
    EXPECT_TRUE(sameColour(target.pixel(8, 8), {255, 255, 255, 255}));
    // Pixel 39 is (39 - 8) / 4 = 7 texels in, which is the box's last column and row, so a flipped
    // or mirrored glyph fails here.
    EXPECT_TRUE(sameColour(target.pixel(39, 39), {255, 255, 0, 255}));
    atlas.release();
}

// Writes the vertex shader's outputs as colours so they can be read back as bytes. With uShow 0,
// red and green hold the screen place and blue and alpha the place within the quad; otherwise the
// quad's two extra values are shown.
const char* const varyingsFragment =
    "#version 410 core\n"
    "in vec2 vScreen;\n"
    "in vec4 vA;\n"
    "in vec4 vB;\n"
    "uniform int uShow;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = uShow == 0 ? vec4(vScreen, vA.zw) : vec4(vA.xy, vB.xy); }\n";

TEST_F(TextDrawGl, PixelPositionsMapOntoTheViewportCorners)
{
    // Unequal sides reveal swapped axes, and odd ones give a true middle pixel at (18, 11).
    const int w = 37;
    const int h = 23;
    buildProgram(varyingsFragment);
    ASSERT_TRUE(target.create(w, h));
    ASSERT_TRUE(mesh.create());
    const float p0[2] = {0, 0}, p1[2] = {float(w), 0}, p2[2] = {float(w), float(h)}, p3[2] = {0, float(h)};
    // The extra values are the same at all four corners, so interpolation keeps them constant:
    // 0.25, 0.5, 0.75 and 1 come back as about 64, 128, 191 and 255.
    const float a[2] = {0.25f, 0.5f};
    const float b[4] = {0.75f, 1.0f, 0.0f, 0.0f};
    mesh.appendQuad(p0, p1, p2, p3, 0, 0, 1, 1, a, b);
    mesh.upload();
    target.bind();
    program.use();
    program.setVec2("uViewport", float(w), float(h));

    program.setInt("uShow", 0);
    mesh.draw();
    std::vector<testgl::Rgba8> pixels = target.readPixels();
    int mismatches = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // vScreen and the corner place both run 0..1 across the viewport.
            const int u = static_cast<int>((x + 0.5f) / w * 255.0f + 0.5f);
            // Pixel centres lie half a pixel in, and the last 0.5 rounds to the nearest byte: row
            // 0 of 23 gives 0.5 / 23 * 255 = 5.54, so 6.
            const int v = static_cast<int>((y + 0.5f) / h * 255.0f + 0.5f);
            const testgl::Rgba8 p = pixels[static_cast<std::size_t>(y) * w + x];
            // One step of slack covers rounding differences in interpolation and in the conversion
            // to 8 bits.
            const bool ok = std::abs(p.r - u) <= 1 && std::abs(p.g - v) <= 1 && std::abs(p.b - u) <= 1 &&
                            std::abs(p.a - v) <= 1;
            if (!ok && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(mismatches, 0);

    // Only the uniform changes; the vertices uploaded above are drawn again.
    program.setInt("uShow", 1);
    mesh.draw();
    const testgl::Rgba8 p = target.pixel(w / 2, h / 2);
    EXPECT_NEAR(p.r, 64, 1);
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_NEAR(p.b, 191, 1);
    EXPECT_EQ(p.a, 255);

    // One pixel in from every edge leaves the border untouched.
    target.clear(0, 0, 0, 0);
    const float q0[2] = {1, 1}, q1[2] = {float(w - 1), 1}, q2[2] = {float(w - 1), float(h - 1)},
                q3[2] = {1, float(h - 1)};
    mesh.clearVertices();
    mesh.appendQuad(q0, q1, q2, q3, 0, 0, 1, 1, a, b);
    mesh.upload();
    target.bind();
    mesh.draw();
    pixels = target.readPixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // uShow is still 1, so alpha carries b[1] = 1.0 and reads 255 wherever the quad
            // covers. Centres of border pixels, such as 0.5, lie outside the quad's edge at 1.
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            EXPECT_EQ(pixels[static_cast<std::size_t>(y) * w + x].a, border ? 0 : 255) << x << ", " << y;
        }
    }
}

// The quads all lie on top of each other, because only their number matters to the buffer tests.
void appendQuads(text::GlyphMesh& mesh, int count)
{
    const float p[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < count; ++i)
        mesh.appendQuad(p[0], p[1], p[2], p[3], 0, 0, 1, 1);
}

TEST_F(FontAtlasGl, VertexBufferGrowsToExactSizeAndNeverShrinks)
{
    text::GlyphMesh mesh;
    mesh.upload();   // no buffer yet: nothing happens
    EXPECT_EQ(mesh.capacityBytes, 0u);

    ASSERT_TRUE(mesh.create());
    ASSERT_NE(mesh.vao, 0u);
    ASSERT_NE(mesh.vbo, 0u);
    const uint32_t vao = mesh.vao;
    const uint32_t vbo = mesh.vbo;
    // A second create succeeds and keeps the existing objects; new ones would orphan the first
    // pair.
    EXPECT_TRUE(mesh.create());
    EXPECT_EQ(mesh.vao, vao);
    EXPECT_EQ(mesh.vbo, vbo);
    EXPECT_EQ(testgl::getInt(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(testgl::getInt(GL_ARRAY_BUFFER_BINDING), 0);

    // Uploading an empty list allocates no storage, even with the buffer present.
    mesh.upload();
    EXPECT_EQ(mesh.capacityBytes, 0u);
    EXPECT_EQ(bufferStorageBytes(mesh.vbo), 0);

    appendQuads(mesh, 10);
    mesh.upload();
    // A quad takes 576000 / 2000 = 288 bytes, so ten need only 2880; the smallest allocation of
    // 65536 applies instead.
    EXPECT_EQ(mesh.capacityBytes, 65536u);
    EXPECT_EQ(bufferStorageBytes(mesh.vbo), 65536);

    mesh.clearVertices();
    appendQuads(mesh, 2000);
    mesh.upload();
    // 2000 quads exceed the old storage, which grows to exactly the size needed, with no rounding
    // up.
    EXPECT_EQ(mesh.capacityBytes, 576000u);
    EXPECT_EQ(bufferStorageBytes(mesh.vbo), 576000);
    EXPECT_EQ(testgl::getInt(GL_ARRAY_BUFFER_BINDING), 0);

    mesh.clearVertices();
    appendQuads(mesh, 10);
    mesh.upload();
    // Ten quads fit in the large storage, so it is kept.
    EXPECT_EQ(mesh.capacityBytes, 576000u);
    EXPECT_EQ(bufferStorageBytes(mesh.vbo), 576000);

    // Release also empties the vertex list and resets the capacity. A stale capacity would make
    // the upload after the next create believe that storage already exists.
    mesh.release();
    EXPECT_EQ(mesh.vao, 0u);
    EXPECT_EQ(mesh.vbo, 0u);
    EXPECT_EQ(mesh.capacityBytes, 0u);
    EXPECT_TRUE(mesh.vertices.empty());

    ASSERT_TRUE(mesh.create());
    EXPECT_NE(mesh.vao, 0u);
    EXPECT_EQ(mesh.capacityBytes, 0u);
    appendQuads(mesh, 1);
    mesh.upload();
    EXPECT_EQ(mesh.capacityBytes, 65536u);
    EXPECT_EQ(bufferStorageBytes(mesh.vbo), 65536);
    mesh.release();
}

// A range of quads is drawn on its own: four side-by-side quads, the middle two drawn.
TEST_F(TextDrawGl, DrawQuadsDrawsOnlyTheRange)
{
    buildProgram(varyingsFragment);
    ASSERT_TRUE(target.create(16, 4));
    mesh.drawQuads(0, 1);   // no GPU objects yet: nothing, no error
    ASSERT_TRUE(mesh.create());
    mesh.clearVertices();
    // Each quad is a strip 4 pixels wide, so quads 1 and 2 cover columns 4 to 11.
    for (int i = 0; i < 4; ++i) {
        const float x0 = 4.0f * static_cast<float>(i);
        const float p0[2] = {x0, 0.0f}, p1[2] = {x0 + 4.0f, 0.0f}, p2[2] = {x0 + 4.0f, 4.0f}, p3[2] = {x0, 4.0f};
        mesh.appendQuad(p0, p1, p2, p3, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    mesh.upload();
    target.bind();
    program.use();
    program.setVec2("uViewport", 16.0f, 4.0f);
    program.setInt("uShow", 0);
    // The arguments are the first quad and the number of quads, not vertices.
    mesh.drawQuads(1, 2);
    mesh.drawQuads(4, 1);   // beyond the list: nothing
    mesh.drawQuads(3, 0);
    // With uShow 0 alpha is the height within the quad; row 2 has its centre at 2.5 / 4 = 0.625,
    // clearly above 0 wherever something was drawn.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(target.pixel(x, 2).a > 0, x >= 4 && x < 12) << "x " << x;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextDrawGl, EmptyListDrawsNothing)
{
    buildProgram(varyingsFragment);
    ASSERT_TRUE(target.create(8, 8));
    target.bind();
    program.use();
    program.setVec2("uViewport", 8.0f, 8.0f);
    mesh.draw();   // no GPU objects yet
    ASSERT_TRUE(mesh.create());
    mesh.upload();
    mesh.draw();
    // With nothing to draw, draw returns before it binds the vertex array.
    EXPECT_EQ(testgl::getInt(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(target.pixel(4, 4).a, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
