/*
 * Shapes names given as hexadecimal code points and prints runs, glyphs and spacing marks on one
 * line per name. printShapeReport walks the arguments in pairs, opens the font, parses the name
 * with readCodePoints, shapes it and passes the result to printShapedName. The shaper and the
 * output objects are shared by all pairs, while the font is read and opened anew for each. The
 * first failure ends the report.
 */
#include "tools/font_probe/shape_report.h"

#include "facegen/font/letter_spacing.h"
#include "facegen/font/name_shaping.h"
#include "facegen/font/shaping_need.h"
#include "tools/font_probe/probe_input.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fontprobe {

namespace {

/// "645,62D" to its code points; false for anything else.
bool readCodePoints(const std::string& text, std::u32string& name)
{
    name.clear();
    const char* at = text.c_str();
    while (*at != '\0') {
        char* end = nullptr;
        const unsigned long value = std::strtoul(at, &end, 16);
        // Rejects an entry with no digits, a value past the last Unicode code point, and any
        // separator but a comma. In "645,62D" the first pass stops at the comma with 0x645, the
        // second at the terminator with 0x62D. On failure, name may already hold earlier entries.
        if (end == at || value > 0x10FFFF || (*end != ',' && *end != '\0')) return false;
        name += char32_t(value);
        at = *end == ',' ? end + 1 : end;
    }
    return !name.empty();
}

void printShapedName(const std::string& font, const std::string& text, const std::u32string& name,
                     const facegen::ShapedName& shaped)
{
    std::printf("name %s %s needs_shaping %s %s", fileName(font).c_str(), text.c_str(),
                facegen::needsShaping(name) ? "yes" : "no", shaped.rightToLeft ? "rtl" : "ltr");
    for (const facegen::NameRun& run : shaped.runs)
        std::printf(" run %u+%u %s", run.firstCharacter, run.characterCount, run.rightToLeft ? "rtl" : "ltr");
    std::printf(" glyphs");
    for (std::size_t i = 0; i < shaped.glyphs.size(); ++i) {
        const facegen::NameGlyph& g = shaped.glyphs[i];
        // Before a cluster after the first: whether letter spacing may open there.
        const char* spacing = !g.startsCluster || i == 0 ? ""
                              : facegen::letterSpacingAllowed(name, shaped.glyphs[i - 1], g) ? " |"
                                                                                            : " :";
        // Glyph 12 of cluster 3 with advance 500 and no offset prints as 12=3+500@0,0.
        std::printf("%s %u=%u+%d@%d,%d", spacing, g.glyph, g.cluster, g.xAdvance, g.xOffset, g.yOffset);
    }
    std::printf("\n");
}

} // namespace

bool printShapeReport(const std::vector<std::string>& fontsAndNames)
{
    // Checked up front so that reading i + 1 in the loop stays in range.
    if (fontsAndNames.size() % 2 != 0) {
        std::printf("error a font without a name\n");
        return false;
    }
    // One shaper for every name, as the effect keeps one for a face.
    facegen::NameShaper shaper;
    facegen::ShapedName shaped;
    std::u32string name;
    for (std::size_t i = 0; i < fontsAndNames.size(); i += 2) {
        const std::string& font = fontsAndNames[i];
        const std::string& text = fontsAndNames[i + 1];
        // Declared before opened, so the bytes are released only after the font that was opened
        // from them.
        const std::vector<unsigned char> bytes = readFont(font.c_str());
        std::string error;
        const std::unique_ptr<facegen::OpenedFont> opened =
            facegen::OpenedFont::open(bytes.data(), bytes.size(), error);
        if (!opened) {
            std::printf("face %s\nerror %s\n", fileName(font).c_str(), error.c_str());
            return false;
        }
        // The font is opened first, so when both halves of a pair are bad, the font's error is the
        // one printed.
        if (!readCodePoints(text, name)) {
            std::printf("error not code points: %s\n", text.c_str());
            return false;
        }
        shaper.shape(*opened, name, shaped);
        printShapedName(font, text, name, shaped);
    }
    return true;
}

} // namespace fontprobe
