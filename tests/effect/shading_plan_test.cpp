// The shading plan against the letter shader's own formulas, evaluated on the
// CPU with a bilinear sample of the real atlas: every pixel where a glyph can
// leave a mark lies in exactly one of its rectangles, a skipped glyph leaves
// none, and every pixel the background leaves out is covered at alpha 1.
#include "effect/shading_plan.h"

#include "effect/glyph_placement.h"
#include "effect/name_fit.h"
#include "effect/transitions.h"
#include "fonts/font_catalogue.h"
#include "text/face_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The middle of three values, as the distance is read from a three-channel atlas. For 0.2, 0.9 and
// 0.6 the inner terms are 0.2 and min(0.9, 0.6) = 0.6, and the larger of them, 0.6, is the median.
float median3(float a, float b, float c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The GLSL function of the same name; the edges must differ, or it divides by zero. For edges 0
// and 4 and x = 1, t is 0.25 and the result 0.0625 * 2.5 = 0.15625.
float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// One case: a name placed in an output, with a transition's values.
struct PlanCase {
    const char* what;        ///< shown when the case fails
    std::u32string name;     ///< the shown name
    int width;               ///< output size, pixels
    int height;              ///< ...
    lettora::FitMode fit;    ///< "Fit"
    float margin;            ///< "Margin"
    bool outline;            ///< the neon outline look
    int face;                ///< "Font" option index
    float zoom;              ///< transition zoom
    float wipe;              ///< transition wipe progress
    bool glitch;             ///< transition glitch
    bool backgroundCut;      ///< the background pass leaves pixels out
    bool hollowOutline = false;   ///< the outline look leaves out inner pixels (strokes far wider than its band)
};

// GoogleTest prints a failing parameter through this operator, so the report shows the description
// of the case.
std::ostream& operator<<(std::ostream& out, const PlanCase& c)
{
    return out << c.what;
}

// Each row aims at one branch of the planner, and WhatIsTrimmedAndWhatIsNot reads some of the
// numbers as switches: a width below 100 stands for a minified atlas, so the 64-pixel case is on
// one side and the mirrored one, exactly 100 wide, on the other. A new row has to respect that.
const PlanCase planCases[] = {
    {"short name, stretched", U"ZAVIK", 480, 270, lettora::FitStretch, 0.03f, false, 0, 1.0f, 1.0f, false, true},
    {"short name, outline look", U"ZAVIK", 480, 270, lettora::FitStretch, 0.03f, true, 0, 1.0f, 1.0f, false, false},
    {"long name past the right edge", U"WIZARDRY MELVO", 320, 180, lettora::FitHeight, 0.03f, false, 1, 1.0f, 1.0f,
     false, true},
    {"mirrored by a wide margin", U"IH", 100, 600, lettora::FitStretch, 0.3f, false, 2, 1.0f, 1.0f, false, true},
    {"zoomed and glitched", U"QUINA", 400, 300, lettora::FitInside, 0.05f, false, 11, 1.12f, 1.0f, true, false},
    {"half wiped, outline", U"BELKA", 360, 200, lettora::FitStretch, 0.03f, true, 5, 1.0f, 0.5f, false, false},
    {"small: the atlas is minified", U"ZAVIK", 64, 36, lettora::FitStretch, 0.03f, false, 0, 1.0f, 1.0f, false, false},
    {"missing character drawn as ?", U"A\u4E00B", 300, 200, lettora::FitStretch, 0.03f, false, 6, 1.0f, 1.0f, false, true},
    {"heavy letters, outline look", U"IH", 960, 540, lettora::FitStretch, 0.03f, true, 5, 1.0f, 1.0f, false, false, true},
};

// Takes a name down the whole path on the CPU: face, atlas pixels, cells, layout, fit, placement,
// plan. The tests then compare the plan with what shade works out for each pixel.
class ShadingPlanCase : public ::testing::TestWithParam<PlanCase> {
protected:
    void SetUp() override
    {
        const PlanCase& c = GetParam();
        face = &fonts::fontFace(c.face);
        // A build without font data has nothing to sample, and skipping here keeps the test bodies
        // from running.
        if (face->glyphCount == 0)
            GTEST_SKIP() << "font data not built in";
        ASSERT_TRUE(text::acquireAtlasPixels(*face, pixels));
        font.adoptFace(*face, pixels.width, pixels.height);
        cells = text::acquireGlyphCells(*face);
        ASSERT_NE(cells, nullptr);
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The spacing of 0.02 must be the same here and in layout below, or the name would be
        // fitted to a box that its quads do not fill.
        ASSERT_TRUE(font.measure(c.name, 0.02f, x0, y0, x1, y1));
        const lettora::NameFit fit = lettora::fitName(static_cast<float>(c.width), static_cast<float>(c.height),
                                                      c.margin, c.fit, x0, y0, x1, y1);
        std::vector<text::GlyphQuad> quads;
        font.layout(c.name, quads, 0.02f, 0.0f, 0.0f, 0);
        lettora::LetterTransition transition;
        transition.zoom = c.zoom;
        transition.wipe = c.wipe;
        transition.glitch = c.glitch;
        lettora::placeGlyphs(quads, fit, transition, 0.05f, static_cast<float>(c.width), placed);
        frame = lettora::ShadingFrame{c.width, c.height, c.outline};
        planner.planTrimmed(placed, font, cells.get(), frame);
        // The tests use one index for both lists, so the plan must hold one entry per placed
        // glyph, skipped ones included.
        ASSERT_EQ(plan().glyphs.size(), placed.size());
    }

    /// The signed distance in pixels and the alpha the letter shader gives
    /// glyph `g` at the centre of pixel (x, y); false when the pixel lies outside its quad.
    bool shade(const lettora::PlacedGlyph& g, int x, int y, float& sd, float& alpha) const
    {
        // Samples at the pixel centre: with left 10 and right 20, pixel 12 gives u = 0.25. If
        // right is less than left, both differences change sign and u still runs from 0 to 1.
        const float u = (static_cast<float>(x) + 0.5f - g.left) / (g.right - g.left);
        const float v = (static_cast<float>(y) + 0.5f - g.bottom) / (g.top - g.bottom);
        if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
            return false;
        // Texel centres lie at half positions, so half a texel is taken off before the neighbours
        // are picked. Position 10.75 becomes 10.25, which mixes texel 10 at weight 0.75 with texel
        // 11 at 0.25.
        const float s = (g.s0 + (g.s1 - g.s0) * u) * static_cast<float>(pixels.width) - 0.5f;
        const float t = (g.t0 + (g.t1 - g.t0) * v) * static_cast<float>(pixels.height) - 0.5f;
        // Floor rather than a plain cast, which rounds towards zero: -0.3 must give -1 for the
        // weights to stay between 0 and 1.
        const int sx = static_cast<int>(std::floor(s));
        const int ty = static_cast<int>(std::floor(t));
        float channel[3] = {0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                // Beyond the atlas the border texel is repeated, which also keeps the read inside
                // the pixel buffer.
                const int xi = std::clamp(sx + dx, 0, pixels.width - 1);
                const int yi = std::clamp(ty + dy, 0, pixels.height - 1);
                // Four bytes per texel, rows packed without padding. The cast comes first so that
                // the product is not worked out in int.
                const unsigned char* texel = pixels.rgba->data() + (static_cast<size_t>(yi) * pixels.width + xi) * 4;
                const float weight = (dx == 1 ? s - sx : 1.0f - (s - sx)) * (dy == 1 ? t - ty : 1.0f - (t - ty));
                for (int k = 0; k < 3; ++k)
                    channel[k] += weight * static_cast<float>(texel[k]) / 255.0f;
            }
        // Below 1 the atlas is magnified: 50 texels across 100 pixels make 0.5. The absolute value
        // keeps the scale positive for a mirrored quad.
        const float texelsPerPixelX = std::fabs((g.s1 - g.s0) * pixels.width / (g.right - g.left));
        const float texelsPerPixelY = std::fabs((g.t1 - g.t0) * pixels.height / (g.top - g.bottom));
        // The atlas's distance range in screen pixels, averaged over both axes and never less than
        // 1. With a pxRange of 4 and 0.5 texels per pixel each way it is 0.5 * 4 * (2 + 2) = 8.
        const float range = std::max(0.5f * font.pxRange * (1.0f / texelsPerPixelX + 1.0f / texelsPerPixelY), 1.0f);
        // A median of 0.5 is the letter's edge and larger values lie inside: with a range of 8, a
        // median of 0.75 is 2 pixels in.
        sd = (median3(channel[0], channel[1], channel[2]) - 0.5f) * range;
        float coverage = std::clamp(sd + 0.5f, 0.0f, 1.0f);
        if (frame.outline) {
            // The band grows with the output height: at 540 pixels w is 3.24, so coverage is 1 up
            // to 1.12 pixels from the edge and 0 from 2.12 on.
            const float w = std::max(static_cast<float>(frame.height) * 0.006f, 2.0f);
            coverage = std::clamp(w * 0.5f - std::fabs(sd) + 0.5f, 0.0f, 1.0f);
            // The glow starts at 0.6 on the edge and is gone at 0.48 of the range, on both sides.
            // Deeper inside a thick stroke neither term is left, which is what makes the letter
            // hollow.
            const float glow = (1.0f - smoothstep(0.0f, 0.48f * range, std::fabs(sd))) * 0.6f;
            coverage = std::max(coverage, glow);
        }
        alpha = coverage * g.visible;
        return true;
    }

    // The right and top edges are excluded, so two rectangles that touch share no pixel and the
    // count of exactly one below is meaningful.
    static bool inside(const lettora::PixelRect& r, int x, int y)
    {
        return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    }

    const fonts::FontFace* face = nullptr;
    text::AtlasPixels pixels;
    text::FontAtlas font;
    // Held for the life of the fixture, since the planner is handed only the raw pointer.
    std::shared_ptr<text::GlyphCells> cells;
    std::vector<lettora::PlacedGlyph> placed;
    lettora::ShadingFrame frame;
    lettora::ShadingPlanner planner;

    const lettora::ShadingPlan& plan() const { return planner.plan(); }
};

TEST_P(ShadingPlanCase, EveryMarkOfAGlyphLiesInExactlyOneOfItsRectangles)
{
    for (size_t i = 0; i < placed.size(); ++i) {
        const lettora::GlyphShading& shading = plan().glyphs[i];
        // Drawn over its full quad, so there are no rectangles to check.
        if (shading.cover == lettora::GlyphCover::Whole)
            continue;
        int marks = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                float sd = 0, alpha = 0;
                if (!shade(placed[i], x, y, sd, alpha) || alpha <= 0.0f)
                    continue;
                marks += 1;
                int covering = 0;
                for (const lettora::PixelRect& rect : plan().rectsOf(i))
                    covering += inside(rect, x, y) ? 1 : 0;
                // None would lose part of the letter, and two would draw the glyph twice on that
                // pixel.
                ASSERT_EQ(covering, 1) << "glyph " << i << " at (" << x << ", " << y << "), alpha " << alpha;
            }
        if (shading.cover == lettora::GlyphCover::Skip) {
            EXPECT_EQ(marks, 0) << "glyph " << i << " is skipped";
        }
    }
}

TEST_P(ShadingPlanCase, BackgroundLeftOutOnlyUnderFullAlpha)
{
    // Nothing is left out, so there is nothing to check; which cases may end here is pinned by
    // backgroundCut in WhatIsTrimmedAndWhatIsNot.
    if (plan().backgroundWhole)
        return;
    int leftOut = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            bool drawn = false;
            for (const lettora::PixelRect& rect : plan().backgroundRects)
                drawn = drawn || inside(rect, x, y);
            if (drawn)
                continue;
            leftOut += 1;
            bool covered = false;
            for (size_t i = 0; i < placed.size() && !covered; ++i) {
                const lettora::GlyphShading& shading = plan().glyphs[i];
                float sd = 0, alpha = 0;
                // Only a glyph drawn within rectangles is accepted as cover for a missing
                // background pixel.
                if (shading.cover != lettora::GlyphCover::Rects || !shade(placed[i], x, y, sd, alpha))
                    continue;
                bool inRects = false;
                for (const lettora::PixelRect& rect : plan().rectsOf(i))
                    inRects = inRects || inside(rect, x, y);
                // Exact equality works because the clamp returns 1 itself and a fully visible
                // glyph multiplies it by 1. The distance is tested too: on an outline, alpha can
                // be 1 at the letter's edge or just outside it, and that does not count as cover.
                covered = inRects && alpha == 1.0f && sd >= 0.5f;
            }
            ASSERT_TRUE(covered) << "background left out at (" << x << ", " << y << ")";
        }
    // A background that is cut but leaves no pixel out should have been reported as whole.
    EXPECT_GT(leftOut, 0);
}

TEST_P(ShadingPlanCase, WhatIsTrimmedAndWhatIsNot)
{
    const PlanCase& c = GetParam();
    size_t skipped = 0;
    size_t whole = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        skipped += plan().glyphs[i].cover == lettora::GlyphCover::Skip ? 1 : 0;
        whole += plan().glyphs[i].cover == lettora::GlyphCover::Whole ? 1 : 0;
        // A glyph hidden by the wipe has alpha 0 everywhere, so drawing any of it would be wasted
        // work.
        if (placed[i].visible == 0.0f) {
            EXPECT_EQ(plan().glyphs[i].cover, lettora::GlyphCover::Skip) << "glyph " << i << " is hidden by the wipe";
        }
    }
    if (c.width < 100) {
        // Minified glyphs read mipmaps, which the cells do not bound.
        EXPECT_EQ(whole, placed.size());
        EXPECT_FALSE(plan().atlasMagnified);
        EXPECT_TRUE(plan().backgroundWhole);
    } else {
        EXPECT_EQ(whole, 0u);
        EXPECT_TRUE(plan().atlasMagnified);
    }
    // The neon outline never reaches alpha 1 over a cell; Monoton's thin strokes, zoomed and
    // shaken, leave nothing out that is worth a rectangle.
    EXPECT_EQ(!plan().backgroundWhole, c.backgroundCut);
    // Both settings push glyphs out of sight: a half-finished wipe hides some, and the name fitted
    // by height runs past the right edge.
    if (c.wipe < 1.0f || c.fit == lettora::FitHeight) {
        EXPECT_GT(skipped, 0u);
    }
}

TEST_P(ShadingPlanCase, TheOutlineLeavesOutTheInsideBeyondItsBand)
{
    // Needs strokes thicker than the band and glow together, which only the heavy-letters case
    // promises.
    if (!GetParam().hollowOutline)
        return;
    // Pixels inside a drawn glyph where neither the outline nor its glow reaches.
    int leftOut = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (plan().glyphs[i].cover != lettora::GlyphCover::Rects)
            continue;
        const lettora::PixelRects rects = plan().rectsOf(i);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                float sd = 0, alpha = 0;
                // Keeps pixels inside the letter, where sd is positive, that neither the band nor
                // the glow reaches.
                if (!shade(placed[i], x, y, sd, alpha) || sd <= 0.0f || alpha > 0.0f)
                    continue;
                bool inRects = false;
                for (const lettora::PixelRect& rect : rects)
                    inRects = inRects || inside(rect, x, y);
                leftOut += inRects ? 0 : 1;
            }
    }
    EXPECT_GT(leftOut, 0) << "the outline look shades the whole inside of its letters";
}

// Runs the four parameterised tests on each of the nine rows, 36 in all, each with its own fixture
// and plan.
INSTANTIATE_TEST_SUITE_P(Cases, ShadingPlanCase, ::testing::ValuesIn(planCases));

TEST(ShadingPlan, WithoutCellsEveryGlyphIsDrawnWhole)
{
    const fonts::FontFace& face = fonts::defaultFontFace();
    if (face.glyphCount == 0)
        GTEST_SKIP() << "font data not built in";
    text::FontAtlas font;
    // The sizes recorded in the face are enough here, as no pixel is sampled.
    font.adoptFace(face, face.atlasWidth, face.atlasHeight);
    std::vector<text::GlyphQuad> quads;
    font.layout(U"HI", quads, 0.0f, 0.0f, 0.0f, 0);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(font.measure(U"HI", 0.0f, x0, y0, x1, y1));
    std::vector<lettora::PlacedGlyph> placed;
    lettora::placeGlyphs(quads, lettora::fitName(400.0f, 300.0f, 0.03f, lettora::FitStretch, x0, y0, x1, y1),
                         lettora::LetterTransition{}, 1.0f, 400.0f, placed);
    lettora::ShadingPlanner planner;
    // The result is a reference into the planner, not a copy. A null pointer for the cells is
    // valid input and must lead to whole quads, never to skipped glyphs.
    const lettora::ShadingPlan& plan = planner.planTrimmed(placed, font, nullptr, lettora::ShadingFrame{400, 300, false});
    ASSERT_EQ(plan.glyphs.size(), 2u);
    for (const lettora::GlyphShading& shading : plan.glyphs)
        EXPECT_EQ(shading.cover, lettora::GlyphCover::Whole);
    EXPECT_TRUE(plan.backgroundWhole);

    // Plans again with the same planner, so the reference above now shows the new plan; no
    // rectangles or magnified flag may be left in it.
    planner.planWhole(placed);
    EXPECT_FALSE(plan.atlasMagnified);
    EXPECT_TRUE(plan.glyphRects.empty());
}

} // namespace
