#include "facegen/letters/letter_composer.h"

#include "facegen/letters/accent_placement.h"
#include "facegen/letters/composer_parts.h"
#include "facegen/letters/face_accents.h"
#include "facegen/letters/letter_decomposition.h"
#include "facegen/font/glyph_outlines.h"
#include "facegen/font/shaping.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace facegen {

namespace composing {

namespace {

/// A mark's place in the order marks are added to a base.
struct MarkRank {
    char32_t mark;  ///< the combining mark
    int rank;       ///< smaller goes on first
};

// Horn, then the vowel's own circumflex or breve, then the tone mark above,
// then the dot below: each letter is built on the one with one mark less.
constexpr MarkRank markRanks[] = {
    {hornMark, 0},  {circumflexMark, 1}, {breveMark, 1}, {graveMark, 2},
    {acuteMark, 2}, {tildeMark, 2},      {hookMark, 2},  {dotBelowMark, 3},
};

int rankOf(char32_t mark)
{
    for (const MarkRank& r : markRanks)
        if (r.mark == mark) return r.rank;
    return 4;
}

// The font's own combining marks, placed by the shaping engine through the
// font's anchors.
std::optional<FaceLetter> shapedWithAnchors(ComposerState& c, const LetterDecomposition& d)
{
    char32_t run[3] = {d.base, d.marks[0], d.marks[1]};
    shapeRun(*c.fonts.font, run, 1 + markCount(d), c.shaped);
    const std::vector<ShapedGlyph> shaped = c.shaped;
    FaceLetter out;
    double x = 0;
    for (const ShapedGlyph& g : shaped) {
        const std::optional<std::vector<Contour>> outline = outlineAt(*c.fonts.font, g.glyph);
        if (!outline) return std::nullopt;
        append(out.shape.contours, translated(*outline, x + g.xOffset, g.yOffset));
        x += g.xAdvance;
    }
    const FaceLetter* base = letter(c, d.base);
    const std::optional<OutlineBox> baseBox = base ? boxOf(base->shape.contours) : std::nullopt;
    const std::optional<OutlineBox> all = boxOf(out.shape.contours);
    if (!baseBox || !all) return std::nullopt;
    out.advance = x;
    out.kernsAs = d.base;
    out.composed = true;
    out.baseBox = baseBox;
    if (all->top > baseBox->top) out.markBox = OutlineBox{all->left, baseBox->top, all->right, all->top};
    return out;
}

// Each letter is built on the letter with one mark less (the base itself
// for one mark), adding the last mark in the order of markRanks.
std::optional<FaceLetter> composeMarks(ComposerState& c, char32_t character)
{
    const LetterDecomposition* d = findDecomposition(character);
    if (!d) return std::nullopt;
    const int marks = markCount(*d);
    const bool allMarksDrawn = has(c, d->marks[0]) && (marks == 1 || has(c, d->marks[1]));
    if (c.hasMarkAnchors && allMarksDrawn && (marks == 1 || c.hasMarkStacking)) return shapedWithAnchors(c, *d);

    char32_t first = d->marks[0], last = d->marks[0];
    if (marks == 2) {
        const bool swap = rankOf(d->marks[1]) < rankOf(d->marks[0]);
        first = swap ? d->marks[1] : d->marks[0];
        last = swap ? d->marks[0] : d->marks[1];
    }
    const char32_t previousCharacter = marks == 1 ? char32_t(d->base) : composeLetter(d->base, first);
    if (previousCharacter == 0) return std::nullopt;
    const bool dotless = d->base == U'i' && marks == 1 && isAbove(last);
    const FaceLetter* previous = letter(c, dotless && has(c, 0x131) ? char32_t(0x131) : previousCharacter);
    if (!previous) return std::nullopt;
    const bool capital = isCapital(d->base);
    const std::optional<OutlineBox> baseBox = previous->baseBox ? previous->baseBox : boxOf(previous->shape.contours);
    if (!baseBox) return std::nullopt;

    std::optional<std::vector<Contour>> added;
    if (last == dotBelowMark) {
        added = dotBelow(c, *baseBox, capital);
    } else if (last == hornMark) {
        added = hornFor(c, d->base, *baseBox);
    } else if (const Accent* a = accent(c, last, capital)) {
        added = previous->markBox ? stackedMark(c, *a, *previous->markBox, last) : markOver(*a, *baseBox);
    }
    if (!added) return std::nullopt;
    FaceLetter out;
    out.shape.contours = previous->shape.contours;
    append(out.shape.contours, *added);
    out.advance = previous->advance;
    out.kernsAs = d->base;
    out.composed = true;
    out.baseBox = baseBox;
    out.markBox = isAbove(last) ? boxOf(*added) : previous->markBox;
    return out;
}

// đ: the face's d with a bar across its stem, as thick as the face's
// hyphen, halfway between the x-height and the top of the d.
std::optional<FaceLetter> strokedSmallD(ComposerState& c)
{
    const FaceLetter* d = letter(c, U'd');
    const std::optional<OutlineBox> hyphen = has(c, U'-') ? ownBox(c, U'-') : std::nullopt;
    const std::optional<OutlineBox> dBox = d ? boxOf(d->shape.contours) : std::nullopt;
    if (!dBox || !hyphen || !c.xHeight) return std::nullopt;
    const double thick = hyphen->top - hyphen->bottom;
    const double y = (*c.xHeight + dBox->top) / 2 + thick * 0.1;
    const std::vector<std::pair<double, double>> spans = inkSpans(d->shape.contours, y);
    if (spans.empty()) return std::nullopt;
    const std::pair<double, double> stem = spans.back();
    const double w = stem.second - stem.first;
    const double l = stem.first - 0.6 * w;
    const double r = std::min(stem.second + 0.3 * w, dBox->right + 0.3 * w);
    const double b = y - thick / 2, t = y + thick / 2;
    Contour bar;
    bar.edges = {lineEdge({l, b}, {r, b}), lineEdge({r, b}, {r, t}), lineEdge({r, t}, {l, t}), lineEdge({l, t}, {l, b})};
    FaceLetter out;
    out.shape.contours = d->shape.contours;
    out.shape.contours.push_back(bar);
    out.advance = d->advance;
    out.kernsAs = U'd';
    out.composed = true;
    out.baseBox = dBox;
    return out;
}

// The grave accent as the face's small acute mirrored in place, with the
// advance of the face's a.
std::optional<FaceLetter> mirroredAcute(ComposerState& c)
{
    const Accent* acute = accent(c, acuteMark, false);
    const FaceLetter* a = letter(c, U'a');
    if (!acute || !a) return std::nullopt;
    AffineMap mirror;
    mirror.a = -1;
    mirror.e = 2 * centreX(*boxOf(acute->contours));
    FaceLetter out;
    out.shape.contours = transformed(acute->contours, mirror);
    out.advance = a->advance;
    out.kernsAs = U'`';
    out.composed = true;
    out.baseBox = boxOf(out.shape.contours);
    return out;
}

std::optional<FaceLetter> compose(ComposerState& c, char32_t character)
{
    if (character == 0x110 && has(c, 0xD0)) {
        // Đ is drawn as Ð and kerns as D.
        const FaceLetter* eth = letter(c, 0xD0);
        if (!eth) return std::nullopt;
        FaceLetter out = *eth;
        out.kernsAs = U'D';
        out.composed = true;
        return out;
    }
    if (character == 0x111) return strokedSmallD(c);
    if (character == U'`') return mirroredAcute(c);
    return composeMarks(c, character);
}

// The font's own glyph; for an accented letter, also the boxes of its base
// and of its accents, on which further accents are stacked.
std::optional<FaceLetter> ownLetter(ComposerState& c, char32_t character)
{
    const OwnGlyph* own = ownGlyph(c, character);
    if (!own) return std::nullopt;
    FaceLetter out;
    out.shape.contours = own->contours;
    out.advance = own->advance;
    out.kernsAs = character;
    const LetterDecomposition* d = findDecomposition(character);
    const OwnGlyph* base = d && has(c, d->base) ? ownGlyph(c, d->base) : nullptr;
    if (base) {
        out.baseBox = boxOf(base->contours);
        const std::vector<Contour> accents = accentContours(own->contours, base->contours);
        if (!accents.empty()) out.markBox = boxOf(accents);
    } else {
        out.baseBox = boxOf(own->contours);
    }
    return out;
}

} // namespace

const FaceLetter* letter(ComposerState& c, char32_t character)
{
    auto found = c.letters.find(character);
    if (found != c.letters.end()) return found->second ? &*found->second : nullptr;
    std::optional<FaceLetter> made = has(c, character) ? ownLetter(c, character) : compose(c, character);
    std::optional<FaceLetter>& slot = c.letters[character];
    slot = std::move(made);
    return slot ? &*slot : nullptr;
}

} // namespace composing

LetterComposer::LetterComposer(const ComposerFonts& fonts) : state_(std::make_unique<composing::ComposerState>())
{
    composing::ComposerState& c = *state_;
    c.fonts = fonts;
    c.hasMarkAnchors = hasPositioningFeature(*fonts.font, "mark");
    c.hasMarkStacking = hasPositioningFeature(*fonts.font, "mkmk");
    if (const std::optional<OutlineBox> h = composing::ownBox(c, U'H')) c.capHeight = h->top;
    if (const std::optional<OutlineBox> x = composing::ownBox(c, U'x')) c.xHeight = x->top;
}

LetterComposer::~LetterComposer() = default;

const FaceLetter* faceLetter(LetterComposer& composer, char32_t character)
{
    return composing::letter(composer.state(), character);
}

} // namespace facegen
