// Accented letters a font lacks, composed from its own letters and accents:
// cut from DejaVu Sans, the composed letters are set against the letters the
// full font draws itself, and their parts against the rules that place them.
#include "facegen/letters/letter_composer.h"
#include "facegen/face/face_characters.h"
#include "facegen/letters/lent_horn.h"
#include "facegen/font/glyph_outlines.h"
#include "facegen/font/shaping.h"
#include "tests/support/font_table_edits.h"
#include "tests/support/font_subset.h"
#include "test_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using facegen::Contour;
using facegen::FaceLetter;
using facegen::OutlineBox;

/// A run of characters, both ends included.
struct CharacterRun {
    char32_t first;  ///< first character
    char32_t last;   ///< last character
};

/// Combining marks the composer can place.
const char32_t combiningMarks[] = {0x300, 0x301, 0x302, 0x303, 0x306, 0x309, 0x31B, 0x323};

/// DejaVu Sans with the face's characters less `removed`; with its layout
/// tables and combining marks kept when `keepLayout`.
std::vector<unsigned char> dejaVuWithout(const std::vector<CharacterRun>& removed, bool keepLayout)
{
    std::vector<char32_t> keep;
    for (char32_t c : facegen::faceCharacters()) {
        const bool gone = std::any_of(removed.begin(), removed.end(),
                                      [c](const CharacterRun& r) { return c >= r.first && c <= r.last; });
        if (!gone) keep.push_back(c);
    }
    if (keepLayout) keep.insert(keep.end(), std::begin(combiningMarks), std::end(combiningMarks));
    return facegen_test::subsetFont(facegen_test::readFile(facegen_test::dejaVuSansPath()), keep, keepLayout);
}

/// A font opened for composing; everything is released by closeFont.
struct OpenFont {
    std::unique_ptr<facegen::OpenedFont> font;          ///< the font file, opened
    std::unique_ptr<facegen::LetterComposer> composer;  ///< the letters of the face
};

void openFont(OpenFont& f, const std::vector<unsigned char>& bytes, const OpenFont* hornDonor = nullptr)
{
    std::string error;
    f.font = facegen::OpenedFont::open(bytes.data(), bytes.size(), error);
    ASSERT_NE(f.font, nullptr) << error;
    f.composer = std::make_unique<facegen::LetterComposer>(
        facegen::ComposerFonts{f.font.get(), hornDonor ? hornDonor->font.get() : nullptr});
}

void closeFont(OpenFont& f)
{
    f.composer.reset();
    f.font.reset();
}

/// The box of a non-empty outline.
OutlineBox inkBox(const std::vector<Contour>& contours)
{
    const std::optional<OutlineBox> box = facegen::boxOf(contours);
    EXPECT_TRUE(box.has_value());
    return box.value_or(OutlineBox{});
}

/// Largest distance between the sides of two boxes.
double sideDistance(const OutlineBox& a, const OutlineBox& b)
{
    return std::max({std::fabs(a.left - b.left), std::fabs(a.bottom - b.bottom), std::fabs(a.right - b.right),
                     std::fabs(a.top - b.top)});
}

bool sameContours(const std::vector<Contour>& a, const std::vector<Contour>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].edges.size() != b[i].edges.size()) return false;
        for (size_t e = 0; e < a[i].edges.size(); ++e) {
            const facegen::EdgeSegment& p = a[i].edges[e];
            const facegen::EdgeSegment& q = b[i].edges[e];
            if (p.kind != q.kind) return false;
            for (int k = 0; k < facegen::pointCount(p.kind); ++k)
                if (p.points[k].x != q.points[k].x || p.points[k].y != q.points[k].y) return false;
        }
    }
    return true;
}

/// Contours of `letter` after its first `skip`.
std::vector<Contour> contoursAfter(const FaceLetter& letter, size_t skip)
{
    return std::vector<Contour>(letter.shape.contours.begin() + std::ptrdiff_t(skip), letter.shape.contours.end());
}

/// Contours of `letter` that `base` does not have (a precomposed letter's accent).
std::vector<Contour> accentOf(const FaceLetter& letter, const FaceLetter& base)
{
    std::vector<Contour> out;
    for (const Contour& c : letter.shape.contours) {
        const bool inBase = std::any_of(base.shape.contours.begin(), base.shape.contours.end(),
                                        [&](const Contour& b) { return sameContours({b}, {c}); });
        if (!inBase) out.push_back(c);
    }
    return out;
}

std::string hex(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

// DejaVu Sans draws each of these letters as its base with the accent the
// composer finds for it, so a font cut without them must get them back as
// DejaVu draws them: the box within `texels` (1/64 em) and the same advance.
struct LookAlikeCase {
    const char* how;                     ///< which rule composes them
    bool keepLayout;                     ///< whether the cut font keeps mark anchors
    std::vector<CharacterRun> removed;   ///< characters cut from the font
    std::vector<char32_t> letters;       ///< composed letters checked
    double texels;                       ///< largest difference of a box side
};

const LookAlikeCase lookAlikeCases[] = {
    {"marks on the font's anchors", true, {{0x1EA0, 0x1EF9}}, {0x1EA0, 0x1EA2, 0x1EB8, 0x1EBC, 0x1ECC, 0x1EE6, 0x1EF8}, 0.1},
    {"the face's own accents", false, {{0xC8, 0xCE}, {0x128, 0x129}, {0x168, 0x169}},
     {0xC8, 0xC9, 0xCA, 0xCC, 0xCD, 0xCE, 0x128, 0x168}, 0.1},
    {"the face's own accents", false, {{0x1EA0, 0x1EF9}}, {0x1EBC, 0x1EBD, 0x1EF8}, 0.1},
    {"the dot below from the full stop", false, {{0x1EA0, 0x1EF9}}, {0x1EA0, 0x1EA1, 0x1EB8, 0x1ECA, 0x1ECC}, 2},
    {"the copy of U+00D0", false, {{0x110, 0x110}}, {0x110}, 0},
};

TEST(LetterComposer, ComposedLettersLookLikeTheFontsOwn)
{
    OpenFont full;
    openFont(full, facegen_test::readFile(facegen_test::dejaVuSansPath()));
    const double texelsPerUnit = 64.0 / facegen::unitsPerEm(*full.font);
    for (const LookAlikeCase& c : lookAlikeCases) {
        OpenFont cut;
        openFont(cut, dejaVuWithout(c.removed, c.keepLayout));
        for (char32_t letter : c.letters) {
            SCOPED_TRACE(std::string(c.how) + " " + hex(letter));
            const FaceLetter* own = facegen::faceLetter(*full.composer, letter);
            const FaceLetter* composed = facegen::faceLetter(*cut.composer, letter);
            ASSERT_NE(own, nullptr);
            ASSERT_NE(composed, nullptr);
            EXPECT_FALSE(own->composed);
            EXPECT_TRUE(composed->composed);
            EXPECT_LE(sideDistance(inkBox(composed->shape.contours), inkBox(own->shape.contours)) * texelsPerUnit,
                      c.texels);
            EXPECT_EQ(composed->advance, own->advance);
        }
        closeFont(cut);
    }
    closeFont(full);
}

// Without anchors, a letter is its base drawn as the font draws it, followed
// by the accent moved (never reshaped) to keep the clearance and the centring
// the face gives it on its reference letter: over A or a for an accent above,
// the acute's clearance over A for the dot below.
struct PlacementCase {
    char32_t letter;     ///< composed letter
    char32_t base;       ///< its base letter
    char32_t reference;  ///< the precomposed letter the accent is taken from, or '.' for the dot below
};

const PlacementCase placementCases[] = {
    {0xC8, U'E', 0xC0}, {0xCD, U'I', 0xC1}, {0xCE, U'I', 0xC2}, {0x1EBD, U'e', 0xE3},
    {0x1EF8, U'Y', 0xC3}, {0x1EB8, U'E', U'.'}, {0x1ECD, U'o', U'.'},
};

TEST(LetterComposer, AnAccentIsMovedToKeepItsPlaceOnTheReferenceLetter)
{
    OpenFont cut;
    openFont(cut, dejaVuWithout({{0xC8, 0xCE}, {0x1EA0, 0x1EF9}}, false));
    for (const PlacementCase& c : placementCases) {
        SCOPED_TRACE(hex(c.letter));
        const FaceLetter* letter = facegen::faceLetter(*cut.composer, c.letter);
        const FaceLetter* base = facegen::faceLetter(*cut.composer, c.base);
        ASSERT_NE(letter, nullptr);
        ASSERT_NE(base, nullptr);
        const size_t baseCount = base->shape.contours.size();
        ASSERT_GT(letter->shape.contours.size(), baseCount);
        const std::vector<Contour> baseOfLetter(letter->shape.contours.begin(),
                                                letter->shape.contours.begin() + std::ptrdiff_t(baseCount));
        EXPECT_TRUE(sameContours(baseOfLetter, base->shape.contours));
        const std::vector<Contour> added = contoursAfter(*letter, baseCount);
        const OutlineBox addedBox = inkBox(added);
        const OutlineBox baseBox = inkBox(base->shape.contours);

        std::vector<Contour> source;
        double clearance = 0;
        const bool capital = c.base >= U'A' && c.base <= U'Z';
        if (c.reference == U'.') {
            source = facegen::faceLetter(*cut.composer, U'.')->shape.contours;
            const FaceLetter* acuteA = facegen::faceLetter(*cut.composer, capital ? 0xC1 : 0xE1);
            const FaceLetter* plainA = facegen::faceLetter(*cut.composer, capital ? U'A' : U'a');
            clearance = inkBox(accentOf(*acuteA, *plainA)).bottom - inkBox(plainA->shape.contours).top;
            EXPECT_NEAR(baseBox.bottom - addedBox.top, clearance, 1e-9);
            EXPECT_NEAR(facegen::centreX(addedBox), facegen::centreX(baseBox), 1e-9);
        } else {
            const FaceLetter* withAccent = facegen::faceLetter(*cut.composer, c.reference);
            const FaceLetter* plainA = facegen::faceLetter(*cut.composer, capital ? U'A' : U'a');
            source = accentOf(*withAccent, *plainA);
            const OutlineBox aBox = inkBox(plainA->shape.contours);
            const OutlineBox sourceBox = inkBox(source);
            EXPECT_NEAR(addedBox.bottom - baseBox.top, sourceBox.bottom - aBox.top, 1e-9);
            EXPECT_NEAR(facegen::centreX(addedBox) - facegen::centreX(baseBox),
                        facegen::centreX(sourceBox) - facegen::centreX(aBox), 1e-9);
        }
        // A pure move: every point shifted alike.
        const OutlineBox sourceBox = inkBox(source);
        EXPECT_TRUE(sameContours(facegen::translated(source, addedBox.left - sourceBox.left,
                                                     addedBox.bottom - sourceBox.bottom),
                                 added));
        EXPECT_EQ(letter->advance, base->advance);
        EXPECT_EQ(letter->kernsAs, c.base);
    }
    closeFont(cut);
}

// A tone mark over a circumflex or breve the font draws goes to the upper
// right of it at 85 % of its size; the letter under it is the font's own.
TEST(LetterComposer, ToneMarksStackBesideTheCircumflex)
{
    OpenFont cut;
    openFont(cut, dejaVuWithout({{0x1EA0, 0x1EF9}}, false));
    for (const char32_t letter : {char32_t(0x1EA5), char32_t(0x1EBF), char32_t(0x1ED0), char32_t(0x1EB1)}) {
        SCOPED_TRACE(hex(letter));
        const FaceLetter* composed = facegen::faceLetter(*cut.composer, letter);
        ASSERT_NE(composed, nullptr);
        const char32_t under = letter == 0x1EB1 ? 0x103 : letter == 0x1EA5 ? 0xE2 : letter == 0x1EBF ? 0xEA : 0xD4;
        const FaceLetter* withCircumflex = facegen::faceLetter(*cut.composer, under);
        ASSERT_NE(withCircumflex, nullptr);
        ASSERT_TRUE(withCircumflex->markBox.has_value());
        const size_t n = withCircumflex->shape.contours.size();
        ASSERT_GT(composed->shape.contours.size(), n);
        EXPECT_TRUE(sameContours(std::vector<Contour>(composed->shape.contours.begin(),
                                                      composed->shape.contours.begin() + std::ptrdiff_t(n)),
                                 withCircumflex->shape.contours));
        const bool capital = letter == 0x1ED0;
        const char32_t tone = letter == 0x1EB1 ? (capital ? 0xC0 : 0xE0) : (capital ? 0xC1 : 0xE1);
        const OutlineBox toneSource =
            inkBox(accentOf(*facegen::faceLetter(*cut.composer, tone), *facegen::faceLetter(*cut.composer, capital ? U'A' : U'a')));
        const OutlineBox added = inkBox(contoursAfter(*composed, n));
        const OutlineBox& circumflex = *withCircumflex->markBox;
        EXPECT_NEAR((added.right - added.left) / (toneSource.right - toneSource.left), 0.85, 1e-9);
        EXPECT_NEAR((added.top - added.bottom) / (toneSource.top - toneSource.bottom), 0.85, 1e-9);
        EXPECT_GT(facegen::centreX(added), facegen::centreX(circumflex));
        EXPECT_NEAR(added.bottom, (circumflex.bottom + circumflex.top) / 2, 1e-9);
        EXPECT_EQ(composed->advance, withCircumflex->advance);
    }
    closeFont(cut);
}

// The horn comes from a font that lends it, set off the base's top right as
// that font sets it on its own base and scaled by the two fonts' cap heights
// (x-heights for small letters); with none, from the horn the generator
// lends. DejaVu Sans lends its own horn to a cut of itself, so the horn sits
// where its anchors put it.
TEST(LetterComposer, TheHornComesFromTheLendingFontOrTheLentOne)
{
    OpenFont full;
    openFont(full, facegen_test::readFile(facegen_test::dejaVuSansPath()));
    const std::vector<CharacterRun> hornless = {{0x1A0, 0x1B0}, {0x1EDA, 0x1EF1}};
    OpenFont lent, alone;
    openFont(lent, dejaVuWithout(hornless, false), &full);
    openFont(alone, dejaVuWithout(hornless, false));
    for (const char32_t letter : {char32_t(0x1A0), char32_t(0x1A1), char32_t(0x1AF), char32_t(0x1B0)}) {
        SCOPED_TRACE(hex(letter));
        const char32_t base = letter == 0x1A0 ? U'O' : letter == 0x1A1 ? U'o' : letter == 0x1AF ? U'U' : U'u';
        const FaceLetter* plain = facegen::faceLetter(*lent.composer, base);
        ASSERT_NE(plain, nullptr);
        const size_t n = plain->shape.contours.size();
        const OutlineBox baseBox = inkBox(plain->shape.contours);

        const FaceLetter* composed = facegen::faceLetter(*lent.composer, letter);
        ASSERT_NE(composed, nullptr);
        const char32_t run[3] = {base, 0x34F, 0x31B};
        std::vector<facegen::ShapedGlyph> shaped;
        facegen::shapeRun(*full.font, run, 3, shaped);
        ASSERT_EQ(shaped.size(), 3u);
        facegen::GlyphOutline horn;
        std::string error;
        ASSERT_EQ(facegen::readGlyphOutlineAt(*full.font, shaped[2].glyph, horn, error),
                  facegen::GlyphReadResult::read);
        const OutlineBox anchored = inkBox(facegen::translated(
            horn.shape.contours, shaped[0].xAdvance + shaped[1].xAdvance + shaped[2].xOffset, shaped[2].yOffset));
        EXPECT_LT(sideDistance(inkBox(contoursAfter(*composed, n)), anchored), 1e-6);
        EXPECT_EQ(composed->advance, plain->advance);
        EXPECT_EQ(composed->kernsAs, base);

        const FaceLetter* withLentHorn = facegen::faceLetter(*alone.composer, letter);
        ASSERT_NE(withLentHorn, nullptr);
        const facegen::LentHorn* given = facegen::findLentHorn(base);
        ASSERT_NE(given, nullptr);
        const OutlineBox givenBox = inkBox(facegen::lentHornContours(*given));
        const char32_t reference = base == U'O' || base == U'U' ? U'H' : U'x';
        const double s = inkBox(facegen::faceLetter(*alone.composer, reference)->shape.contours).top / given->referenceTop;
        const OutlineBox placed = inkBox(contoursAfter(*withLentHorn, n));
        EXPECT_NEAR(placed.right - placed.left, (givenBox.right - givenBox.left) * s, 1e-9);
        EXPECT_NEAR(placed.top - placed.bottom, (givenBox.top - givenBox.bottom) * s, 1e-9);
        EXPECT_NEAR(placed.left - baseBox.right, (givenBox.left - given->baseRight) * s, 1e-9);
        EXPECT_NEAR(placed.bottom - baseBox.top, (givenBox.bottom - given->baseTop) * s, 1e-9);
        EXPECT_EQ(withLentHorn->advance, plain->advance);
    }
    EXPECT_NE(facegen::faceLetter(*alone.composer, 0x1EDA), nullptr);
    EXPECT_NE(facegen::faceLetter(*lent.composer, 0x1EDA), nullptr);
    closeFont(alone);
    closeFont(lent);
    closeFont(full);
}

// đ is the font's d with a bar across its stem; ` is the small acute
// mirrored, with the advance of a.
TEST(LetterComposer, StrokedDAndGraveAccentAreMadeFromTheFacesOwnShapes)
{
    OpenFont cut;
    openFont(cut, dejaVuWithout({{0x60, 0x60}, {0x111, 0x111}}, false));
    const FaceLetter* d = facegen::faceLetter(*cut.composer, U'd');
    const FaceLetter* stroked = facegen::faceLetter(*cut.composer, 0x111);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(stroked, nullptr);
    ASSERT_EQ(stroked->shape.contours.size(), d->shape.contours.size() + 1);
    const OutlineBox dBox = inkBox(d->shape.contours);
    const OutlineBox bar = inkBox(contoursAfter(*stroked, d->shape.contours.size()));
    const OutlineBox hyphen = inkBox(facegen::faceLetter(*cut.composer, U'-')->shape.contours);
    const double xHeight = inkBox(facegen::faceLetter(*cut.composer, U'x')->shape.contours).top;
    EXPECT_NEAR(bar.top - bar.bottom, hyphen.top - hyphen.bottom, 1e-9);
    EXPECT_GT(bar.bottom, xHeight);
    EXPECT_LT(bar.top, dBox.top);
    EXPECT_GT(bar.right, dBox.right);
    EXPECT_LT(bar.left, dBox.right);
    EXPECT_EQ(stroked->advance, d->advance);
    EXPECT_EQ(stroked->kernsAs, U'd');

    const FaceLetter* grave = facegen::faceLetter(*cut.composer, U'`');
    ASSERT_NE(grave, nullptr);
    const OutlineBox acute = inkBox(accentOf(*facegen::faceLetter(*cut.composer, 0xE1), *facegen::faceLetter(*cut.composer, U'a')));
    EXPECT_LT(sideDistance(inkBox(grave->shape.contours), acute), 1e-9);
    EXPECT_EQ(grave->advance, facegen::faceLetter(*cut.composer, U'a')->advance);
    closeFont(cut);
}

// A font whose À draws its Ä (Rubik Mono One ships so) must not give its two
// dots as the grave of the tone marks stacked over Â: the grave is then the
// face's spacing grave or, without one, its acute mirrored: one piece about
// as wide as the acute.
TEST(LetterComposer, AGraveCutFromAnotherLettersGlyphIsRefused)
{
    struct Case {
        const char* name;                    ///< what the font lacks
        std::vector<CharacterRun> removed;  ///< characters cut from DejaVu Sans
    };
    const Case cases[] = {
        {"with its spacing grave", {{0x1EA6, 0x1EA6}}},
        {"without a spacing grave", {{0x60, 0x60}, {0x1EA6, 0x1EA6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFont swapped;
        const std::vector<unsigned char> bytes =
            facegen_test::withSwappedCharacters(dejaVuWithout(c.removed, false), 0xC0, 0xC4);
        ASSERT_FALSE(bytes.empty());
        openFont(swapped, bytes);
        const FaceLetter* circumflex = facegen::faceLetter(*swapped.composer, 0xC2);
        const FaceLetter* stacked = facegen::faceLetter(*swapped.composer, 0x1EA6);
        ASSERT_NE(circumflex, nullptr);
        ASSERT_NE(stacked, nullptr);
        const size_t n = circumflex->shape.contours.size();
        ASSERT_EQ(stacked->shape.contours.size(), n + 1) << "the grave is one piece, not two dots";
        const OutlineBox acute = inkBox(accentOf(*facegen::faceLetter(*swapped.composer, 0xC1),
                                                 *facegen::faceLetter(*swapped.composer, U'A')));
        const OutlineBox grave = inkBox(contoursAfter(*stacked, n));
        const double width = (grave.right - grave.left) / (acute.right - acute.left);
        EXPECT_GT(width, 0.6);
        EXPECT_LT(width, 1.3);
        closeFont(swapped);
    }
}

} // namespace
