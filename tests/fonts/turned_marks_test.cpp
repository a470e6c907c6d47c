// The inverted question and exclamation marks of every face are drawn as the
// turned upright marks (rotated by 180 degrees), as Spanish text needs them:
// a source font that draws "¿" as a copy of "?" (as Monoton does) or as its
// mirror image upside down (as Six Caps does) shows here. Each glyph's true
// distance (alpha) is read from the decoded atlas and compared with the
// upright mark's, laid over it upright, turned and upside down, at the best
// shift of up to two texels, since a box and its turned twin need not fall on
// the same texel grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fonts/font_catalogue.h"
#include "tests/fonts/face_expectations.h"
#include "text/atlas_png.h"

namespace {

/// The true distance (alpha) of a glyph's atlas box, row 0 at the bottom.
struct DistanceBox {
    int width = 0;               ///< texels per row
    int height = 0;              ///< rows
    std::vector<float> alpha;    ///< width × height values, 0..255

    float at(int x, int y) const
    {
        // Beyond the box lies only far outside: the box margin already reaches 0.
        return x >= 0 && y >= 0 && x < width && y < height ? alpha[std::size_t(y) * width + x] : 0.0f;
    }

    /// Bilinear sample at texel coordinates (texel centres at whole numbers).
    float sample(double x, double y) const
    {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
        const float bottom = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
        const float top = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
        return bottom + (top - bottom) * fy;
    }
};

/// An inverted mark and its upright mark.
struct MarkPair {
    char32_t inverted;   ///< "¿" or "¡"
    char32_t upright;    ///< "?" or "!"
};

/// One face and one pair.
struct TurnedCase {
    int face;        ///< catalogue index
    MarkPair pair;   ///< the marks compared
};

std::ostream& operator<<(std::ostream& out, const TurnedCase& c)
{
    return out << fonttest::faceExpectations[c.face].name << (c.pair.inverted == 0xBF ? "_Question" : "_Exclamation");
}

const fonts::GlyphRecord* findGlyph(const fonts::FontFace& face, char32_t cp)
{
    for (int i = 0; i < face.glyphCount; ++i)
        if (face.glyphs[i].codepoint == uint32_t(cp))
            return &face.glyphs[i];
    return nullptr;
}

DistanceBox distanceOf(const std::vector<unsigned char>& rgba, int atlasWidth, const fonts::GlyphRecord& g)
{
    DistanceBox box;
    box.width = g.atlasRight - g.atlasLeft;
    box.height = g.atlasTop - g.atlasBottom;
    box.alpha.resize(std::size_t(box.width) * box.height);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            box.alpha[std::size_t(y) * box.width + x] =
                rgba[(std::size_t(g.atlasBottom + y) * atlasWidth + g.atlasLeft + x) * 4 + 3];
    return box;
}

/// How the upright mark is laid over the inverted one.
enum class Orientation { upright, turned, upsideDown };

/// Mean difference of true distance (in 0..255 steps) between `a` and `b`
/// in the given orientation, with `b` shifted by (dx, dy) texels.
double meanDifference(const DistanceBox& a, const DistanceBox& b, Orientation orientation, double dx, double dy)
{
    double sum = 0.0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const double bx = orientation == Orientation::turned ? b.width - 1 - x + dx : x + dx;
            const double by = orientation == Orientation::upright ? y + dy : b.height - 1 - y + dy;
            sum += std::abs(a.at(x, y) - b.sample(bx, by));
        }
    return sum / (double(a.width) * a.height);
}

/// The smallest mean difference over shifts of up to two texels: whole
/// texels first, then eighths around the best.
double bestDifference(const DistanceBox& a, const DistanceBox& b, Orientation orientation)
{
    double best = 1e9, bestX = 0.0, bestY = 0.0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const double d = meanDifference(a, b, orientation, dx, dy);
            if (d < best) {
                best = d;
                bestX = dx;
                bestY = dy;
            }
        }
    const double centreX = bestX, centreY = bestY;
    for (int j = -4; j <= 4; ++j)
        for (int i = -4; i <= 4; ++i)
            best = std::min(best, meanDifference(a, b, orientation, centreX + i / 8.0, centreY + j / 8.0));
    return best;
}

class TurnedMarks : public ::testing::TestWithParam<TurnedCase> {};

TEST_P(TurnedMarks, InvertedMarkIsTheUprightMarkTurned)
{
    const fonts::FontFace& face = fonts::embeddedFontFaces[GetParam().face];
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    ASSERT_EQ(text::decodeAtlasPng(face.png, face.pngSize, rgba, width, height), text::AtlasPngResult::decoded);
    const fonts::GlyphRecord* inverted = findGlyph(face, GetParam().pair.inverted);
    const fonts::GlyphRecord* upright = findGlyph(face, GetParam().pair.upright);
    ASSERT_NE(inverted, nullptr);
    ASSERT_NE(upright, nullptr);
    const DistanceBox invertedField = distanceOf(rgba, width, *inverted);
    const DistanceBox uprightField = distanceOf(rgba, width, *upright);
    const double turned = bestDifference(invertedField, uprightField, Orientation::turned);
    const double notTurned = bestDifference(invertedField, uprightField, Orientation::upright);
    const double upsideDown = bestDifference(invertedField, uprightField, Orientation::upsideDown);
    // A turned copy differs by about one step of 255 (sampling on another
    // texel grid), a face's own drawing of the turned form (Bowlby One's) by
    // under ten, an upright copy by far more. Turned and upside down are the
    // same for a mark with mirror symmetry ("!"); for "?" they are not, and a
    // mirror image is closer to the upside-down mark than to the turned one.
    EXPECT_LT(turned, 10.0) << "not the upright mark turned";
    EXPECT_LT(3.0 * turned, notTurned) << "closer to the upright mark than to its turned form";
    EXPECT_LT(turned, upsideDown + 2.0) << "a mirror image of the turned form";
}

std::vector<TurnedCase> allCases()
{
    std::vector<TurnedCase> cases;
    for (int face = 0; face < 12; ++face)
        for (MarkPair pair : {MarkPair{0xBF, '?'}, MarkPair{0xA1, '!'}})
            cases.push_back({face, pair});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EmbeddedFaces, TurnedMarks, ::testing::ValuesIn(allCases()));

} // namespace
