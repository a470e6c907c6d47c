// The embedded face 0 ("Anton") on a real context: its atlas loads once per
// process, lands upright in the texture, and a glyph drawn with the MSDF
// functions puts its ink where measuring says it is.
#include "fonts/font_catalogue.h"
#include "gl/shader_program.h"
#include "tests/support/gl_test_fixture.h"
#include "text/face_cache.h"
#include "text/font_atlas.h"
#include "text/glyph_mesh.h"
#include "text/text_vertex_shader.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
// Declared by hand with C linkage so that the call below binds to the GL library's own function
// for reading a texture back.
GLAPI void APIENTRY glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, void* pixels);
}

namespace {

class AntonGl : public testgl::GlTest {
protected:
    void SetUp() override
    {
        // A face without glyphs skips the test before the base SetUp runs. GoogleTest then leaves
        // out the test body but still calls TearDown.
        if (fonts::defaultFontFace().glyphCount == 0)
            GTEST_SKIP() << "font data not built in";
        testgl::GlTest::SetUp();
    }
};

TEST_F(AntonGl, TwoAtlasesOfOneFaceShareOneDecode)
{
    const fonts::FontFace& face = fonts::defaultFontFace();
    // The cache outlives a single test, so sizes are compared with earlier readings rather than
    // with fixed numbers.
    const std::size_t before = text::faceCacheSize();
    text::FontAtlas first;
    text::FontAtlas second;
    ASSERT_TRUE(first.create(face));
    const std::size_t afterFirst = text::faceCacheSize();
    EXPECT_LE(afterFirst, before + 1);   // another test may have decoded it already
    ASSERT_TRUE(second.create(face));
    EXPECT_EQ(text::faceCacheSize(), afterFirst);
    // Only the decoded pixels are shared; each atlas has a texture of its own, which is why both
    // are released.
    EXPECT_NE(first.texture, second.texture);
    EXPECT_EQ(first.width, 1024);
    EXPECT_EQ(first.height, face.atlasHeight);
    // Compares addresses: the fallback must point into the face's own glyph table, not at a copy.
    EXPECT_EQ(first.fallback, &face.glyphs[31]);
    first.release();
    second.release();
}

TEST_F(AntonGl, TextureHoldsTheImageBottomRowFirst)
{
    const fonts::FontFace& face = fonts::defaultFontFace();
    text::FontAtlas atlas;
    ASSERT_TRUE(atlas.create(face));

    int w = 0, h = 0, channels = 0;
    stbi_uc* image = stbi_load_from_memory(face.png, static_cast<int>(face.pngSize), &w, &h, &channels, 4);
    ASSERT_NE(image, nullptr);
    // Both sizes must match before the read below: texels is sized from the PNG, while
    // glGetTexImage writes as much as the texture holds and is given no buffer size.
    ASSERT_EQ(w, atlas.width);
    ASSERT_EQ(h, atlas.height);
    std::vector<unsigned char> texels(static_cast<std::size_t>(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);

    // Texture row y (v = y / height) is image row height - 1 - y as the PNG is viewed upright.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // Counts the differing rows, so an upside-down texture gives one failure with a number instead
    // of one for each row.
    int badRows = 0;
    for (int y = 0; y < h; ++y)
        if (std::memcmp(&texels[y * rowBytes], image + (h - 1 - y) * rowBytes, rowBytes) != 0)
            ++badRows;
    EXPECT_EQ(badRows, 0);

    // The lower-left texel of "H"'s box is the lower-left of its box in the upright image.
    const fonts::GlyphRecord& g = *atlas.findGlyph('H');
    // atlasBottom counts rows from the bottom, as the texture does, while the image counts from
    // the top. With a height of 100 and atlasBottom 10, texture row 10 is image row 89.
    const std::size_t texel = static_cast<std::size_t>(g.atlasBottom) * rowBytes + g.atlasLeft * 4;
    const std::size_t pixel = static_cast<std::size_t>(h - 1 - g.atlasBottom) * rowBytes + g.atlasLeft * 4;
    EXPECT_EQ(std::memcmp(&texels[texel], image + pixel, 4), 0);
    stbi_image_free(image);
    atlas.release();
}

// Writes coverage to red and a constant 1 to alpha, so a pixel read back tells apart where the
// quad was drawn (alpha) and where the glyph has ink (red). msdfCoverage is not defined here; the
// source goes through expandMsdfInclude before it is compiled.
const char* const coverageFragment =
    "#version 410 core\n"
    "//#include common\n"
    "//#include msdf\n"
    "in vec2 vAtlas;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(msdfCoverage(vAtlas, 0.0), 0.0, 0.0, 1.0); }\n";

TEST_F(AntonGl, GlyphFillsItsBoxAndInksInsideTheMeasuredBounds)
{
    text::FontAtlas atlas;
    ASSERT_TRUE(atlas.create(fonts::defaultFontFace()));
    gl::ShaderProgram program;
    const std::string fragment = gl::ShaderProgram::expandMsdfInclude(coverageFragment);
    ASSERT_TRUE(program.create(fragment.c_str(), "msdf test", text::textVertexShader)) << program.log;
    testgl::RenderTarget target;
    const int size = 160;
    ASSERT_TRUE(target.create(size, size));
    text::GlyphMesh mesh;
    ASSERT_TRUE(mesh.create());

    float inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;
    ASSERT_TRUE(atlas.measure(U"H", 0.0f, inkX0, inkY0, inkX1, inkY1));
    std::vector<text::GlyphQuad> quads;
    atlas.layout(U"H", quads, 0.0f, 0.0f, 0.0f, 0);
    ASSERT_EQ(quads.size(), 1u);
    const text::GlyphQuad& q = quads[0];
    const float scale = 128.0f;   // pixels per em
    const float offset = 20.0f;
    // Maps em units to target pixels: 0.5 em lands at 20 + 0.5 × 128 = 84.
    auto px = [&](float em) { return offset + em * scale; };
    // The corners run from lower left to lower right, upper right and upper left; appendQuad gets
    // the texture box as its two opposite corners in the same orientation.
    const float p0[2] = {px(q.x0), px(q.y0)}, p1[2] = {px(q.x1), px(q.y0)}, p2[2] = {px(q.x1), px(q.y1)},
                p3[2] = {px(q.x0), px(q.y1)};
    mesh.appendQuad(p0, p1, p2, p3, q.s0, q.t0, q.s1, q.t1);
    mesh.upload();

    target.bind();
    program.use();
    program.setVec2("uViewport", static_cast<float>(size), static_cast<float>(size));
    // Sampler 0 matches GL_TEXTURE0, the unit the atlas is bound to below.
    program.setInt("uAtlas", 0);
    program.setVec2("uAtlasSize", static_cast<float>(atlas.width), static_cast<float>(atlas.height));
    program.setFloat("uPxRange", atlas.pxRange);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    mesh.draw();
    const std::vector<testgl::Rgba8> pixels = target.readPixels();

    int boxErrors = 0;
    int inkOutside = 0;
    int inkCount = 0;
    // The bounds start inside out, so the first ink pixel sets all four. The upper ones take x + 1
    // and y + 1 to name the pixel's far edge: a lone pixel at 30 gives 30 to 31.
    int seenX0 = size, seenY0 = size, seenX1 = -1, seenY1 = -1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const testgl::Rgba8 p = pixels[static_cast<std::size_t>(y) * size + x];
            // Tests pixel centres, the points at which the rasteriser decides coverage.
            const float cx = x + 0.5f, cy = y + 0.5f;
            const bool inBox = cx > p0[0] && cx < p1[0] && cy > p0[1] && cy < p2[1];
            // Pixels within one unit of a box edge line are left out, since rounding there can go
            // either way. Elsewhere alpha must be exactly 255 inside and 0 outside, which relies
            // on the target starting with alpha 0.
            const bool nearEdge = std::abs(cx - p0[0]) < 1 || std::abs(cx - p1[0]) < 1 || std::abs(cy - p0[1]) < 1 ||
                                  std::abs(cy - p2[1]) < 1;
            if (!nearEdge && p.a != (inBox ? 255 : 0))
                ++boxErrors;
            // Counts a pixel as ink from about half coverage, which puts the outline near the
            // glyph's true edge.
            if (p.r > 127) {
                ++inkCount;
                seenX0 = std::min(seenX0, x);
                seenY0 = std::min(seenY0, y);
                seenX1 = std::max(seenX1, x + 1);
                seenY1 = std::max(seenY1, y + 1);
                if (cx < px(inkX0) - 1.5f || cx > px(inkX1) + 1.5f || cy < px(inkY0) - 1.5f || cy > px(inkY1) + 1.5f)
                    ++inkOutside;
            }
        }
    }
    EXPECT_EQ(boxErrors, 0);
    EXPECT_EQ(inkOutside, 0);
    // Stops here without ink, because the seen bounds would still hold their starting values.
    ASSERT_GT(inkCount, 0);
    // The ink reaches the measured bounds on every side, to within a pixel or two.
    EXPECT_NEAR(seenX0, px(inkX0), 2.0f);
    EXPECT_NEAR(seenY0, px(inkY0), 2.0f);
    EXPECT_NEAR(seenX1, px(inkX1), 2.0f);
    EXPECT_NEAR(seenY1, px(inkY1), 2.0f);
    // The middle of the crossbar is ink; the middle of the gap above it is not.
    const int midX = static_cast<int>(px(0.5f * (inkX0 + inkX1)));
    // The row is truncated to a whole number before it is multiplied by size; a fraction left in
    // would shift the column as well.
    EXPECT_GT(pixels[static_cast<std::size_t>(px(0.5f * (inkY0 + inkY1))) * size + midX].r, 200);
    // 0.1 em below the top of the ink is 12.8 pixels down, between the two stems and above the
    // crossbar.
    EXPECT_LT(pixels[static_cast<std::size_t>(px(inkY1 - 0.1f)) * size + midX].r, 50);

    mesh.release();
    program.release();
    target.release();
    atlas.release();
}

} // namespace
