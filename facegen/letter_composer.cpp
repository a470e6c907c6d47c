#include "facegen/letter_composer.h"

#include "facegen/letter_decomposition.h"
#include "facegen/outline_font.h"
#include "facegen/shape_cleanup.h"
#include "facegen/shaping_font.h"
#include "facegen/vector_math.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace facegen {

namespace {

constexpr char32_t graveMark = 0x300;
constexpr char32_t acuteMark = 0x301;
constexpr char32_t circumflexMark = 0x302;
constexpr char32_t tildeMark = 0x303;
constexpr char32_t breveMark = 0x306;
constexpr char32_t hookMark = 0x309;
constexpr char32_t hornMark = 0x31B;
constexpr char32_t dotBelowMark = 0x323;
constexpr char32_t graphemeJoiner = 0x34F;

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

/// Where the face's own drawing of an accent is found.
struct AccentSource {
    char32_t mark;     ///< the combining mark
    char32_t capital;  ///< capital A with that accent
    char32_t small;    ///< small a with that accent
    char32_t spacing;  ///< the spacing accent, used when neither letter has it
};

constexpr AccentSource accentSources[] = {
    {graveMark, 0xC0, 0xE0, 0x60},       {acuteMark, 0xC1, 0xE1, 0xB4},
    {circumflexMark, 0xC2, 0xE2, 0x2C6}, {tildeMark, 0xC3, 0xE3, 0x2DC},
    {breveMark, 0x102, 0x103, 0x2D8},
};

constexpr char32_t marksAbove[] = {graveMark, acuteMark, circumflexMark, tildeMark, breveMark, hookMark};

int rankOf(char32_t mark)
{
    for (const MarkRank& r : markRanks)
        if (r.mark == mark) return r.rank;
    return 4;
}

const AccentSource* accentSourceOf(char32_t mark)
{
    for (const AccentSource& s : accentSources)
        if (s.mark == mark) return &s;
    return nullptr;
}

bool isAbove(char32_t mark)
{
    return std::find(std::begin(marksAbove), std::end(marksAbove), mark) != std::end(marksAbove);
}

// The bases of the face's accented letters are all basic Latin letters.
bool isCapital(char32_t base)
{
    return base >= U'A' && base <= U'Z';
}

/// A glyph of the face's font read once.
struct OwnGlyph {
    std::vector<Contour> contours;  ///< outline, font units, cleaned up
    double advance = 0;             ///< pen advance, font units
};

/// An accent of the face, placed over a reference letter.
struct Accent {
    std::vector<Contour> contours;  ///< the accent alone, where it sits over the reference
    OutlineBox referenceBox;        ///< box of the reference letter without it
};

bool sameContour(const Contour& p, const Contour& q)
{
    if (p.edges.size() != q.edges.size()) return false;
    for (size_t i = 0; i < p.edges.size(); ++i) {
        const EdgeSegment& a = p.edges[i];
        const EdgeSegment& b = q.edges[i];
        if (a.kind != b.kind) return false;
        for (int k = 0; k < pointCount(a.kind); ++k)
            if (!samePoint(a.points[k], b.points[k])) return false;
    }
    return true;
}

void append(std::vector<Contour>& to, const std::vector<Contour>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

AffineMap scaling(double s)
{
    AffineMap m;
    m.a = s;
    m.d = s;
    return m;
}

/// Contours of a precomposed letter that are not its base letter's and lie
/// above it (reaching over the base's top, less 2 % of its height).
std::vector<Contour> accentContours(const std::vector<Contour>& letter, const std::vector<Contour>& base)
{
    const std::optional<OutlineBox> baseBox = boxOf(base);
    if (!baseBox) return {};
    std::vector<Contour> rest;
    for (const Contour& c : letter) {
        const bool inBase = std::any_of(base.begin(), base.end(), [&](const Contour& b) { return sameContour(b, c); });
        if (!inBase) rest.push_back(c);
    }
    const std::vector<Contour>& candidates = rest.size() < letter.size() ? rest : letter;
    const double floor = baseBox->top - 0.02 * (baseBox->top - baseBox->bottom);
    std::vector<Contour> out;
    for (const Contour& c : candidates) {
        if (boxOf({c})->bottom > floor) out.push_back(c);
    }
    return out;
}

} // namespace

struct LetterComposer {
    ComposerFonts fonts;                                             ///< what it reads
    bool hasMarkAnchors = false;                                     ///< GPOS places marks on bases
    bool hasMarkStacking = false;                                    ///< GPOS places marks on marks
    std::optional<double> capHeight;                                 ///< top of the face's H
    std::optional<double> xHeight;                                   ///< top of the face's x
    std::map<char32_t, std::optional<OwnGlyph>> glyphs;              ///< the font's glyphs read so far
    std::map<char32_t, std::optional<FaceLetter>> letters;           ///< letters made so far (none: cannot)
    std::map<std::pair<char32_t, bool>, std::optional<Accent>> accents;  ///< by mark and capital
    std::vector<ShapedGlyph> shaped;                                 ///< scratch for shaping
};

namespace {

bool has(const LetterComposer& c, char32_t character)
{
    return glyphIndexOf(*c.fonts.outlines, character) != 0;
}

std::optional<std::vector<Contour>> outlineAt(const OutlineFont& font, unsigned glyph)
{
    GlyphOutline outline;
    std::string error;
    if (readGlyphOutlineAt(font, glyph, outline, error) != GlyphReadResult::read) return std::nullopt;
    cleanUpShape(outline.shape);
    return std::move(outline.shape.contours);
}

const OwnGlyph* ownGlyph(LetterComposer& c, char32_t character)
{
    auto found = c.glyphs.find(character);
    if (found == c.glyphs.end()) {
        std::optional<OwnGlyph> g;
        GlyphOutline outline;
        std::string error;
        if (readGlyphOutline(*c.fonts.outlines, character, outline, error) == GlyphReadResult::read) {
            cleanUpShape(outline.shape);
            g = OwnGlyph{std::move(outline.shape.contours), outline.advance};
        }
        found = c.glyphs.emplace(character, std::move(g)).first;
    }
    return found->second ? &*found->second : nullptr;
}

std::optional<OutlineBox> ownBox(LetterComposer& c, char32_t character)
{
    const OwnGlyph* g = ownGlyph(c, character);
    return g ? boxOf(g->contours) : std::nullopt;
}

const FaceLetter* letter(LetterComposer& c, char32_t character);
const Accent* accent(LetterComposer& c, char32_t mark, bool capital);

// The hook above drawn from the face's own question mark without its dot,
// scaled to 1.35 times the height of the face's acute and set where it sits.
std::optional<Accent> hookFromQuestionMark(LetterComposer& c, bool capital)
{
    const Accent* acute = accent(c, acuteMark, capital);
    const OwnGlyph* question = has(c, U'?') ? ownGlyph(c, U'?') : nullptr;
    if (!acute || !question) return std::nullopt;
    std::vector<std::pair<double, const Contour*>> byBottom;
    for (const Contour& contour : question->contours) byBottom.push_back({boxOf({contour})->bottom, &contour});
    std::stable_sort(byBottom.begin(), byBottom.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
    std::vector<Contour> hook;
    if (byBottom.size() > 1) {
        for (size_t i = 1; i < byBottom.size(); ++i) hook.push_back(*byBottom[i].second);
    } else {
        hook = question->contours;
    }
    const std::optional<OutlineBox> hookBox = boxOf(hook);
    const std::optional<OutlineBox> acuteBox = boxOf(acute->contours);
    if (!hookBox || !acuteBox || hookBox->top == hookBox->bottom) return std::nullopt;
    const double s = ((acuteBox->top - acuteBox->bottom) * 1.35) / (hookBox->top - hookBox->bottom);
    std::vector<Contour> placed = transformed(hook, scaling(s));
    const OutlineBox placedBox = *boxOf(placed);
    placed = translated(placed, centreX(acute->referenceBox) - centreX(placedBox), acuteBox->bottom - placedBox.bottom);
    return Accent{std::move(placed), acute->referenceBox};
}

std::optional<Accent> makeAccent(LetterComposer& c, char32_t mark, bool capital)
{
    const AccentSource* source = accentSourceOf(mark);
    if (source) {
        const char32_t reference = capital ? source->capital : source->small;
        const char32_t referenceBase = capital ? U'A' : U'a';
        const OwnGlyph* withAccent = has(c, reference) ? ownGlyph(c, reference) : nullptr;
        const OwnGlyph* without = has(c, referenceBase) ? ownGlyph(c, referenceBase) : nullptr;
        if (withAccent && without) {
            std::vector<Contour> contours = accentContours(withAccent->contours, without->contours);
            if (!contours.empty()) return Accent{std::move(contours), *boxOf(without->contours)};
        }
    }
    if (source && has(c, source->spacing)) {
        // A spacing accent sits at small-letter height; it is set over the
        // reference letter with the clearance of the face's acute.
        const Accent* acute = accent(c, acuteMark, capital);
        const OwnGlyph* spacing = ownGlyph(c, source->spacing);
        const std::optional<OutlineBox> spacingBox = spacing ? boxOf(spacing->contours) : std::nullopt;
        if (acute && spacingBox) {
            const OutlineBox acuteBox = *boxOf(acute->contours);
            return Accent{translated(spacing->contours, centreX(acute->referenceBox) - centreX(*spacingBox),
                                     acuteBox.bottom - spacingBox->bottom),
                          acute->referenceBox};
        }
    }
    if (mark == hookMark) return hookFromQuestionMark(c, capital);
    return std::nullopt;
}

// An accent of the face, as contours placed over the reference letter of the
// right case, with that letter's box; null when the face has no way to draw it.
const Accent* accent(LetterComposer& c, char32_t mark, bool capital)
{
    const std::pair<char32_t, bool> key{mark, capital};
    auto found = c.accents.find(key);
    if (found != c.accents.end()) return found->second ? &*found->second : nullptr;
    // Marked as unavailable while it is made: the acute's own spacing-accent
    // rule asks for the acute.
    c.accents[key] = std::nullopt;
    std::optional<Accent> made = makeAccent(c, mark, capital);
    std::optional<Accent>& slot = c.accents[key];
    slot = std::move(made);
    return slot ? &*slot : nullptr;
}

// The horn of the lending font, scaled by the ratio of the two fonts' cap
// heights (x-heights for a small letter), placed off the base's right side
// and top as the lending font places it on its own base.
std::optional<std::vector<Contour>> hornFor(LetterComposer& c, char32_t base, const OutlineBox& baseBox)
{
    if (!c.fonts.hornOutlines || !c.fonts.hornShaping) return std::nullopt;
    const OutlineFont& donor = *c.fonts.hornOutlines;
    if (glyphIndexOf(donor, hornMark) == 0) return std::nullopt;
    // The combining grapheme joiner keeps the shaping engine from composing
    // the lending font's own horned letter, so the horn keeps its anchored
    // place beside the base.
    const char32_t run[3] = {base, graphemeJoiner, hornMark};
    shapeRun(*c.fonts.hornShaping, run, 3, c.shaped);
    if (c.shaped.size() != 3) return std::nullopt;
    const ShapedGlyph g0 = c.shaped[0], g1 = c.shaped[1], g2 = c.shaped[2];
    const std::optional<std::vector<Contour>> donorBase = outlineAt(donor, g0.glyph);
    const std::optional<std::vector<Contour>> donorHornAlone = outlineAt(donor, g2.glyph);
    if (!donorBase || !donorHornAlone) return std::nullopt;
    const double penX = double(g0.xAdvance + g1.xAdvance);
    const std::vector<Contour> donorHorn = translated(*donorHornAlone, penX + g2.xOffset, g2.yOffset);
    const std::optional<OutlineBox> donorBaseBox = boxOf(*donorBase);
    const std::optional<OutlineBox> donorHornBox = boxOf(donorHorn);
    const bool capital = isCapital(base);
    const std::optional<double> reference = capital ? c.capHeight : c.xHeight;
    const std::optional<std::vector<Contour>> donorReference = outlineAt(donor, glyphIndexOf(donor, capital ? U'H' : U'x'));
    if (!donorBaseBox || !donorHornBox || !reference || !donorReference) return std::nullopt;
    const std::optional<OutlineBox> donorReferenceBox = boxOf(*donorReference);
    if (!donorReferenceBox || donorReferenceBox->top == 0) return std::nullopt;
    const double s = *reference / donorReferenceBox->top;
    std::vector<Contour> horn = transformed(donorHorn, scaling(s));
    const OutlineBox hornBox = *boxOf(horn);
    return translated(horn, baseBox.right + (donorHornBox->left - donorBaseBox->right) * s - hornBox.left,
                      baseBox.top + (donorHornBox->bottom - donorBaseBox->top) * s - hornBox.bottom);
}

// The dot below from the face's own full stop, under the base with the
// clearance of its acute over the reference letter.
std::optional<std::vector<Contour>> dotBelow(LetterComposer& c, const OutlineBox& baseBox, bool capital)
{
    const OwnGlyph* dot = has(c, U'.') ? ownGlyph(c, U'.') : nullptr;
    const std::optional<OutlineBox> dotBox = dot ? boxOf(dot->contours) : std::nullopt;
    if (!dotBox || !c.capHeight) return std::nullopt;
    const Accent* acute = accent(c, acuteMark, capital);
    if (!acute) acute = accent(c, acuteMark, !capital);
    const double gap = acute ? std::max(boxOf(acute->contours)->bottom - acute->referenceBox.top, 0.02 * *c.capHeight)
                             : 0.06 * *c.capHeight;
    return translated(dot->contours, centreX(baseBox) - centreX(*dotBox), baseBox.bottom - gap - dotBox->top);
}

std::vector<Contour> markOver(const Accent& accent, const OutlineBox& baseBox)
{
    return translated(accent.contours, centreX(baseBox) - centreX(accent.referenceBox),
                      baseBox.top - accent.referenceBox.top);
}

// A tone mark over a circumflex or breve goes to its upper right at 85 %;
// a tilde over anything stacks centred, a little above.
std::optional<std::vector<Contour>> stackedMark(LetterComposer& c, const Accent& accent, const OutlineBox& markBox,
                                                char32_t mark)
{
    const OutlineBox accentBox = *boxOf(accent.contours);
    if (mark == acuteMark || mark == graveMark || mark == hookMark) {
        const std::vector<Contour> m = transformed(accent.contours, scaling(0.85));
        const OutlineBox mBox = *boxOf(m);
        const double sideBySide = markBox.right - 0.25 * (mBox.right - mBox.left) - mBox.left;
        return translated(m, sideBySide, markBox.bottom + 0.5 * (markBox.top - markBox.bottom) - mBox.bottom);
    }
    if (!c.capHeight) return std::nullopt;
    const double gap = 0.04 * *c.capHeight;
    return translated(accent.contours, centreX(markBox) - centreX(accentBox), markBox.top + gap - accentBox.bottom);
}

// The font's own combining marks, placed by the shaping engine through the
// font's anchors.
std::optional<FaceLetter> shapedWithAnchors(LetterComposer& c, const LetterDecomposition& d)
{
    char32_t run[3] = {d.base, d.marks[0], d.marks[1]};
    shapeRun(*c.fonts.shaping, run, 1 + markCount(d), c.shaped);
    const std::vector<ShapedGlyph> shaped = c.shaped;
    FaceLetter out;
    double x = 0;
    for (const ShapedGlyph& g : shaped) {
        const std::optional<std::vector<Contour>> outline = outlineAt(*c.fonts.outlines, g.glyph);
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
std::optional<FaceLetter> composeMarks(LetterComposer& c, char32_t character)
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
std::optional<FaceLetter> strokedSmallD(LetterComposer& c)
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
std::optional<FaceLetter> mirroredAcute(LetterComposer& c)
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

std::optional<FaceLetter> compose(LetterComposer& c, char32_t character)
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
std::optional<FaceLetter> ownLetter(LetterComposer& c, char32_t character)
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

const FaceLetter* letter(LetterComposer& c, char32_t character)
{
    auto found = c.letters.find(character);
    if (found != c.letters.end()) return found->second ? &*found->second : nullptr;
    std::optional<FaceLetter> made = has(c, character) ? ownLetter(c, character) : compose(c, character);
    std::optional<FaceLetter>& slot = c.letters[character];
    slot = std::move(made);
    return slot ? &*slot : nullptr;
}

} // namespace

LetterComposer* createLetterComposer(const ComposerFonts& fonts)
{
    LetterComposer* c = new LetterComposer;
    c->fonts = fonts;
    c->hasMarkAnchors = hasPositioningFeature(*fonts.shaping, "mark");
    c->hasMarkStacking = hasPositioningFeature(*fonts.shaping, "mkmk");
    if (const std::optional<OutlineBox> h = ownBox(*c, U'H')) c->capHeight = h->top;
    if (const std::optional<OutlineBox> x = ownBox(*c, U'x')) c->xHeight = x->top;
    return c;
}

void releaseLetterComposer(LetterComposer* composer)
{
    delete composer;
}

const FaceLetter* faceLetter(LetterComposer& composer, char32_t character)
{
    return letter(composer, character);
}

} // namespace facegen
