// lettora-fuzz-seeds: writes seed fonts the fuzz targets start from, made by
// the tests' own font builders rather than kept in the repository.
//
// Usage: lettora-fuzz-seeds FOLDER FONT...
//   FOLDER/glyph/    fonts of one glyph for fuzz_glyph: small hand-made ones
//                    (lines, curves, a counter, overlaps, a crossing, many
//                    points, a box many em large) and, from each FONT, one
//                    font per character that target draws, cut with
//                    HarfBuzz's subsetter
//   FOLDER/facegen/  each FONT with 128 units per em for fuzz_facegen: every
//                    glyph several em large, as a fuzzer once made of
//                    DejaVu Sans, whose fields took seconds to refuse
//   FOLDER/letters/  inputs of fuzz_letters's font-file kind: the hand-made
//                    fonts with a name, and each FONT cut to a name's letters
//                    (with its layout tables, for kerning and mark anchors),
//                    once with the name's accented letters and once with only
//                    their base letters and marks, so that they are composed
// A FONT that cannot be read is passed over with a line on standard error.

#include "fuzz/fuzzed_font.h"
#include "tests/facegen/tiny_truetype.h"
#include "tests/support/font_subset.h"
#include "tests/support/font_table_edits.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using facegen_test::FontPoint;

/// A hand-made font of one glyph, drawn for 'A'.
struct TinyFont {
    const char* name;                              ///< file name without extension
    std::vector<std::vector<FontPoint>> contours;  ///< closed, clockwise around ink as TrueType draws
    std::uint16_t unitsPerEm;                      ///< font units per em
};

std::vector<FontPoint> rectangle(std::int16_t left, std::int16_t bottom, std::int16_t right, std::int16_t top)
{
    return {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
}

std::vector<FontPoint> reversed(std::vector<FontPoint> points)
{
    return {points.rbegin(), points.rend()};
}

const std::vector<TinyFont>& tinyFonts()
{
    static const std::vector<TinyFont> fonts = {
        {"tiny-triangle", {{{100, 0}, {500, 700}, {900, 0}}}, 1000},
        {"tiny-counter", {rectangle(100, 0, 900, 700), reversed(rectangle(300, 200, 700, 500))}, 1000},
        {"tiny-overlap", {rectangle(100, 300, 900, 400), rectangle(450, 0, 550, 700)}, 1000},
        {"tiny-curves",
         {{{500, 0}, {100, 0, true}, {100, 400}, {100, 800, true}, {500, 800}, {900, 800, true}, {900, 400},
           {900, 0, true}}},
         1000},
        {"tiny-crossing", {{{100, 0}, {900, 700}, {900, 0}, {100, 700}}}, 1000},
        {"tiny-many-points", {facegen_test::manySidedPolygon(300)}, 1000},
        {"tiny-repeated-points", {{{100, 0}, {100, 0}, {500, 700}, {500, 700}, {900, 0}}}, 1000},
        {"tiny-many-em", {{{100, 0}, {500, 700}, {900, 0}}}, 64},
    };
    return fonts;
}

std::vector<unsigned char> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A name a seed font is cut for, and the characters kept besides its own
/// when its accented letters are to be composed from base letters and marks.
struct SeedName {
    const char* tag;           ///< file name part
    std::u32string name;       ///< the name fuzz_letters makes the letters of
    std::u32string composeFrom; ///< base letters and combining marks of its accented letters
};

const std::vector<SeedName>& seedNames()
{
    static const std::vector<SeedName> names = {
        {"polish", U"\u0141\u00D3D\u0179 \u017BANETA", U"LODZAENT\u0301\u0307"},
        {"czech", U"DVO\u0158\u00C1K \u010CE\u0160KA", U"DVORAKCESK\u030C\u0301"},
        {"romanian", U"\u0218TEFAN \u021AU\u021AEA", U"STEFANUA\u0326"},
        {"cyrillic", U"\u0416\u0415\u041D\u042F \u041E\u041B\u042C\u0413\u0410", U""},
        {"greek", U"\u03A3\u039F\u03A6\u0399\u0391 \u0386\u03A1\u0397\u03A3", U"\u0391\u0301"},
        {"kerning", U"AVATAR TOWY LTA", U""},
        {"arabic", U"\u0645\u062D\u0645\u062F \u0639\u0644\u064A", U""},
        {"hebrew", U"\u05D3\u05E0\u05D4 Dana", U""},
    };
    return names;
}

void appendUtf8(std::vector<unsigned char>& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<unsigned char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<unsigned char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<unsigned char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<unsigned char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    }
}

/// fuzz_letters's font-file input: its choice byte, options (0: a quarter of the
/// face's scale), the font's length in two bytes, the font, the name. Empty for a
/// font too large for the length field.
std::vector<unsigned char> lettersInput(const std::vector<unsigned char>& font, const std::u32string& name)
{
    constexpr unsigned char fontFileChoice = 12;
    if (font.empty() || font.size() > 0xFFFF) return {};
    std::vector<unsigned char> input = {fontFileChoice, 0, static_cast<unsigned char>(font.size() & 0xFF),
                                        static_cast<unsigned char>(font.size() >> 8)};
    input.insert(input.end(), font.begin(), font.end());
    for (char32_t c : name)
        appendUtf8(input, c);
    return input;
}

bool writeFile(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: lettora-fuzz-seeds FOLDER FONT...\n");
        return 2;
    }
    const fs::path glyphSeeds = fs::path(argv[1]) / "glyph";
    const fs::path faceSeeds = fs::path(argv[1]) / "facegen";
    const fs::path letterSeeds = fs::path(argv[1]) / "letters";
    fs::create_directories(glyphSeeds);
    fs::create_directories(faceSeeds);
    fs::create_directories(letterSeeds);
    bool written = true;
    for (const TinyFont& f : tinyFonts()) {
        const std::vector<unsigned char> tiny = facegen_test::tinyTrueType(f.contours, f.unitsPerEm);
        written = writeFile(glyphSeeds / (std::string(f.name) + ".ttf"), tiny) && written;
        written = writeFile(letterSeeds / (std::string(f.name) + "-name"), lettersInput(tiny, U"AAB\u00C1")) &&
                  written;
    }
    for (int i = 2; i < argc; ++i) {
        const fs::path font = argv[i];
        const std::vector<unsigned char> bytes = readFile(font);
        if (bytes.empty()) {
            std::fprintf(stderr, "lettora-fuzz-seeds: %s cannot be read, passed over\n", argv[i]);
            continue;
        }
        for (char32_t c : fuzzfont::characters) {
            const std::vector<unsigned char> cut = facegen_test::subsetFont(bytes, {c}, false);
            if (cut.empty()) continue;
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "-%04X", unsigned(c));
            const fs::path name = font.stem().string() + suffix + font.extension().string();
            written = writeFile(glyphSeeds / name, cut) && written;
        }
        for (const SeedName& seed : seedNames()) {
            std::vector<char32_t> keep(seed.name.begin(), seed.name.end());
            const std::vector<unsigned char> cut = facegen_test::subsetFont(bytes, keep, true);
            const std::vector<unsigned char> input = lettersInput(cut, seed.name);
            if (!input.empty())
                written = writeFile(letterSeeds / (font.stem().string() + "-" + seed.tag), input) && written;
            if (seed.composeFrom.empty()) continue;
            // Only the base letters and marks: the accented letters are composed.
            std::vector<char32_t> bases(seed.composeFrom.begin(), seed.composeFrom.end());
            for (char32_t c : seed.name)
                if (c < 0x80) bases.push_back(c);
            const std::vector<unsigned char> parts = facegen_test::subsetFont(bytes, bases, true);
            const std::vector<unsigned char> composing = lettersInput(parts, seed.name);
            if (!composing.empty())
                written = writeFile(letterSeeds / (font.stem().string() + "-" + seed.tag + "-composed"), composing) &&
                          written;
        }
        const std::vector<unsigned char> large = facegen_test::withUnitsPerEm(bytes, 128);
        if (!large.empty())
            written = writeFile(faceSeeds / (font.stem().string() + "-units-per-em-128" + font.extension().string()),
                                large) && written;
    }
    if (!written) {
        std::fprintf(stderr, "lettora-fuzz-seeds: a seed could not be written under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
