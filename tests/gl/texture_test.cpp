// Texture on a real context: state left as found, sampling parameters,
// pixels read back, and the empty record after a refused recreate.
#include "gl/texture.h"
#include "tests/support/gl_test_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Drives one gl::Texture through create, recreate and release on a live context, then asks GL
// itself, not just the record, what came out of it. The tests share the `texture` member with
// parameter(), which queries whatever that member holds at the time, while readBack() takes its
// texture as an argument. Both helpers end by binding 0 instead of restoring an earlier binding,
// so a test that checks bindings must do so without calling them first.
class TextureTest : public testgl::GlTest {
protected:
    // Runs after a failed ASSERT too, so a test need not release on its early exits. One test has
    // already released the texture by then, so release() has to accept an empty record. The base
    // teardown comes last because the release still needs the context.
    void TearDown() override
    {
        texture.release();
        testgl::GlTest::TearDown();
    }

    // Reads the texture's level 0 back through a framebuffer, as RGBA rows bottom first.
    std::vector<testgl::Rgba8> readBack(const gl::Texture& t)
    {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot stand in a function that returns one.
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        std::vector<testgl::Rgba8> pixels(static_cast<size_t>(t.width * t.height));
        // RGBA bytes make every row a multiple of 4 bytes (3 pixels are 12), so GL's default pack
        // alignment of 4 adds no padding and the vector's size fits exactly.
        glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }

    GLint parameter(GLenum name)
    {
        // GL leaves the value alone when a query fails, and -1 is none of the enums compared
        // below, so a failed query cannot pass for a match.
        GLint value = -1;
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }

    gl::Texture texture;
};

TEST_F(TextureTest, CreateLeavesBindingsAndUnpackAlignmentAsFound)
{
    GLuint callers[2] = {};
    glGenTextures(2, callers);
    glActiveTexture(GL_TEXTURE0);
    // Two units get different textures, and the active one is not unit 0, so create is caught
    // whether it disturbs the active unit or switches to another and stays there.
    glBindTexture(GL_TEXTURE_2D, callers[0]);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, callers[1]);
    // 8 is neither GL's default of 4 nor the 1 that tight rows need, so resetting to a fixed value
    // instead of the saved one would show.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);

    const uint8_t pixels[4 * 4] = {};
    ASSERT_TRUE(texture.create(2, 2, GL_RGBA8, GL_NEAREST, GL_REPEAT, pixels, GL_RGBA, GL_UNSIGNED_BYTE, false));

    EXPECT_NE(texture.id, 0u);
    EXPECT_EQ(testgl::getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(testgl::textureOnUnit(0), callers[0]);
    EXPECT_EQ(testgl::textureOnUnit(3), callers[1]);
    EXPECT_EQ(testgl::getInt(GL_UNPACK_ALIGNMENT), 8);
    glActiveTexture(GL_TEXTURE0);
    // Deleting a bound texture also sets its binding back to 0 in the current context, which
    // clears units 0 and 3 for later tests.
    glDeleteTextures(2, callers);
}

struct SamplingCase {
    GLenum filter;
    GLenum wrap;
    bool mipmaps;
    // Kept apart from `filter` because mipmaps override it: the last row asks for GL_NEAREST and
    // still expects GL_LINEAR_MIPMAP_LINEAR.
    GLint expectedMin;
};

TEST_F(TextureTest, SamplingParametersFollowTheArguments)
{
    const SamplingCase cases[] = {
        {GL_NEAREST, GL_REPEAT, false, GL_NEAREST},
        {GL_LINEAR, GL_CLAMP_TO_EDGE, false, GL_LINEAR},
        {GL_LINEAR, GL_CLAMP_TO_EDGE, true, GL_LINEAR_MIPMAP_LINEAR},
        {GL_NEAREST, GL_MIRRORED_REPEAT, true, GL_LINEAR_MIPMAP_LINEAR},
    };
    const std::vector<uint8_t> pixels(8 * 4 * 4, 200);
    for (const SamplingCase& c : cases) {
        // The first round calls recreate on an empty record and the later ones on a live texture,
        // so both starts are covered.
        ASSERT_TRUE(texture.recreate(8, 4, GL_RGBA8, c.filter, c.wrap, pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE,
                                     c.mipmaps));
        EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), c.expectedMin);
        // GL has no mipmap variants for magnification, so the filter is expected as passed even
        // when mipmaps are on.
        EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), static_cast<GLint>(c.filter));
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), static_cast<GLint>(c.wrap));
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), static_cast<GLint>(c.wrap));
        // Mipmaps built means level 1 exists at half size.
        GLint levelOneWidth = -1;
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Level 1 of an 8 wide texture is 8 / 2 = 4. A level that was never specified reports 0.
        EXPECT_EQ(levelOneWidth, c.mipmaps ? 4 : 0);
    }
}

TEST_F(TextureTest, UploadedPixelsReadBackWithTightRows)
{
    // Three RGB texels per row = 9 bytes: only an unpack alignment of 1 reads them right.
    const int width = 3, height = 2;
    std::vector<uint8_t> pixels;
    // The 18 values all differ and the largest is 40 * 2 + 100 + 14 = 194, so nothing wraps in a
    // byte. With an alignment of 4 the second row would be read from byte 12 instead of 9 and miss
    // the expected values.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                pixels.push_back(static_cast<uint8_t>(40 * x + 100 * y + 7 * channel));
    ASSERT_TRUE(texture.create(width, height, GL_RGB8, GL_NEAREST, GL_CLAMP_TO_EDGE, pixels.data(), GL_RGB,
                               GL_UNSIGNED_BYTE, false));
    EXPECT_EQ(texture.width, width);
    EXPECT_EQ(texture.height, height);
    EXPECT_EQ(texture.internalFormat, static_cast<uint32_t>(GL_RGB8));

    const std::vector<testgl::Rgba8> read = readBack(texture);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The first uploaded row is the bottom row in GL and glReadPixels also starts at the
            // bottom, so the same index serves both without a flip.
            const testgl::Rgba8 p = read[static_cast<size_t>(y * width + x)];
            EXPECT_EQ(p.r, 40 * x + 100 * y) << x << "," << y;
            EXPECT_EQ(p.g, 40 * x + 100 * y + 7) << x << "," << y;
            EXPECT_EQ(p.b, 40 * x + 100 * y + 14) << x << "," << y;
            // GL_RGB8 stores no alpha, and GL supplies 1.0 for it.
            EXPECT_EQ(p.a, 255) << x << "," << y;
        }
    }
}

TEST_F(TextureTest, RecreateWithNoSizeLeavesTheRecordEmpty)
{
    const uint8_t pixels[4] = {1, 2, 3, 4};
    const int sizes[][2] = {{0, 4}, {4, 0}, {-1, 1}};
    for (const auto& size : sizes) {
        // Every round starts from a real texture, so the zeros checked below are the work of
        // recreate and not left from the round before.
        ASSERT_TRUE(texture.create(1, 1, GL_RGBA8, GL_LINEAR, GL_REPEAT, pixels, GL_RGBA, GL_UNSIGNED_BYTE, false));
        // Saved now because recreate zeroes the record, and the name is needed to ask GL whether
        // the texture is gone.
        const GLuint old = texture.id;
        EXPECT_FALSE(texture.recreate(size[0], size[1], GL_RGBA8, GL_LINEAR, GL_REPEAT, pixels, GL_RGBA,
                                      GL_UNSIGNED_BYTE, false));
        EXPECT_EQ(texture.id, 0u);
        EXPECT_EQ(texture.width, 0);
        EXPECT_EQ(texture.height, 0);
        EXPECT_EQ(texture.internalFormat, 0u);
        EXPECT_FALSE(glIsTexture(old)) << "the old texture was not deleted";
    }
}

TEST_F(TextureTest, AnErrorOfTheUploadMakesCreateFailButKeepsTheName)
{
    const uint8_t pixels[4] = {};
    const GLenum noSuchFormat = 0x1234;
    EXPECT_FALSE(texture.create(1, 1, noSuchFormat, GL_LINEAR, GL_REPEAT, pixels, GL_RGBA, GL_UNSIGNED_BYTE, false));
    // Unlike a refused size, a failed upload keeps the name and the size in the record, so the
    // caller still owns a texture and has to release it.
    EXPECT_NE(texture.id, 0u);
    EXPECT_EQ(texture.width, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));   // create read the error itself
    texture.release();
    EXPECT_EQ(texture.id, 0u);
}

TEST_F(TextureTest, ErrorsLeftPendingBeforeCreateDoNotCount)
{
    // GL holds an error until glGetError reads it, so create can succeed here only if it tells
    // older errors from its own.
    glEnable(0x1234);          // leaves GL_INVALID_ENUM pending
    glBindTexture(0x1234, 0);  // and a second one
    const uint8_t pixels[4] = {9, 8, 7, 6};
    EXPECT_TRUE(texture.create(1, 1, GL_RGBA8, GL_LINEAR, GL_REPEAT, pixels, GL_RGBA, GL_UNSIGNED_BYTE, false));
    // Reading the pixel back shows that the upload took place, not merely that create returned
    // true.
    EXPECT_EQ(readBack(texture)[0].r, 9);
}

} // namespace
