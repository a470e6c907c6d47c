// Ink against ink: each shaped name's glyph outlines, drawn by FreeType where
// the shaper puts them, against HarfBuzz's own hb-view picture of the same
// font and text. hb-view has no bidirectional algorithm, so the names are of
// one direction; that the comparison tells glyphs out of place from glyphs in
// place is checked on the same names drawn in their typed order.

#include "facegen/font/name_shaping.h"
#include "tests/shaping/script_names.h"
#include "tests/shaping/shaping_fixture.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/harfbuzz_tools.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

/// Pixels to the em for both pictures: letters some 40 to 70 pixels tall.
constexpr int kPixelsPerEm = 64;
/// Least share of the half-covered pixels the two pictures must have in common.
constexpr double kLeastOverlap = 0.95;
/// hb-view's cairo draws every glyph at a whole pixel.
constexpr testink::GlyphOrigin kHbViewOrigin = testink::GlyphOrigin::wholePixel;
/// Most they may have in common with the letters out of place.
constexpr double kMostOverlapOutOfPlace = 0.6;

/// A file in this test's folder of the build tree.
std::string workFile(const std::string& name)
{
    return (fs::path(SHAPING_TEST_WORK_DIR) / (std::to_string(getpid()) + "-" + name)).string();
}

/// hb-view's picture of the name, read back as ink.
testink::InkPicture hbViewInk(const shapingtest::ScriptName& c)
{
    const std::string png = workFile("hb-view.png");
    std::string error;
    EXPECT_TRUE(hbtools::drawWithHbView(c.font, hbtools::utf8Of(c.name), kPixelsPerEm, png, error)) << error;
    testink::InkPicture ink = testink::readInkPng(png);
    fs::remove(png);
    return ink;
}

class ScriptNameInk : public ::testing::TestWithParam<shapingtest::ScriptName> {};

TEST_P(ScriptNameInk, ShapedGlyphsLeaveTheInkHbViewDraws)
{
    const shapingtest::ScriptName& c = GetParam();
    SCOPED_TRACE(c.script);
    const facegen::ShapedName shaped = shapingtest::shapeWithFontFile(c.font, c.name);
    ASSERT_FALSE(shaped.glyphs.empty());
    const testink::InkPicture reference = hbViewInk(c);
    ASSERT_GT(reference.width, 0);

    testink::InkPicture ours;
    const testink::InkAgreement agreement = testink::compareGlyphInk(
        c.font, shapingtest::placedGlyphs(shaped.glyphs), kPixelsPerEm, kHbViewOrigin, reference, ours);
    EXPECT_GE(agreement.overlap, kLeastOverlap)
        << "ink " << agreement.inkA << " against " << agreement.inkB << ", in both " << agreement.inBoth
        << ", mean difference " << agreement.meanDifference << "; pictures in " << SHAPING_TEST_WORK_DIR;
    if (agreement.overlap < kLeastOverlap || std::getenv("SHAPING_TEST_KEEP_PICTURES")) {
        testink::writeInkPng(workFile("ours.png"), ours);
        testink::writeInkPng(workFile("hb-view.png"), reference);
    }

    // The same glyphs in the order they were typed: for a right-to-left name
    // every letter out of place, which the comparison must see.
    if (c.rightToLeft && shaped.glyphs.size() > 2) {
        const std::vector<facegen::NameGlyph> typedOrder(shaped.glyphs.rbegin(), shaped.glyphs.rend());
        testink::InkPicture misplaced;
        EXPECT_LT(testink::compareGlyphInk(c.font, shapingtest::placedGlyphs(typedOrder), kPixelsPerEm,
                                           kHbViewOrigin, reference, misplaced)
                      .overlap,
                  kMostOverlapOutOfPlace);
    }
}

INSTANTIATE_TEST_SUITE_P(DebianFonts, ScriptNameInk, ::testing::ValuesIn(shapingtest::scriptNames()));

} // namespace
