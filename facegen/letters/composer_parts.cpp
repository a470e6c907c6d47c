// Small steps the letter composer's files share: reading the font's own
// glyphs once, comparing and joining contours.
#include "facegen/letters/composer_parts.h"

#include "facegen/font/glyph_outlines.h"
#include "facegen/outline/shape_cleanup.h"
#include "facegen/outline/vector_math.h"

#include <algorithm>
#include <string>

namespace facegen {

namespace composing {

// The horn and the dot below are absent, so composeMarks keeps the earlier mark box when one of
// them goes on last.
constexpr char32_t marksAbove[] = {graveMark, acuteMark, circumflexMark, tildeMark, breveMark, hookMark};

bool isAbove(char32_t mark)
{
    return std::find(std::begin(marksAbove), std::end(marksAbove), mark) != std::end(marksAbove);
}

bool isCapital(char32_t base)
{
    // Accented capitals fail this test (0xC0 lies past Z), so callers pass the base letter, not
    // the composed one.
    return base >= U'A' && base <= U'Z';
}

bool sameContour(const Contour& p, const Contour& q)
{
    if (p.edges.size() != q.edges.size()) return false;
    // Edges are paired by index, so the same outline started from another point counts as
    // different.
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

bool has(const ComposerState& c, char32_t character)
{
    // Index 0 is the font's missing-glyph slot, so it means unmapped.
    return glyphIndexOf(*c.fonts.font, character) != 0;
}

std::optional<std::vector<Contour>> outlineAt(const OpenedFont& font, unsigned glyph)
{
    GlyphOutline outline;
    std::string error;
    if (readGlyphOutlineAt(font, glyph, outline, error) != GlyphReadResult::read) return std::nullopt;
    cleanUpShape(outline.shape);
    // A member of a local is not moved implicitly on return; without the move the contours would
    // be copied.
    return std::move(outline.shape.contours);
}

const OwnGlyph* ownGlyph(ComposerState& c, char32_t character)
{
    auto found = c.glyphs.find(character);
    if (found == c.glyphs.end()) {
        // Stays empty when the read fails and is stored all the same, so an unreadable glyph is
        // not tried again.
        std::optional<OwnGlyph> g;
        GlyphOutline outline;
        std::string error;
        if (readGlyphOutline(*c.fonts.font, character, outline, error) == GlyphReadResult::read) {
            cleanUpShape(outline.shape);
            g = OwnGlyph{std::move(outline.shape.contours), outline.advance};
        }
        found = c.glyphs.emplace(character, std::move(g)).first;
    }
    // Map nodes stay put on insertion, so this pointer survives later reads; makeAccent holds two
    // at once.
    return found->second ? &*found->second : nullptr;
}

std::optional<OutlineBox> ownBox(ComposerState& c, char32_t character)
{
    const OwnGlyph* g = ownGlyph(c, character);
    return g ? boxOf(g->contours) : std::nullopt;
}

} // namespace composing

} // namespace facegen
