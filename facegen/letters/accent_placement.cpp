#include "facegen/letters/accent_placement.h"

#include "facegen/letters/face_accents.h"
#include "facegen/letters/lent_horn.h"
#include "facegen/font/glyph_outlines.h"

#include <algorithm>

namespace facegen {

namespace composing {

/// Joins nothing visible: placed between a base and a mark, it keeps the
/// shaping engine from composing the two into one letter.
constexpr char32_t graphemeJoiner = 0x34F;

namespace {

/// A horn as the lending font sets it beside its own base, in its units.
struct DonorHorn {
    std::vector<Contour> contours;  ///< the horn
    double baseRight = 0;           ///< right side of the lending font's base letter
    double baseTop = 0;             ///< top of that letter
    double referenceTop = 0;        ///< the lending font's cap height or x-height, as the base's case
};

// The horn as the lending font sets it on the base through its anchors.
std::optional<DonorHorn> hornOfFont(ComposerState& c, char32_t base)
{
    OpenedFont& donor = *c.fonts.hornFont;
    if (glyphIndexOf(donor, hornMark) == 0) return std::nullopt;
    // The combining grapheme joiner keeps the shaping engine from composing
    // the lending font's own horned letter, so the horn keeps its anchored
    // place beside the base.
    const char32_t run[3] = {base, graphemeJoiner, hornMark};
    shapeRun(donor, run, 3, c.shaped);
    if (c.shaped.size() != 3) return std::nullopt;
    const ShapedGlyph g0 = c.shaped[0], g1 = c.shaped[1], g2 = c.shaped[2];
    const std::optional<std::vector<Contour>> donorBase = outlineAt(donor, g0.glyph);
    const std::optional<std::vector<Contour>> donorHorn = outlineAt(donor, g2.glyph);
    const std::optional<std::vector<Contour>> reference =
        outlineAt(donor, glyphIndexOf(donor, isCapital(base) ? U'H' : U'x'));
    if (!donorBase || !donorHorn || !reference) return std::nullopt;
    const std::optional<OutlineBox> baseBox = boxOf(*donorBase);
    const std::optional<OutlineBox> referenceBox = boxOf(*reference);
    if (!baseBox || !referenceBox) return std::nullopt;
    const double penX = double(g0.xAdvance + g1.xAdvance);
    return DonorHorn{translated(*donorHorn, penX + g2.xOffset, g2.yOffset), baseBox->right, baseBox->top,
                     referenceBox->top};
}

std::optional<DonorHorn> lentHorn(char32_t base)
{
    const LentHorn* h = findLentHorn(base);
    if (!h) return std::nullopt;
    return DonorHorn{lentHornContours(*h), h->baseRight, h->baseTop, h->referenceTop};
}

} // namespace

// The horn of the lending font (or the one the generator lends), scaled by
// the ratio of the two fonts' cap heights (x-heights for a small letter),
// placed off the base's right side and top as the lending font places it on
// its own base.
std::optional<std::vector<Contour>> hornFor(ComposerState& c, char32_t base, const OutlineBox& baseBox)
{
    const std::optional<DonorHorn> donor =
        c.fonts.hornFont ? hornOfFont(c, base) : lentHorn(base);
    const std::optional<double> reference = isCapital(base) ? c.capHeight : c.xHeight;
    if (!donor || !reference || donor->referenceTop == 0) return std::nullopt;
    const std::optional<OutlineBox> donorHornBox = boxOf(donor->contours);
    if (!donorHornBox) return std::nullopt;
    const double s = *reference / donor->referenceTop;
    const std::vector<Contour> horn = transformed(donor->contours, scaling(s));
    const OutlineBox hornBox = *boxOf(horn);
    return translated(horn, baseBox.right + (donorHornBox->left - donor->baseRight) * s - hornBox.left,
                      baseBox.top + (donorHornBox->bottom - donor->baseTop) * s - hornBox.bottom);
}

// The dot below from the face's own full stop, under the base with the
// clearance of its acute over the reference letter.
std::optional<std::vector<Contour>> dotBelow(ComposerState& c, const OutlineBox& baseBox, bool capital)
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
std::optional<std::vector<Contour>> stackedMark(ComposerState& c, const Accent& accent, const OutlineBox& markBox,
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

} // namespace composing

} // namespace facegen
