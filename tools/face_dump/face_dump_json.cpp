/*
 * Builds the JSON text by plain string appending, with no JSON library, so commas, brackets and
 * escapes are all placed by hand. faceJson writes the scalar fields first, then the missing
 * characters, then a list naming the glyph columns, then one row per glyph. Strings pass through
 * quoted, floating-point values through number, and glyph rows through glyphArray, whose column
 * order has to match the names faceJson writes.
 */
#include "tools/face_dump/face_dump_json.h"

#include <cstdio>

namespace facedump {

namespace {

// Formats into a fixed buffer; the longest finite result, such as -1.23456789e-308, takes 16
// characters and so fits. The float 0.1f comes out as 0.100000001.
std::string number(double v)
{
    // Nine significant digits hold every float exactly.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

std::string quoted(const std::string& s)
{
    std::string out = "\"";
    // Reading bytes as unsigned keeps those from 0x80 up out of the control-character branch, so
    // UTF-8 sequences are copied through unchanged.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The values carry no names, so a change of order here needs the same change in the glyphFields
// list in faceJson.
std::string glyphArray(const fonts::GlyphRecord& g)
{
    return "[" + std::to_string(g.codepoint) + "," + number(g.advance) + "," + number(g.planeLeft) + "," +
           number(g.planeBottom) + "," + number(g.planeRight) + "," + number(g.planeTop) + "," +
           std::to_string(g.atlasLeft) + "," + std::to_string(g.atlasBottom) + "," + std::to_string(g.atlasRight) +
           "," + std::to_string(g.atlasTop) + "]";
}

} // namespace

std::string faceJson(const facegen::GeneratedFace& face, const DumpRequest& request)
{
    std::string out = "{\n";
    out += " \"font\": " + quoted(request.fontPath) + ",\n";
    out += " \"displayName\": " + quoted(face.displayName) + ",\n";
    out += " \"em\": " + number(request.emTexels) + ",\n";
    // The range comes from the finished face, whereas em above is the requested value.
    out += " \"range\": " + number(face.distanceRange) + ",\n";
    out += " \"atlasWidth\": " + std::to_string(face.atlasWidth) + ",\n";
    out += " \"atlasHeight\": " + std::to_string(face.atlasHeight) + ",\n";
    out += " \"ascender\": " + number(face.ascender) + ",\n";
    out += " \"descender\": " + number(face.descender) + ",\n";
    out += " \"lineHeight\": " + number(face.lineHeight) + ",\n";
    out += " \"capHeight\": " + number(face.capHeight) + ",\n";
    out += " \"kerningCount\": " + std::to_string(face.kerning.size()) + ",\n";
    out += " \"missing\": [";
    for (std::size_t i = 0; i < face.missing.size(); ++i) {
        // The comma goes before each entry but the first, so an empty list still gives [].
        out += (i ? "," : "") + std::to_string(std::uint32_t(face.missing[i]));
    }
    out += "],\n \"glyphFields\": [\"codepoint\",\"advance\",\"planeLeft\",\"planeBottom\",\"planeRight\",\"planeTop\","
           "\"atlasLeft\",\"atlasBottom\",\"atlasRight\",\"atlasTop\"],\n";
    out += " \"glyphs\": [\n";
    for (std::size_t i = 0; i < face.glyphs.size(); ++i) {
        // JSON allows no comma after the last element, so the final row ends with a bare newline.
        out += "  " + glyphArray(face.glyphs[i]) + (i + 1 < face.glyphs.size() ? ",\n" : "\n");
    }
    out += " ]\n}\n";
    return out;
}

} // namespace facedump
