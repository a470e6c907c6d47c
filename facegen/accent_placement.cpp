// Where an added accent goes: over the base, stacked on an accent it has,
// under it (the dot below), or off its top right (the horn).
#include "facegen/composer_parts.h"

#include "facegen/outline_font.h"

#include <algorithm>

namespace facegen {

namespace composing {

/// Joins nothing visible: placed between a base and a mark, it keeps the
/// shaping engine from composing the two into one letter.
constexpr char32_t graphemeJoiner = 0x34F;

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

} // namespace composing

} // namespace facegen
