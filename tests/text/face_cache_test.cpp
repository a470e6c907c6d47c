// The face cache keeps one entry per embedded face: what is asked for of one
// face comes from one decode, another atlas is another face, and an atlas that
// cannot be decoded leaves no entry behind.
#include "text/face_cache.h"

#include "tests/text/tiny_atlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FaceCache, PixelsAndCellsOfOneFaceShareOneEntry)
{
    const fonts::FontFace face = texttest::makeTinyAtlasFace(texttest::tinyAtlasPng(5));
    const std::size_t before = text::faceCacheSize();
    text::AtlasPixels pixels;
    ASSERT_TRUE(text::acquireAtlasPixels(face, pixels));
    const std::shared_ptr<text::GlyphCells> cells = text::acquireGlyphCells(face);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->pixels.rgba, pixels.rgba);
    EXPECT_EQ(text::acquireGlyphCells(face), cells);
    EXPECT_EQ(text::faceCacheSize(), before + 1);
}

TEST(FaceCache, AnotherAtlasIsAnotherFace)
{
    const fonts::FontFace first = texttest::makeTinyAtlasFace(texttest::tinyAtlasPng(6));
    const fonts::FontFace second = texttest::makeTinyAtlasFace(texttest::tinyAtlasPng(7));
    const std::size_t before = text::faceCacheSize();
    const std::shared_ptr<text::GlyphCells> cells = text::acquireGlyphCells(first);
    ASSERT_NE(cells, nullptr);
    EXPECT_NE(text::acquireGlyphCells(second), cells);
    EXPECT_EQ(text::acquireGlyphCells(first), cells);
    EXPECT_EQ(text::faceCacheSize(), before + 2);
}

TEST(FaceCache, AnAtlasThatCannotBeDecodedLeavesNoEntry)
{
    static const std::vector<unsigned char> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
    const fonts::FontFace broken = texttest::makeTinyAtlasFace(garbage);
    const std::size_t before = text::faceCacheSize();
    text::AtlasPixels pixels;
    EXPECT_FALSE(text::acquireAtlasPixels(broken, pixels));
    EXPECT_EQ(text::acquireGlyphCells(broken), nullptr);
    EXPECT_EQ(text::faceCacheSize(), before);
}

} // namespace
