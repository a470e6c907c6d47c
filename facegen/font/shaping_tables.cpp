/*
 * Reads metrics and kerning in font units and divides by HarfBuzz's units per em. Kerning is
 * measured, not looked up: a pair is shaped and its first glyph's advance compared with that
 * glyph's own. So n characters cost up to n times n shapings.
 */
#include "facegen/font/shaping_tables.h"

#include "facegen/font/shaping.h"

#include <algorithm>

namespace facegen {

static float metricInEm(const OpenedFont& font, FontMetric which)
{
    int32_t value = 0;
    // A metric the font lacks becomes 0, which the cap height fallback relies on.
    if (!readFontMetric(font, which, value)) return 0;
    return static_cast<float>(value / shapingUnitsPerEm(font));
}

FaceMetrics readFaceMetrics(const OpenedFont& font)
{
    FaceMetrics m;
    m.ascender = metricInEm(font, FontMetric::ascender);
    m.descender = metricInEm(font, FontMetric::descender);
    const float lineGap = metricInEm(font, FontMetric::lineGap);
    // The descender is negative, so subtracting adds it: 0.9 - (-0.2) + 0.1 gives 1.2.
    m.lineHeight = m.ascender - m.descender + lineGap;
    m.capHeight = metricInEm(font, FontMetric::capHeight);
    if (m.capHeight == 0) m.capHeight = 0.7f * m.ascender;
    return m;
}

int32_t pairKerningUnits(OpenedFont& font, char32_t first, char32_t second, std::vector<ShapedGlyph>& scratch)
{
    const char32_t run[2] = {first, second};
    shapeRun(font, run, 2, scratch);
    // Unless each character gave one glyph, the first advance cannot be compared.
    if (scratch.size() != 2) return 0;
    return scratch[0].xAdvance - glyphAdvance(font, scratch[0].glyph);
}

std::vector<fonts::KerningPair> readPairKerning(OpenedFont& font, const std::vector<KernedCharacter>& characters,
                                               const std::atomic<bool>* stop)
{
    const double upem = shapingUnitsPerEm(font);
    std::vector<KernedCharacter> sorted = characters;
    // The nested loops keep this order, so the pairs come out sorted.
    std::sort(sorted.begin(), sorted.end(),
              [](const KernedCharacter& a, const KernedCharacter& b) { return a.character < b.character; });
    std::vector<fonts::KerningPair> pairs;
    std::vector<ShapedGlyph> shaped;
    for (const KernedCharacter& a : sorted) {
        // Every left character costs one row of shaping, a fraction of a glyph field.
        if (stop != nullptr && stop->load()) break;
        for (const KernedCharacter& b : sorted) {
            const int32_t change = pairKerningUnits(font, a.kernsAs, b.kernsAs, shaped);
            if (change == 0) continue;
            // Filed under the face's characters, not the shaped ones; -50 units at 1000 per em
            // gives -0.05.
            pairs.push_back({int32_t(a.character), int32_t(b.character), static_cast<float>(change / upem)});
        }
    }
    return pairs;
}

} // namespace facegen
