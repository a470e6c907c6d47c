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
    fs::create_directories(glyphSeeds);
    fs::create_directories(faceSeeds);
    bool written = true;
    for (const TinyFont& f : tinyFonts())
        written = writeFile(glyphSeeds / (std::string(f.name) + ".ttf"),
                            facegen_test::tinyTrueType(f.contours, f.unitsPerEm)) && written;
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
