// The glyph cells bound what a bilinear sample of the real atlases gives back:
// for sample points all over a glyph box, and just beyond the edges of their
// texels, the RGB median of the sample lies between the cell's lowest and highest.
#include "text/glyph_cells.h"

#include "fonts/font_catalogue.h"
#include "text/face_cache.h"
#include "text/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

float median3(float a, float b, float c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

/// RGB median of a bilinear sample at texel coordinate (s, t) (texel i spans
/// [i, i + 1)), clamped to the edge like the atlas texture, in 0..255.
float sampledMedian(const text::AtlasPixels& pixels, float s, float t)
{
    const float x = s - 0.5f;
    const float y = t - 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    float channel[3] = {0.0f, 0.0f, 0.0f};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int xi = std::clamp(x0 + dx, 0, pixels.width - 1);
            const int yi = std::clamp(y0 + dy, 0, pixels.height - 1);
            const unsigned char* texel = pixels.rgba->data() + (static_cast<size_t>(yi) * pixels.width + xi) * 4;
            const float weight = (dx == 1 ? fx : 1.0f - fx) * (dy == 1 ? fy : 1.0f - fy);
            for (int k = 0; k < 3; ++k)
                channel[k] += weight * static_cast<float>(texel[k]);
        }
    return median3(channel[0], channel[1], channel[2]);
}

class GlyphCellsOfFace : public ::testing::TestWithParam<int> {};

TEST_P(GlyphCellsOfFace, BoundTheSampledMedianAllOverEveryLetterBox)
{
    const fonts::FontFace& face = fonts::fontFace(GetParam());
    if (face.glyphCount == 0)
        GTEST_SKIP() << "font data not built in";
    text::AtlasPixels pixels;
    ASSERT_TRUE(text::acquireAtlasPixels(face, pixels));
    const std::shared_ptr<text::GlyphCells> cells = text::acquireGlyphCells(face);
    ASSERT_NE(cells, nullptr);
    // A few points per texel and points a hair outside each texel's edges,
    // which the sampler may still see for a pixel assigned to that cell.
    const float offsets[] = {-0.009f, 0.0f, 0.25f, 0.5f, 0.75f, 0.999f, 1.009f};
    int checked = 0;
    for (uint32_t c = U'0'; c <= U'Z'; ++c) {
        const fonts::GlyphRecord* glyph = nullptr;
        for (int32_t i = 0; i < face.glyphCount; ++i)
            if (face.glyphs[i].codepoint == c)
                glyph = &face.glyphs[i];
        if (glyph == nullptr || glyph->atlasRight <= glyph->atlasLeft)
            continue;
        const text::GlyphCellGrid* grid = text::glyphCellsOf(*cells, static_cast<int32_t>(glyph - face.glyphs));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->columns, glyph->atlasRight - glyph->atlasLeft);
        ASSERT_EQ(grid->rows, glyph->atlasTop - glyph->atlasBottom);
        for (int32_t row = 0; row < grid->rows; ++row)
            for (int32_t column = 0; column < grid->columns; ++column) {
                const size_t cell = static_cast<size_t>(row) * grid->columns + column;
                const float highest = grid->highest[cell];
                const float lowest = grid->lowest[cell];
                ASSERT_LE(lowest, highest);
                for (float ox : offsets)
                    for (float oy : offsets) {
                        const float s = static_cast<float>(glyph->atlasLeft + column) + ox;
                        const float t = static_cast<float>(glyph->atlasBottom + row) + oy;
                        const float median = sampledMedian(pixels, s, t);
                        ASSERT_LE(median, highest + 1e-3f)
                            << face.name << " U+" << std::hex << c << std::dec << " at (" << s << ", " << t << ")";
                        ASSERT_GE(median, lowest - 1e-3f)
                            << face.name << " U+" << std::hex << c << std::dec << " at (" << s << ", " << t << ")";
                        checked += 1;
                    }
            }
    }
    EXPECT_GT(checked, 10000);
}

INSTANTIATE_TEST_SUITE_P(EveryFace, GlyphCellsOfFace, ::testing::Range(0, 12));

TEST(GlyphCells, GlyphsWithoutBoxAndIndicesOutsideTheTableHaveNoCells)
{
    const fonts::FontFace& face = fonts::defaultFontFace();
    if (face.glyphCount == 0)
        GTEST_SKIP() << "font data not built in";
    const std::shared_ptr<text::GlyphCells> cells = text::acquireGlyphCells(face);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(text::glyphCellsOf(*cells, 0), nullptr);   // the space
    EXPECT_EQ(text::glyphCellsOf(*cells, -1), nullptr);
    EXPECT_EQ(text::glyphCellsOf(*cells, face.glyphCount), nullptr);
    EXPECT_NE(text::glyphCellsOf(*cells, 'H' - 32), nullptr);
}

TEST(GlyphCells, SetUpOncePerFaceAndFilledOnceWhateverTheThreads)
{
    const fonts::FontFace& face = fonts::fontFace(3);
    if (face.glyphCount == 0)
        GTEST_SKIP() << "font data not built in";
    const std::shared_ptr<text::GlyphCells> cells = text::acquireGlyphCells(face);
    EXPECT_EQ(text::acquireGlyphCells(face), cells);

    // Threads asking for the same glyphs get the same, complete cells.
    std::vector<std::vector<uint8_t>> seen(4);
    std::vector<std::thread> threads;
    for (size_t n = 0; n < seen.size(); ++n)
        threads.emplace_back([&, n] {
            for (int32_t index = 33; index < 59; ++index) {
                const text::GlyphCellGrid* grid = text::glyphCellsOf(*cells, index);
                if (grid == nullptr)
                    continue;
                const size_t count = static_cast<size_t>(grid->columns) * static_cast<size_t>(grid->rows);
                seen[n].insert(seen[n].end(), grid->highest, grid->highest + count);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t n = 1; n < seen.size(); ++n)
        EXPECT_EQ(seen[n], seen[0]);
    EXPECT_FALSE(seen[0].empty());
}

// A face grown at run time keeps rows in pages above its own atlas: the cells
// read each row from wherever it is, so an atlas cut into an image and pages
// gives every glyph, across the cuts too, the cells of the whole atlas.
TEST(GlyphCells, AnAtlasInPagesGivesTheCellsOfTheWholeAtlas)
{
    const fonts::FontFace& face = fonts::fontFace(5);
    if (face.glyphCount == 0)
        GTEST_SKIP() << "font data not built in";
    text::AtlasPixels whole;
    ASSERT_TRUE(text::acquireAtlasPixels(face, whole));
    const std::size_t rowBytes = static_cast<std::size_t>(whole.width) * 4;
    auto rowsOf = [&](int32_t first, int32_t rows) {
        const unsigned char* from = whole.rgba->data() + static_cast<std::size_t>(first) * rowBytes;
        return std::make_shared<const std::vector<unsigned char>>(from, from + static_cast<std::size_t>(rows) * rowBytes);
    };
    // Cuts through glyph boxes, a page of one row among them.
    const int32_t cuts[] = {0, whole.height / 2, whole.height / 2 + 1, whole.height * 3 / 4, whole.height};
    text::AtlasPixels image{rowsOf(0, cuts[1]), whole.width, cuts[1]};
    std::vector<text::AtlasPage> pages;
    for (int i = 1; i + 1 < 5; ++i)
        pages.push_back(text::AtlasPage{cuts[i], cuts[i + 1] - cuts[i], rowsOf(cuts[i], cuts[i + 1] - cuts[i])});
    text::GlyphCells paged;
    text::prepareGlyphCells(face, image, paged, pages);
    text::GlyphCells reference;
    text::prepareGlyphCells(face, whole, reference);
    int compared = 0;
    for (int32_t index = 0; index < face.glyphCount; ++index) {
        const text::GlyphCellGrid* a = text::glyphCellsOf(paged, index);
        const text::GlyphCellGrid* b = text::glyphCellsOf(reference, index);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (a == nullptr)
            continue;
        const std::size_t count = static_cast<std::size_t>(a->columns) * static_cast<std::size_t>(a->rows);
        ASSERT_EQ(a->columns, b->columns);
        ASSERT_EQ(a->rows, b->rows);
        EXPECT_TRUE(std::equal(a->highest, a->highest + count, b->highest)) << "glyph " << index;
        EXPECT_TRUE(std::equal(a->lowest, a->lowest + count, b->lowest)) << "glyph " << index;
        ++compared;
    }
    EXPECT_GT(compared, 200);
}

// A grown face's table starts with the face's own glyphs at their places: it
// takes their cells from the face's own cells, the very same memory, instead of
// a copy. A box that reaches the image's top row is the exception: with a page
// above, a sample blends the page's first row where the face's own atlas
// clamps to its top row, so that glyph gets cells of its own. Either way every
// glyph's cells are those of the whole atlas, image and page in one.
TEST(GlyphCells, AGrownFaceSharesTheOwnGlyphsCellsExceptAtTheImagesTop)
{
    const fonts::FontFace& face = fonts::fontFace(5);
    if (face.glyphCount == 0)
        GTEST_SKIP() << "font data not built in";
    text::AtlasPixels image;
    ASSERT_TRUE(text::acquireAtlasPixels(face, image));
    const int32_t width = image.width;
    const int32_t height = image.height;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;

    // The face's own table, with the box of "H" moved up to touch the image's top row.
    std::vector<fonts::GlyphRecord> own(face.glyphs, face.glyphs + face.glyphCount);
    fonts::GlyphRecord& touching = own['H' - 32];
    ASSERT_EQ(touching.codepoint, uint32_t('H'));
    const int32_t touchingRows = touching.atlasTop - touching.atlasBottom;
    touching.atlasTop = height;
    touching.atlasBottom = height - touchingRows;
    fonts::FontFace ownFace = face;
    ownFace.glyphs = own.data();
    auto ownCells = std::make_shared<text::GlyphCells>();
    text::prepareGlyphCells(ownFace, image, *ownCells);

    // One page above: the image's bottom rows again, its first row fully lit so that
    // it differs from the image's top row; "made" letters are the boxes found there.
    const int32_t pageRows = 256;
    auto page = std::make_shared<std::vector<unsigned char>>(image.rgba->begin(),
                                                             image.rgba->begin() + std::ptrdiff_t(rowBytes) * pageRows);
    std::fill(page->begin(), page->begin() + std::ptrdiff_t(rowBytes), static_cast<unsigned char>(255));
    const std::vector<text::AtlasPage> pages{text::AtlasPage{height, pageRows, page}};
    std::vector<fonts::GlyphRecord> grownGlyphs = own;
    for (const fonts::GlyphRecord& glyph : own) {
        if (glyph.atlasRight > glyph.atlasLeft && glyph.atlasTop <= pageRows && grownGlyphs.size() < own.size() + 8) {
            fonts::GlyphRecord made = glyph;
            made.codepoint = 0x10000 + glyph.codepoint;
            made.atlasBottom += height;
            made.atlasTop += height;
            grownGlyphs.push_back(made);
        }
    }
    ASSERT_GT(grownGlyphs.size(), own.size());
    fonts::FontFace grownFace = ownFace;
    grownFace.glyphs = grownGlyphs.data();
    grownFace.glyphCount = static_cast<int32_t>(grownGlyphs.size());
    grownFace.atlasHeight = height + pageRows;
    text::GlyphCells grown;
    text::prepareGlyphCells(grownFace, image, grown, pages, ownCells);

    // The same atlas in one image, its cells set up alone.
    auto wholeRgba = std::make_shared<std::vector<unsigned char>>(*image.rgba);
    wholeRgba->insert(wholeRgba->end(), page->begin(), page->end());
    const text::AtlasPixels whole{wholeRgba, width, height + pageRows};
    text::GlyphCells reference;
    text::prepareGlyphCells(grownFace, whole, reference);

    int shared = 0;
    for (int32_t index = 0; index < grownFace.glyphCount; ++index) {
        const text::GlyphCellGrid* a = text::glyphCellsOf(grown, index);
        const text::GlyphCellGrid* b = text::glyphCellsOf(reference, index);
        ASSERT_EQ(a == nullptr, b == nullptr) << "glyph " << index;
        if (a == nullptr)
            continue;
        ASSERT_EQ(a->columns, b->columns);
        ASSERT_EQ(a->rows, b->rows);
        const std::size_t count = static_cast<std::size_t>(a->columns) * static_cast<std::size_t>(a->rows);
        EXPECT_TRUE(std::equal(a->highest, a->highest + count, b->highest)) << "glyph " << index;
        EXPECT_TRUE(std::equal(a->lowest, a->lowest + count, b->lowest)) << "glyph " << index;
        const text::GlyphCellGrid* ownGrid = index < face.glyphCount ? text::glyphCellsOf(*ownCells, index) : nullptr;
        if (index < face.glyphCount && own[static_cast<std::size_t>(index)].atlasTop == height) {
            ASSERT_NE(ownGrid, nullptr);
            EXPECT_NE(a, ownGrid) << "glyph " << index << " at the image's top has cells of its own";
            if (index == 'H' - 32) {
                EXPECT_FALSE(std::equal(a->highest, a->highest + count, ownGrid->highest))
                    << "the page's first row is part of the box's cells";
            }
        } else if (index < face.glyphCount) {
            EXPECT_EQ(a, ownGrid) << "glyph " << index << " shares the face's own cells";
            ++shared;
        }
    }
    EXPECT_GT(shared, 200);
}

// Cells over another decoded image than the shared cells' share nothing.
TEST(GlyphCells, CellsOverAnotherImageShareNothing)
{
    const fonts::FontFace& face = fonts::fontFace(5);
    if (face.glyphCount == 0)
        GTEST_SKIP() << "font data not built in";
    text::AtlasPixels image;
    ASSERT_TRUE(text::acquireAtlasPixels(face, image));
    const std::shared_ptr<text::GlyphCells> ownCells = text::acquireGlyphCells(face);
    ASSERT_NE(ownCells, nullptr);
    const text::AtlasPixels copy{std::make_shared<std::vector<unsigned char>>(*image.rgba), image.width, image.height};
    text::GlyphCells cells;
    text::prepareGlyphCells(face, copy, cells, {}, ownCells);
    EXPECT_EQ(cells.shared, nullptr);
    const text::GlyphCellGrid* grid = text::glyphCellsOf(cells, 'H' - 32);
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(grid, text::glyphCellsOf(*ownCells, 'H' - 32));
}

// A face whose atlas cannot be decoded has no cells.
TEST(GlyphCells, UndecodableAtlasHasNone)
{
    static const unsigned char notPng[] = {1, 2, 3, 4};
    fonts::FontFace broken = fonts::defaultFontFace();
    broken.png = notPng;
    broken.pngSize = sizeof notPng;
    EXPECT_EQ(text::acquireGlyphCells(broken), nullptr);
}

} // namespace
