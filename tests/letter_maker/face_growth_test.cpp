// A face grown by the letters names need, on the calling thread: what it
// hands over and when, where the made letters go, their kerning against
// HarfBuzz's own shaping of the same font, the letters no font of the face
// has, the cap, a stop, and a font that cannot be opened.
#include "letter_maker/face_growth.h"

#include "facegen/facegen.h"
#include "fonts/font_catalogue.h"
#include "fonts/font_sources.h"
#include "gl/diagnostics.h"
#include "tests/support/harfbuzz_tools.h"
#include "text/face_cache.h"
#include "text/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using lettermaker::FaceChoice;
using lettermaker::FaceGrowth;
using lettermaker::GrownFace;

// These numbers are indices into the built-in faces and go to `ofBuiltIn`, `fontFace` and
// `inflateSourceFont` alike. The expected log lines spell out "Anton" and "Oswald Bold", so a
// change in the order of the built-in faces breaks them.
constexpr int anton = 0;
constexpr int bebasNeue = 1;
constexpr int oswaldBold = 2;

// `keepLine` is a plain function with no object to write into, so the lines it keeps live at
// namespace scope and outlast a single test; the fixture empties them.
std::mutex logMutex;
std::vector<std::string> logLines;

void keepLine(const char* line)
{
    // The text is copied into a string under the lock, so `line` need only stay valid for the
    // call.
    std::lock_guard<std::mutex> lock(logMutex);
    logLines.emplace_back(line);
}

/// Log lines that hold `part`, since the fixture began.
std::size_t linesWith(const std::string& part)
{
    // Counts lines, not occurrences: a line that holds `part` twice counts once.
    std::lock_guard<std::mutex> lock(logMutex);
    return std::size_t(std::count_if(logLines.begin(), logLines.end(),
                                     [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

/// Grows a face and keeps every face it hands over.
struct Growing {
    // Every face is kept, not just the newest, so a test can compare an early one with a later
    // one, and pointers into its glyph table stay valid. `finals` runs parallel: `finals[i]` is
    // the flag that came with `handed[i]`.
    std::vector<std::shared_ptr<const GrownFace>> handed;
    std::vector<bool> finals;
    std::atomic<bool> stop{false};

    // Returns what the growth returns: true when it ran to its end, false when `stop` cut it
    // short. The lists are not cleared first, so a second call on the same object appends to them
    // and `last()` gives the newest face.
    bool grow(FaceGrowth& growth, const std::vector<std::u32string>& names)
    {
        const std::shared_ptr<const text::NameLetters> letters = text::nameLetters(names);
        return growth.grow(*letters, stop, [this](std::shared_ptr<const GrownFace> face, bool final) {
            handed.push_back(std::move(face));
            finals.push_back(final);
        });
    }
    // Needs at least one face handed over, since `back()` of an empty vector is undefined.
    const GrownFace& last() const { return *handed.back(); }
};

// GoogleTest builds a new fixture object for each test, so every test starts with no names
// reported and an empty log, and its line counts start at zero.
class FaceGrowthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // The block lets go of the lock before the sink is set: `keepLine` takes the same
            // mutex, which one thread cannot lock twice.
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.clear();
        }
        gl::setDiagnosticSink(keepLine);
    }
    void TearDown() override { gl::setDiagnosticSink(nullptr); }

    // What has been logged already is remembered here and not in a growth, so two growths given
    // the same object share it. As a member it outlives the growths a test body makes.
    lettermaker::ReportedNames reported;
};

/// The made letter of `c` in `face`, or null.
const fonts::GlyphRecord* madeGlyph(const GrownFace& face, char32_t c)
{
    const fonts::FontFace& own = face.face.record();
    // The face's own glyphs come first in the table, so the search starts behind them: with 200 of
    // its own, the first made letter is at index 200. A letter the face has itself therefore gives
    // null too. The pointer returned points into `face.glyphs` and lasts as long as that face.
    for (std::size_t i = std::size_t(own.glyphCount); i < face.glyphs.size(); ++i) {
        if (face.glyphs[i].codepoint == uint32_t(c))
            return &face.glyphs[i];
    }
    return nullptr;
}

/// Every invariant a grown face keeps, whatever the names.
void expectWellFormed(const GrownFace& face)
{
    const fonts::FontFace& own = face.face.record();
    // The record must point at this face's own vector; a pointer left on another face's table
    // would dangle once that face goes. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    ASSERT_EQ(face.record.glyphs, face.glyphs.data());
    ASSERT_EQ(face.record.glyphCount, int32_t(face.glyphs.size()));
    // The comparison below reads `own.glyphCount` entries from `face.glyphs`, so the length has to
    // be settled first.
    ASSERT_GE(face.glyphs.size(), std::size_t(own.glyphCount));
    EXPECT_TRUE(std::equal(own.glyphs, own.glyphs + own.glyphCount, face.glyphs.begin(),
                           [](const fonts::GlyphRecord& a, const fonts::GlyphRecord& b) {
                               // Comparing the bytes covers every field of the record, including
                               // one added later.
                               return std::memcmp(&a, &b, sizeof a) == 0;
                           }))
        << "the face's own table comes first, as it is";
    EXPECT_EQ(face.record.atlasHeight, face.basePixels.height + text::pageRows(face.pages));
    // Pages stack above the face's own rows with no gap and no overlap: over a base of 1000 rows,
    // pages of 128 and 64 rows must start at rows 1000 and 1128.
    int32_t next = face.basePixels.height;
    for (const text::AtlasPage& page : face.pages) {
        EXPECT_EQ(page.firstRow, next);
        ASSERT_NE(page.rgba, nullptr);
        // A page spans the full atlas width, at four bytes a texel.
        EXPECT_EQ(page.rgba->size(), std::size_t(face.record.atlasWidth) * std::size_t(page.rows) * 4);
        next = page.firstRow + page.rows;
    }
    for (std::size_t i = std::size_t(own.glyphCount); i < face.glyphs.size(); ++i) {
        const fonts::GlyphRecord& g = face.glyphs[i];
        // A glyph with no width has no texels, so there is no place to check.
        if (g.atlasRight == g.atlasLeft)
            continue;
        // The whole glyph must lie in a single page; one that straddles two fails. The lower bound
        // is strict and the upper is not: in a page of 128 rows from row 1000, `atlasBottom` is at
        // least 1001 and `atlasTop` at most 1128.
        const bool inOnePage = std::any_of(face.pages.begin(), face.pages.end(), [&](const text::AtlasPage& page) {
            return g.atlasBottom > page.firstRow && g.atlasTop <= page.firstRow + page.rows;
        });
        EXPECT_TRUE(inOnePage) << "U+" << std::hex << g.codepoint;
        EXPECT_GE(g.atlasLeft, 0);
        EXPECT_LE(g.atlasRight, face.record.atlasWidth);
    }
    // The order is by left letter, then by right letter.
    EXPECT_TRUE(std::is_sorted(face.kerning.begin(), face.kerning.end(),
                               [](const fonts::KerningPair& a, const fonts::KerningPair& b) {
                                   return a.first != b.first ? a.first < b.first : a.second < b.second;
                               }));
    EXPECT_TRUE(std::is_sorted(face.pending.begin(), face.pending.end()));
    // `binary_search` below means something only on a sorted range. A letter is either still
    // waiting or given up, so the two lists may not overlap.
    EXPECT_TRUE(std::is_sorted(face.missing.begin(), face.missing.end()));
    for (char32_t c : face.pending)
        EXPECT_FALSE(std::binary_search(face.missing.begin(), face.missing.end(), c));
}

TEST_F(FaceGrowthTest, LettersAreKnownFirstAndHandedOverMadeInTheNamesOrder)
{
    FaceGrowth growth(FaceChoice::ofBuiltIn(anton), reported);
    Growing growing;
    ASSERT_TRUE(growing.grow(growth, {U"ŁUKASZ", U"DVOŘÁK", U"ANNA"}));
    // A lower bound, as faces may also be handed over between the first and the finished one.
    ASSERT_GE(growing.handed.size(), 2u);
    // First what is known once the letters are read and placed: nothing drawn yet.
    const GrownFace& first = *growing.handed.front();
    EXPECT_FALSE(growing.finals.front());
    // Only the letters the face lacks are pending; Á is in its own table and does not show up
    // here.
    EXPECT_EQ(first.pending, U"ŁŘ");
    EXPECT_TRUE(first.missing.empty());
    EXPECT_EQ(madeGlyph(first, U'Ł'), nullptr);
    // The page is there before anything is drawn in it, because places are given out first.
    ASSERT_EQ(first.pages.size(), 1u);
    // Last the finished face.
    EXPECT_TRUE(growing.finals.back());
    const GrownFace& done = growing.last();
    for (const auto& each : growing.handed)
        expectWellFormed(*each);
    EXPECT_TRUE(done.pending.empty());
    // The two are Ł and Ř, appended behind the face's own glyphs.
    ASSERT_EQ(done.glyphs.size(), std::size_t(fonts::fontFace(anton).glyphCount) + 2);
    EXPECT_EQ(done.glyphs[done.glyphs.size() - 2].codepoint, uint32_t(U'Ł')) << "the first name's letter first";
    EXPECT_EQ(done.glyphs.back().codepoint, uint32_t(U'Ř'));
    EXPECT_EQ(done.generation, first.generation) << "letters keep the places they were given";
    // Points into a face that `growing.handed` keeps alive, so it can still be compared after the
    // second call below.
    const fonts::GlyphRecord* l = madeGlyph(done, U'Ł');
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(done.record.ascender, fonts::fontFace(anton).ascender);
    EXPECT_EQ(linesWith("cannot draw"), 0u);

    // The same names again make nothing; a new name makes only its own letter, in the same places.
    Growing again;
    ASSERT_TRUE(again.grow(growth, {U"ŁUKASZ", U"ŻANETA"}));
    ASSERT_EQ(again.handed.front()->pending, U"Ż");
    const GrownFace& more = again.last();
    // The whole record is compared, so the letter has kept its place in the atlas as well as its
    // measures.
    EXPECT_EQ(std::memcmp(madeGlyph(more, U'Ł'), l, sizeof *l), 0);
    ASSERT_NE(madeGlyph(more, U'Ż'), nullptr);
    EXPECT_EQ(more.pages.size(), done.pages.size());
    // The count runs across calls: Ł and Ř from the first, Ż from the second. Ł, asked for again,
    // is not counted twice.
    EXPECT_EQ(growth.madeCount(), 3u);
}

TEST_F(FaceGrowthTest, TheFirstNameGoesOverAsSoonAsItsLettersAreMade)
{
    FaceGrowth growth(FaceChoice::ofBuiltIn(oswaldBold), reported);
    Growing growing;
    std::u32string cyrillic;
    // U+0410 to U+044F are the 64 letters А to я, enough to be still waiting when the first name
    // is done.
    for (char32_t c = 0x0410; c <= 0x044F; ++c)
        cyrillic.push_back(c);
    ASSERT_TRUE(growing.grow(growth, {U"ŁADA", cyrillic}));
    ASSERT_GE(growing.handed.size(), 3u);
    // Known, then the first name's one letter made while the list's others still wait.
    const GrownFace& firstName = *growing.handed[1];
    EXPECT_FALSE(growing.finals[1]);
    EXPECT_NE(madeGlyph(firstName, U'Ł'), nullptr);
    // All 64 are still waiting, so nothing of the second name was made before the first name went
    // over.
    EXPECT_EQ(firstName.pending.size(), cyrillic.size());
    EXPECT_TRUE(growing.last().pending.empty());
}

TEST_F(FaceGrowthTest, AMadeLettersTexelsAreItsFieldAsLetterFontDrawsIt)
{
    FaceGrowth growth(FaceChoice::ofBuiltIn(oswaldBold), reported);
    Growing growing;
    ASSERT_TRUE(growing.grow(growth, {U"ЖЕНЯ"}));
    const GrownFace& done = growing.last();
    const fonts::GlyphRecord* zhe = madeGlyph(done, U'Ж');
    ASSERT_NE(zhe, nullptr);

    // The same letter is drawn a second time straight from the source font, at the scale of the
    // same face, to have something independent to compare with.
    std::vector<unsigned char> font;
    ASSERT_EQ(fonts::inflateSourceFont(oswaldBold, font), fonts::InflateResult::inflated);
    std::string error;
    auto letters = facegen::LetterFont::open(font.data(), font.size(),
                                             lettermaker::scaleOf(fonts::fontFace(oswaldBold)), error);
    ASSERT_NE(letters, nullptr) << error;
    facegen::PreparedLetter letter;
    ASSERT_TRUE(letters->prepare(U'Ж', letter, error)) << error;
    // The glyph record holds floats, so the prepared letter's values are narrowed before they are
    // compared.
    EXPECT_FLOAT_EQ(zhe->advance, float(letter.advance));
    EXPECT_FLOAT_EQ(zhe->planeLeft, float(letter.box.planeLeft));
    EXPECT_FLOAT_EQ(zhe->planeTop, float(letter.box.planeTop));
    facegen::LetterImage image;
    letters->draw(letter, image);
    // The sizes must match exactly before the loop below, which takes its row count and row length
    // from `image`.
    ASSERT_EQ(zhe->atlasRight - zhe->atlasLeft, image.width);
    ASSERT_EQ(zhe->atlasTop - zhe->atlasBottom, image.height);
    const text::AtlasPage& page = done.pages.front();
    for (int row = 0; row < image.height; ++row) {
        // Glyph rows count from the bottom of the whole atlas, while the page's bytes start at
        // `firstRow`. With `firstRow` 1000, `atlasBottom` 1001, `atlasLeft` 10 and a width of 512,
        // row 2 starts at byte ((1 + 2) * 512 + 10) * 4 = 6184.
        const unsigned char* atlas = page.rgba->data() +
                                     (std::size_t(zhe->atlasBottom - page.firstRow + row) * std::size_t(done.record.atlasWidth) +
                                      std::size_t(zhe->atlasLeft)) * 4;
        // Compared row by row, because a row of the page is as long as the atlas is wide and a row
        // of the image only as long as the letter.
        ASSERT_EQ(std::memcmp(atlas, image.rgba.data() + std::size_t(row) * std::size_t(image.width) * 4,
                              std::size_t(image.width) * 4),
                  0)
            << "row " << row;
    }
}

// Every face handed over takes the cells of the face's own glyphs from the
// face's own cells, which the process sets up once, instead of setting up a
// copy of a whole face's cells each time (megabytes a face, refilled by every
// frame that shades a new one); the made letters have cells of their own.
TEST_F(FaceGrowthTest, HandedFacesShareTheFacesOwnCells)
{
    const fonts::FontFace& own = fonts::fontFace(bebasNeue);
    FaceGrowth growth(FaceChoice::ofBuiltIn(bebasNeue), reported);
    Growing growing;
    ASSERT_TRUE(growing.grow(growth, {U"ŁUKASZ", U"DVOŘÁK"}));
    const std::shared_ptr<text::GlyphCells> ownCells = text::acquireGlyphCells(own);
    ASSERT_NE(ownCells, nullptr);
    // The cells are looked up by glyph index, not by character. The own table starts with the
    // space, character 32, so 'H' (72) is glyph 40.
    const text::GlyphCellGrid* ownH = text::glyphCellsOf(*ownCells, 'H' - 32);
    ASSERT_NE(ownH, nullptr);
    for (const auto& face : growing.handed) {
        ASSERT_NE(face->cells, nullptr);
        // Compares the pointers, not the contents: an equal copy would fail.
        EXPECT_EQ(face->cells->shared, ownCells);
        EXPECT_EQ(text::glyphCellsOf(*face->cells, 'H' - 32), ownH);
    }
    const GrownFace& done = growing.last();
    const fonts::GlyphRecord* l = madeGlyph(done, U'Ł');
    ASSERT_NE(l, nullptr);
    // The index counts from the start of the whole table, own glyphs included, so both pointers
    // must belong to the same `done.glyphs`.
    const text::GlyphCellGrid* made = text::glyphCellsOf(*done.cells, int32_t(l - done.glyphs.data()));
    ASSERT_NE(made, nullptr);
    // A made letter's grid has one cell for each texel of its box.
    EXPECT_EQ(made->columns, l->atlasRight - l->atlasLeft);
    EXPECT_EQ(made->rows, l->atlasTop - l->atlasBottom);
}

/// The source font of a built-in face, written where hb-shape can read it.
std::string sourceFontFile(int face)
{
    std::vector<unsigned char> font;
    // An empty path tells the caller that the font could not be unpacked. Otherwise the caller
    // owns the file and has to remove it.
    if (fonts::inflateSourceFont(face, font) != fonts::InflateResult::inflated)
        return std::string();
    // The face number and the process id keep test processes that run side by side from writing to
    // the same file.
    const std::string path = ::testing::TempDir() + "lettora_source_" + std::to_string(face) + "_" +
                             std::to_string(::getpid()) + ".ttf";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // another program opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
    return path;
}

/// hb-shape's kerning of a pair: the left glyph's advance beside the right one, less its advance alone, in em.
bool hbShapeKerning(const std::string& font, char32_t first, char32_t second, double unitsPerEm, double& kerning,
                    std::string& error)
{
    std::vector<hbtools::ReferenceGlyph> pair, alone;
    // On failure `kerning` is left as it was and the result is false.
    if (!hbtools::shapeWithHbShape(font, hbtools::utf8Of(std::u32string{first, second}), pair, error) ||
        !hbtools::shapeWithHbShape(font, hbtools::utf8Of(std::u32string{first}), alone, error))
        return false;
    // The subtraction needs exactly one glyph for each character; a ligature or a letter split
    // into base and mark would make the advances incomparable.
    if (pair.size() != 2 || alone.size() != 1) {
        error = "not one glyph a character";
        return false;
    }
    // With 1000 units per em, a left glyph that advances 400 alone and 380 in the pair gives
    // -0.02.
    kerning = double(pair[0].xAdvance - alone[0].xAdvance) / unitsPerEm;
    return true;
}

TEST_F(FaceGrowthTest, PairsWithAMadeLetterKernAsHbShapeShapesThem)
{
    const int face = bebasNeue;
    const std::string font = sourceFontFile(face);
    ASSERT_FALSE(font.empty());
    FaceGrowth growth(FaceChoice::ofBuiltIn(face), reported);
    Growing growing;
    const std::u32string name = U"ŤAŤ VĄV ŁYŁ ŚWIĘTY";
    ASSERT_TRUE(growing.grow(growth, {name}));
    const GrownFace& done = growing.last();
    // A letter that could not be made would have no kerning of its own to compare, so all of them
    // must be there.
    ASSERT_TRUE(done.missing.empty());
    // The font's units per em, from a glyph of the face's own table and the shaper's view of it.
    std::vector<hbtools::ReferenceGlyph> a;
    std::string error;
    ASSERT_TRUE(hbtools::shapeWithHbShape(font, "A", a, error)) << error;
    // The shaper gives the advance of "A" in font units and the table gives it in em, so their
    // quotient is the units per em: 400 / 0.4 = 1000.
    const double unitsPerEm = double(a.at(0).xAdvance) / double(text::findGlyphIn(done.glyphs.data(), int32_t(done.glyphs.size()), 'A')->advance);
    text::FontAtlas atlas;
    atlas.adoptFace(done.record, done.record.atlasWidth, done.record.atlasHeight);
    int kerned = 0;
    for (std::size_t k = 1; k < name.size(); ++k) {
        const char32_t left = name[k - 1], right = name[k];
        // Only pairs that the growth had to supply are checked, those with a made letter on at
        // least one side. In "ŚWIĘTY", ŚW, IĘ and ĘT are compared, while WI and TY are skipped.
        if (left == U' ' || right == U' ' || (madeGlyph(done, left) == nullptr && madeGlyph(done, right) == nullptr))
            continue;
        double expected = 0;
        ASSERT_TRUE(hbShapeKerning(font, left, right, unitsPerEm, expected, error)) << error;
        // The tolerance is in em and leaves room for float rounding: a tenth of a unit in a font
        // of 1000 units per em.
        EXPECT_NEAR(atlas.kerningAdjustment(uint32_t(left), uint32_t(right)), expected, 1e-4)
            << hbtools::utf8Of(std::u32string{left, right});
        kerned += expected != 0;
    }
    // Without this the test would also pass if every expected value were zero and no kerning were
    // tested at all.
    EXPECT_GT(kerned, 0) << "the names hold kerned pairs with a made letter";
    std::remove(font.c_str());
}

TEST_F(FaceGrowthTest, LettersNoFontOfTheFaceHasAreListedAndLoggedOncePerName)
{
    FaceGrowth growth(FaceChoice::ofBuiltIn(anton), reported);
    Growing growing;
    ASSERT_TRUE(growing.grow(growth, {U"SNOW☃MAN", U"ŁUKASZ☃", U"ANNA"}));
    const GrownFace& done = growing.last();
    EXPECT_EQ(done.missing, U"☃");
    ASSERT_NE(madeGlyph(done, U'Ł'), nullptr) << "the other letters are made all the same";
    // One line for each name with the snowman, not one for each letter: "ANNA" adds none.
    EXPECT_EQ(linesWith("cannot draw: ☃ (U+2603)"), 2u);
    EXPECT_EQ(linesWith("the name \"SNOW☃MAN\" has letters the face \"Anton\" cannot draw: ☃ (U+2603); they show as "
                        "\"?\"; a font file that has them (\"Font File\") shows them"),
              1u);
    // Asked again, by this face or another instance's growth of it: no line again.
    Growing again;
    ASSERT_TRUE(again.grow(growth, {U"SNOW☃MAN", U"ŁUKASZ☃"}));
    // A second growth with the same `reported`: what keeps it quiet is that shared record, as the
    // growth itself is new.
    FaceGrowth other(FaceChoice::ofBuiltIn(anton), reported);
    ASSERT_TRUE(again.grow(other, {U"SNOW☃MAN"}));
    EXPECT_EQ(linesWith("cannot draw"), 2u);
    // A long list gets a line for its first names and one more for the rest.
    std::vector<std::u32string> many;
    // Twenty names from "X" and U+2600 to U+2613, none of them reported before. Even the one with
    // the snowman is new, since it is names that are remembered, not letters.
    for (char32_t c = 0x2600; c < 0x2600 + 20; ++c)
        many.push_back(std::u32string(U"X") + c);
    ASSERT_TRUE(again.grow(growth, many));
    // Two lines from before, one for each of the first `namesReportedEach` names, and the closing
    // line, which also holds "cannot draw". The 20 names must outnumber `namesReportedEach`, or
    // there is no rest to sum up.
    EXPECT_EQ(linesWith("cannot draw"), 2u + lettermaker::namesReportedEach + 1);
    EXPECT_EQ(linesWith("[QorFX] " + std::to_string(20 - lettermaker::namesReportedEach) +
                        " more names have letters the face \"Anton\" cannot draw"),
              1u);
}

TEST_F(FaceGrowthTest, AFullAtlasKeepsWhatFitsAndStartsOverForNamesThatNeedTheRoom)
{
    const int32_t ownRows = fonts::fontFace(oswaldBold).atlasHeight;
    // Room for one shelf of capitals above the face's own atlas.
    const int32_t capRows = ownRows + 128;
    FaceGrowth growth(FaceChoice::ofBuiltIn(oswaldBold), reported, capRows);
    std::u32string cyrillic;
    // U+0410 to U+042F are the 32 capitals А to Я.
    for (char32_t c = 0x0410; c <= 0x042F; ++c)
        cyrillic.push_back(c);
    Growing growing;
    ASSERT_TRUE(growing.grow(growth, {cyrillic}));
    const GrownFace& full = growing.last();
    // A full atlas does not leave letters waiting: those without room move to `missing`, and the
    // growth still ends as finished.
    EXPECT_TRUE(full.pending.empty());
    EXPECT_FALSE(full.missing.empty()) << "32 capitals do not fit one shelf";
    const std::size_t made = full.glyphs.size() - std::size_t(fonts::fontFace(oswaldBold).glyphCount);
    EXPECT_GT(made, 10u);
    // Each of the 32 letters is accounted for once, either made or missing.
    EXPECT_EQ(made + full.missing.size(), cyrillic.size());
    EXPECT_EQ(full.record.atlasHeight, capRows);
    EXPECT_EQ(linesWith("is full"), 1u);
    EXPECT_EQ(linesWith("[QorFX] the atlas of the face \"Oswald Bold\" is full (" + std::to_string(capRows) +
                        " rows): " + std::to_string(full.missing.size()) + " letters the names need show as \"?\""),
              1u);

    // Names that need the room the first list took: the face starts over with theirs.
    Growing next;
    ASSERT_TRUE(next.grow(growth, {U"ŁUKASZ", U"ŽÁNETA ŠŤASTNÁ", U"ĐORĐE ČEKIĆ", U"ŞAHİN ÖĞÜT"}));
    const GrownFace& fresh = next.last();
    // A higher generation says that the letters have been placed anew, so atlas positions from the
    // earlier face no longer hold.
    EXPECT_GT(fresh.generation, full.generation);
    EXPECT_EQ(madeGlyph(fresh, U'Д'), nullptr);
    EXPECT_NE(madeGlyph(fresh, U'Ł'), nullptr) << "the first name's letters come first";
    // `missing` holds both kinds, letters without room and letters no font has; only the log line
    // tells them apart.
    EXPECT_EQ(linesWith("cannot draw"), 0u) << "letters without room are not letters the face cannot draw";
    // The log is not cleared between the two calls, so this is one line for each filling.
    EXPECT_EQ(linesWith("is full"), 2u) << "a new start may fill up again, and says so";
}

TEST_F(FaceGrowthTest, AStopEndsBeforeTheNextLetterAndTheNextCallCarriesOn)
{
    FaceGrowth growth(FaceChoice::ofBuiltIn(oswaldBold), reported);
    Growing growing;
    bool stopped = false;
    const std::shared_ptr<const text::NameLetters> letters = text::nameLetters({U"ЖЕНЯ ДМИТРИЙ"});
    // Calls the growth directly instead of through `Growing::grow`, because the stop has to be
    // raised from inside the hand-over.
    const bool finished = growth.grow(*letters, growing.stop, [&](std::shared_ptr<const GrownFace> face, bool final) {
        EXPECT_FALSE(final);
        growing.handed.push_back(std::move(face));
        growing.stop = true;   // as an instance that goes while the letters are made
        stopped = true;
    });
    EXPECT_FALSE(finished);
    ASSERT_TRUE(stopped);
    // The first hand-over comes before any letter is drawn, so a stop raised there leaves nothing
    // made.
    EXPECT_EQ(growth.madeCount(), 0u);
    // The growth only reads the flag, so it must be lowered here, or the next call would be
    // stopped as well.
    growing.stop = false;
    ASSERT_TRUE(growing.grow(growth, {U"ЖЕНЯ ДМИТРИЙ"}));
    EXPECT_TRUE(growing.last().pending.empty());
    EXPECT_NE(madeGlyph(growing.last(), U'Ж'), nullptr);
}

TEST_F(FaceGrowthTest, AFontThatCannotBeOpenedLeavesEveryLetterMissingAndSaysSoOnce)
{
    auto file = std::make_shared<fontfile::FileFace>();
    file->displayName = "Broken Sans";
    // The record and pixels are borrowed from a working face, so the font bytes are the only
    // broken part.
    file->record = fonts::fontFace(anton);
    ASSERT_TRUE(text::acquireAtlasPixels(file->record, file->pixels));
    // A count and a value: 64 bytes of 0x55, which no font starts with.
    file->fontBytes = std::make_shared<const std::vector<unsigned char>>(64, 0x55);
    FaceGrowth growth(FaceChoice::ofFile(file), reported);
    Growing growing;
    ASSERT_TRUE(growing.grow(growth, {U"ŁUKASZ", U"ŻANETA"}));
    // With no letter to wait for there is no early face; the only one handed over is also the
    // final one.
    ASSERT_EQ(growing.handed.size(), 1u);
    EXPECT_TRUE(growing.finals.front());
    EXPECT_EQ(growing.last().missing, U"ŁŻ");
    EXPECT_EQ(linesWith("[QorFX] letters beyond the face \"Broken Sans\" cannot be made"), 1u);
    // The second call asks for new letters and still adds no line: the failure is reported once,
    // not once for each list of names.
    ASSERT_TRUE(growing.grow(growth, {U"ŚWIĘTY"}));
    EXPECT_EQ(linesWith("cannot be made"), 1u);
}

} // namespace
